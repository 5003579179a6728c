# Key scripts of the dialogs from named answers, in printf's escapes: each
# answer holds the keys typed at its question and at the questions it leads
# to; an answer not named is Enter ('\r'), which takes what the question
# offers. A new question is one more name with its default here.

# run_option_keys [NAME=KEYS]...: the run options of one pass, asked in the
# order time, response, code, group, id, select, title, cutpoint, period,
# destination, symbols_off, automatic_axis, all_times, data_ok. A first
# pass offers no code and no cutpoint: name them.
run_option_keys() {
  local -A answer=()
  local order=(time response code group id select title cutpoint period destination symbols_off automatic_axis
               all_times data_ok)
  local arg key keys=
  for key in "${order[@]}"; do answer[$key]='\r'; done
  for arg in "$@"; do
    key=${arg%%=*}
    [ -n "${answer[$key]+set}" ] || { echo "run_option_keys: no question $key" >&2; return 1; }
    answer[$key]=${arg#*=}
  done
  for key in "${order[@]}"; do keys+=${answer[$key]}; done
  printf '%s' "$keys"
}
