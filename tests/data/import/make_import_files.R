# Writes the import test files from R's lung data, and R's reference values:
#   Rscript make_import_files.R && sh make_import_files.sh
# lung.csv (write.csv), lung.tsv (write.table with tabs) and lung.dta
# (foreign::write.dta, the factors as value labels, the dots of the names
# as underscores) come from R; make_import_files.sh converts lung.dta with
# readstat to lung.sav, lung.zsav, lung.xpt and lung.sas7bdat (SAS keeps no
# value labels in the data file, so there the factors are their codes
# 1..k), and lung-por.dta to lung.por.
# The files are committed; the tests need neither R nor readstat.
library(survival)
library(foreign)
d <- lung
# A text response (the uncensored value is "dead"), a text group and a
# text column whose values hold commas and quotes, missing with inst.
d$status <- factor(ifelse(lung$status == 2, "dead", "censored"))
d$sex <- factor(ifelse(lung$sex == 1, "male", "female"))
sites <- c("Rochester, MN", "Jacksonville, FL", "Scottsdale, AZ", "Mayo \"North\"")
d$site <- factor(ifelse(is.na(lung$inst), NA, sites[lung$inst %% 4 + 1]))
names(d)[names(d) == "wt.loss"] <- "weight.loss"
write.csv(d, "lung.csv", row.names = FALSE)
write.table(d, "lung.tsv", sep = "\t", row.names = FALSE, qmethod = "double")
write.dta(d, "lung.dta")
# readstat writes an SPSS portable file only with upper-case names of at
# most 8 characters: the same data so named, for make_import_files.sh.
p <- d
names(p) <- substr(toupper(gsub(".", "_", names(p), fixed = TRUE)), 1, 8)
write.dta(p, "lung-por.dta")

# The reference: per analysis, the records complete in the variables it
# uses, the steps of survfit, the counts and survdiff's chi-square.
out <- file("reference.txt", "w")
report <- function(name, f, data) {
  fit <- survfit(f, data = data)
  test <- survdiff(f, data = data)
  cat(sprintf("analysis %s cases %d chisq %.10g\n", name, sum(fit$n), test$chisq), file = out)
  s <- summary(fit, censored = FALSE)
  for (i in seq_along(s$time)) {
    cat(sprintf("step %s %s %.10g %d %d %.10g %.10g\n", name, gsub(" ", "", as.character(s$strata[i])),
                s$time[i], s$n.risk[i], s$n.event[i], s$surv[i], s$std.err[i]), file = out)
  }
}
report("sex", Surv(time, status == "dead") ~ sex, d)
report("ecog", Surv(time, status == "dead") ~ ph.ecog, d[!is.na(d$ph.ecog), ])
close(out)
