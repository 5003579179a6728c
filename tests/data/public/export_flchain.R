# Writes FLCHAIN.DAT, R's flchain data (7874 records, more than the
# default limit of 5000) as plain numbers, one record a line:
#   ID (row number) AGE SEX (1 F, 2 M) YEAR (sample.yr) FUTIME DEATH (1 dead)
# and prints the R values that tests/programs/flchain_public.sh keeps: the
# product-limit estimate and its standard error at the chosen times, the
# quantiles and the log-rank chi-square, by sex, of the records whose time
# is above 0 (the programs count the 3 of time 0 as invalid times).
#   cd tests/data/public && Rscript export_flchain.R
library(survival)
d <- flchain
write.table(data.frame(seq_len(nrow(d)), d$age, as.integer(d$sex), d$sample.yr, d$futime, d$death),
            "FLCHAIN.DAT", row.names = FALSE, col.names = FALSE, quote = FALSE)
d <- d[d$futime > 0, ]
num <- function(x) formatC(x, digits = 15, format = "g")
fit <- survfit(Surv(futime, death) ~ sex, data = d)
s <- summary(fit, times = c(365, 1000, 2000, 3000, 4000, 5000))
for (i in seq_along(s$time)) {
  cat("step", as.integer(s$strata[i]), s$time[i], num(s$surv[i]), num(s$std.err[i]), "\n")
}
q <- quantile(fit, c(0.25, 0.5, 0.75), conf.int = FALSE)
for (g in 1:2) for (p in c(0.25, 0.5, 0.75)) cat("quantile", g, 1 - p, q[g, paste0(p * 100)], "\n")
cat("logrank", num(survdiff(Surv(futime, death) ~ sex, data = d)$chisq), "\n")
