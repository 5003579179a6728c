# Writes the public data sets of the whole-run report test as plain numeric
# text, one case a line, from R's survival package:
#   Rscript export.R
# The files are committed; the test itself needs no R.
library(survival)
put <- function(d, name) {
  write.table(d, name, row.names = FALSE, col.names = FALSE, quote = FALSE)
}
# aml: TIME STATUS (1 relapse) X (1 maintained, 2 not)
put(data.frame(aml$time, aml$status, as.integer(aml$x)), "AML.DAT")
# veteran: TRT CELL (1 squamous, 2 smallcell, 3 adeno, 4 large) TIME STATUS KARNO AGE
put(data.frame(veteran$trt, as.integer(veteran$celltype), veteran$time, veteran$status,
               veteran$karno, veteran$age), "VETERAN.DAT")
# lung: ID (row number) TIME STATUS (2 dead) SEX AGE
put(data.frame(seq_len(nrow(lung)), lung$time, lung$status, lung$sex, lung$age), "LUNG.DAT")
# ovarian: FUTIME FUSTAT AGE RESID RX ECOG
put(data.frame(ovarian$futime, ovarian$fustat, ovarian$age, ovarian$resid.ds, ovarian$rx,
               ovarian$ecog.ps), "OVARIAN.DAT")
