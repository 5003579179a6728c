# Writes statistics_reference.txt, R's survival values for the further
# statistics test (tests/programs/further_statistics.sh):
#   cd tests/data/public && Rscript export_statistics.R && python3 export_statsmodels.py
# The file is committed; the test itself needs neither R nor Python's
# statsmodels. Lines (RHO GAMMA are 0 0 for the tests without exponents):
#   test SET NAME RHO GAMMA chisq df p          the k-sample test
#   group SET NAME RHO GAMMA g observed expected score
#   var SET NAME RHO GAMMA i j V(i,j)
#   trend SET NAME RHO GAMMA chisq z            (three or more groups)
#   pair SET a b chisq p holm bh bonferroni     log-rank of groups a and b alone
#   strata SET NAME RHO GAMMA chisq df p        stratified by the set's strata variable
#   qci SET g level time lower upper            quantile of S = level, log-log 95% limits (NA: none)
#   cumhaz SET g time H se(H)                   Nelson-Aalen at each failure time
# survdiff gives the log-rank (rho 0) and FH(1, 0) (rho 1); the other weights
# have no R function and come from the definitions below, which the script
# first checks against survdiff for rho 0 and 1 (the statsmodels lines of
# export_statsmodels.py check tarone-ware and the others independently).
library(survival)
out <- file("statistics_reference.txt", "w")
put <- function(...) writeLines(paste(...), out)
num <- function(x) ifelse(is.na(x), "NA", formatC(x, digits = 15, format = "g"))

# The weighted family by its definition: U, V, observed and expected.
family <- function(time, status, group, weight) {
  tj <- sort(unique(time[status == 1]))
  g <- sort(unique(group))
  n <- sapply(tj, function(t) sum(time >= t))
  d <- sapply(tj, function(t) sum(time == t & status == 1))
  nk <- sapply(g, function(v) sapply(tj, function(t) sum(time >= t & group == v)))
  dk <- sapply(g, function(v) sapply(tj, function(t) sum(time == t & status == 1 & group == v)))
  nk <- matrix(nk, ncol = length(g)); dk <- matrix(dk, ncol = length(g))
  before <- c(1, cumprod(1 - d / n))[seq_along(tj)]
  peto <- cumprod(1 - d / (n + 1))
  w <- weight(n, before, peto)
  c <- ifelse(n > 1, d * (n - d) / (n - 1), 0)
  V <- matrix(0, length(g), length(g))
  for (j in seq_along(tj)) {
    p <- nk[j, ] / n[j]
    V <- V + w[j]^2 * c[j] * (diag(p, length(g)) - p %o% p)
  }
  list(U = colSums(w * (dk - nk * d / n)), V = V, O = colSums(dk), E = colSums(nk * d / n))
}
statistic <- function(f) {
  k <- length(f$U)
  sum(f$U[-k] * solve(f$V[-k, -k, drop = FALSE], f$U[-k]))
}
fh <- function(rho, gamma) function(n, before, peto) before^rho * (1 - before)^gamma
weights <- list(
  list("log-rank", 0, 0, function(n, before, peto) rep(1, length(n))),
  list("gehan-breslow", 0, 0, function(n, before, peto) n),
  list("tarone-ware", 0, 0, function(n, before, peto) sqrt(n)),
  list("peto-peto", 0, 0, function(n, before, peto) peto),
  list("modified-peto", 0, 0, function(n, before, peto) peto * n / (n + 1)),
  list("fleming-harrington", 1, 0, fh(1, 0)),
  list("fleming-harrington", 0, 1, fh(0, 1)),
  list("fleming-harrington", 1, 1, fh(1, 1)))
upper <- function(x, df) pchisq(x, df, lower.tail = FALSE)

reference <- function(set, time, status, group, strata = NULL) {
  k <- length(unique(group))
  for (rho in c(0, 1)) {
    check <- survdiff(Surv(time, status) ~ group, rho = rho)
    mine <- statistic(family(time, status, group, fh(rho, 0)))
    stopifnot(isTRUE(all.equal(check$chisq, mine, tolerance = 1e-10)))
  }
  for (w in weights) {
    f <- family(time, status, group, w[[4]])
    x <- if (w[[1]] == "log-rank") survdiff(Surv(time, status) ~ group)$chisq else statistic(f)
    if (w[[1]] == "fleming-harrington" && w[[2]] == 1 && w[[3]] == 0) {
      x <- survdiff(Surv(time, status) ~ group, rho = 1)$chisq
    }
    head <- paste(set, w[[1]], w[[2]], w[[3]])
    put("test", head, num(x), k - 1, num(upper(x, k - 1)))
    for (s in seq_len(k)) put("group", head, s, num(f$O[s]), num(f$E[s]), num(f$U[s]))
    for (s in seq_len(k)) for (l in seq_len(k)) put("var", head, s, l, num(f$V[s, l]))
    if (k >= 3) {
      scores <- sort(unique(group))
      cu <- sum(scores * f$U)
      cvc <- drop(scores %*% f$V %*% scores)
      put("trend", head, num(cu^2 / cvc), num(cu / sqrt(cvc)))
    }
    if (!is.null(strata)) {
      parts <- lapply(sort(unique(strata)), function(v) {
        keep <- strata == v
        family(time[keep], status[keep], factor(group[keep], levels = sort(unique(group))), w[[4]])
      })
      total <- list(U = Reduce(`+`, lapply(parts, `[[`, "U")), V = Reduce(`+`, lapply(parts, `[[`, "V")))
      xs <- statistic(total)
      if (w[[1]] == "log-rank") {
        check <- survdiff(Surv(time, status) ~ group + strata(strata))$chisq
        stopifnot(isTRUE(all.equal(check, xs, tolerance = 1e-10)))
        xs <- check
      }
      put("strata", head, num(xs), k - 1, num(upper(xs, k - 1)))
    }
  }
  if (k >= 3) {
    values <- sort(unique(group))
    pairs <- t(combn(k, 2))
    x <- apply(pairs, 1, function(ab) {
      keep <- group %in% values[ab]
      survdiff(Surv(time[keep], status[keep]) ~ group[keep])$chisq
    })
    p <- upper(x, 1)
    holm <- p.adjust(p, "holm"); bh <- p.adjust(p, "BH"); bonferroni <- p.adjust(p, "bonferroni")
    for (i in seq_along(x)) {
      put("pair", set, pairs[i, 1], pairs[i, 2], num(x[i]), num(p[i]), num(holm[i]), num(bh[i]), num(bonferroni[i]))
    }
  }
  values <- sort(unique(group))
  for (s in seq_len(k)) {
    keep <- group == values[s]
    fit <- survfit(Surv(time[keep], status[keep]) ~ 1, conf.type = "log-log", ctype = 1)
    q <- quantile(fit, c(0.25, 0.5, 0.75), conf.int = TRUE)
    for (p in c(0.25, 0.5, 0.75)) {
      i <- match(p, c(0.25, 0.5, 0.75))
      put("qci", set, s, 1 - p, num(q$quantile[i]), num(q$lower[i]), num(q$upper[i]))
    }
    at <- fit$n.event > 0
    for (i in which(at)) put("cumhaz", set, s, num(fit$time[i]), num(fit$cumhaz[i]), num(fit$std.chaz[i]))
  }
}

leukemia <- read.table("../../../examples/leukemia.dat", col.names = c("patient", "weeks", "relapse", "drug"))
reference("leukemia", leukemia$weeks, as.integer(leukemia$relapse == 1), leukemia$drug)
aml <- read.table("AML.DAT", col.names = c("time", "status", "x"))
reference("aml", aml$time, aml$status, aml$x)
veteran <- read.table("VETERAN.DAT", col.names = c("trt", "cell", "time", "status", "karno", "age"))
reference("veteran", veteran$time, veteran$status, veteran$cell, strata = veteran$trt)
lung <- read.table("LUNG.DAT", col.names = c("id", "time", "status", "sex", "age"))
reference("lung", lung$time, as.integer(lung$status == 2), lung$sex)
ovarian <- read.table("OVARIAN.DAT", col.names = c("futime", "fustat", "age", "resid", "rx", "ecog"))
reference("ovarian", ovarian$futime, ovarian$fustat, ovarian$rx, strata = ovarian$resid)
close(out)
