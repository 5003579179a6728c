#!/bin/sh
# The SPSS and SAS test files, converted from R's lung.dta by readstat; the
# SPSS portable file from lung-por.dta, the same data with the names that
# readstat writes to a portable file (upper case, at most 8 characters).
set -e
cd "$(dirname "$0")"
for kind in sav zsav xpt sas7bdat; do
  rm -f "lung.$kind"
  readstat lung.dta "lung.$kind"
done
rm -f lung.por
readstat lung-por.dta lung.por
rm lung-por.dta
