#!/bin/sh
# The SPSS and SAS test files, converted from R's lung.dta by readstat.
set -e
cd "$(dirname "$0")"
for kind in sav xpt sas7bdat; do
  rm -f "lung.$kind"
  readstat lung.dta "lung.$kind"
done
