# Helpers of the tests on the example data, sourced with the program's path
# in $1 and the source tree in $2: the scratch working directory holds
# copies of the example data, and `fail` shows the run's transcript.txt
# when there is one.
source "$(dirname "${BASH_SOURCE[0]}")/scratch_lib.bash"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_keys.bash"
cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$work"

# example_option_keys [NAME=KEYS]...: the run options of a first pass on the
# example data: the roles of LEUKEMIA.DIC, no case selection, MST cutpoint
# 20, the period in weeks and the report to REPORT.TXT; the title and any
# other answer are named as for run_option_keys.
example_option_keys() {
  run_option_keys time='WEEKS\r' response='RELAPSE\r' code='1\r' group='DRUG\r' id='PATIENT\r' select=N \
                  cutpoint='20\r' period='WEEKS\r' destination='FREPORT.TXT\r' "$@"
}

fail() {
  echo "FAILED: $*"
  [ ! -f transcript.txt ] || { echo "--- transcript:"; cat transcript.txt; }
  exit 1
}

# Two passes on the same file, each report to a file of its own:
#   pass 1: every time value, MST cutpoint 20, groups 6-MP and PLACEBO, the
#           report to REPORT1.TXT;
#   pass 2: every answer kept but the cutpoint (10), the report file
#           (REPORT2.TXT), and four chosen time values (0.5 before either
#           group's first time, 6 a tie ending in a censored case, 12.5
#           between two times, 40 beyond the last time).
two_passes='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'
two_passes+=$(run_option_keys time='WEEKS\r' response='RELAPSE\r' code='1\r' group='DRUG\r' id='PATIENT\r' select=N \
                title='6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA\r' cutpoint='20\r' period='WEEKS\r' \
                destination='FREPORT1.TXT\r')
two_passes+='A6-MP\rPLACEBO\r'
two_passes+=' '  # the plot's key
two_passes+='\r'  # another analysis
# The cutpoint's field is emptied by Esc; the report file's name is asked
# with the last one as the default.
two_passes+=$(run_option_keys cutpoint='\033''10\r' destination='\rREPORT2.TXT\r' all_times='N4\r0.5\r6\r12.5\r40\r')
two_passes+='A6-MP\rPLACEBO\r'
two_passes+=' N'
