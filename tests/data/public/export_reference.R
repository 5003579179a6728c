# Writes reference_values.txt, R's survival values for the export test
# (tests/programs/exports.sh) on the example data (leukemia.dat by DRUG,
# cutpoint 20) and on LUNG.DAT (by SEX, status 2 = dead, cutpoint 365):
#   cd tests/data/public && Rscript export_reference.R
# The file is committed; the test itself needs no R. Lines:
#   step SET GROUP time n.risk n.event surv se(S) lower upper   (log-log 95%)
#   quantile SET GROUP p time                                   (NA: none)
#   rmean SET GROUP limit rmean se(rmean)
#   logrank SET chisq df
library(survival)
out <- file("reference_values.txt", "w")
put <- function(...) writeLines(paste(...), out)
num <- function(x) formatC(x, digits = 15, format = "g")
reference <- function(set, time, status, group, cutpoint) {
  fit <- survfit(Surv(time, status) ~ group, conf.type = "log-log")
  s <- summary(fit)
  g <- as.integer(s$strata)
  for (i in seq_along(s$time)) {
    put("step", set, g[i], num(s$time[i]), s$n.risk[i], s$n.event[i], num(s$surv[i]), num(s$std.err[i]),
        num(s$lower[i]), num(s$upper[i]))
  }
  groups <- sort(unique(group))
  last <- sapply(groups, function(v) max(time[group == v]))
  for (k in seq_along(groups)) {
    one <- survfit(Surv(time, status) ~ 1, subset = group == groups[k])
    q <- quantile(one, c(0.25, 0.5, 0.75), conf.int = FALSE)
    for (p in c(0.25, 0.5, 0.75)) put("quantile", set, k, p, num(q[paste0(p * 100)]))
    for (limit in c(last[k], cutpoint, min(last))) {
      tab <- summary(one, rmean = limit)$table
      put("rmean", set, k, num(limit), num(tab["rmean"]), num(tab["se(rmean)"]))
    }
  }
  test <- survdiff(Surv(time, status) ~ group)
  put("logrank", set, num(test$chisq), length(test$n) - 1)
}
leukemia <- read.table("../../../examples/leukemia.dat", col.names = c("patient", "weeks", "relapse", "drug"))
reference("leukemia", leukemia$weeks, leukemia$relapse == 1, leukemia$drug, 20)
lung <- read.table("LUNG.DAT", col.names = c("id", "time", "status", "sex", "age"))
reference("lung", lung$time, lung$status == 2, lung$sex, 365)
close(out)
