# A terminal that cannot address the cursor (TERM=dumb) gets the plain
# transcript: no control sequences, the main screen, the answer behind its
# question; the terminal is given back as it was.
source "$2/tests/programs/terminal_lib.bash" "$1"

start_recorded 80 25 TERM=dumb
wait_for_transcript_prompt
[ "$(pane '#{alternate_on}')" = 0 ] || fail "the transcript went to the alternate screen"
if LC_ALL=C grep -q $'[\x01-\x09\x0b\x0c\x0e-\x1f\x7f]' "$work/output"; then
  fail "control characters in the transcript: $(od -c "$work/output" | head -20)"
fi

if shows "Do you want additional analyses with the same file? (Y/N)"; then
  tm send-keys -t t n
  expect_terminal_restored
  [ "$(cat "$work/code")" = 0 ] || fail "exit code $(cat "$work/code") after N"
  shows "Do you want additional analyses with the same file? (Y/N) [N]" || fail "no answer in the transcript"
else
  tm send-keys -t t C-c
  expect_terminal_restored
fi
exit 0
