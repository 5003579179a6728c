# The program needs only the C and C++ run-time libraries to start; the
# window library is loaded by a run that wants a window, cairo by a run
# that draws a figure, ReadStat by a run on a Stata, SPSS or SAS file, and
# each by no other.
source "$2/tests/programs/example_lib.bash"
command -v readelf >/dev/null || exit 77

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "readelf found no needed library"; exit 1; }
for library in $needed; do
  case $library in
    libc.so.*|libm.so.*|ld-linux*.so.*|libstdc++.so.*|libgcc_s.so.*) ;;
    libasan.so.*|libubsan.so.*) ;;  # the run-time of a sanitizer build
    *) echo "the program needs $library"; exit 1 ;;
  esac
done

# A scripted first pass, its report to a file, a key for the plot, then N;
# the loader's trace lists every library opened.
keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'$(example_option_keys title='TITLE\r')'A\r\r N'
printf "$keys" | LD_DEBUG=files "$program" >transcript.txt 2>trace.txt ||
  { echo "the scripted run failed"; exit 1; }
grep -q 'Do you want additional analyses' transcript.txt || { echo "the run did not reach its end"; exit 1; }
if grep -qi 'sdl' trace.txt; then echo "a run without a window loaded SDL"; exit 1; fi
if grep -qi 'cairo' trace.txt; then echo "a run without a figure loaded cairo"; exit 1; fi
if grep -qi 'readstat' trace.txt; then echo "a run on a plain file loaded ReadStat"; exit 1; fi

# The same run drawing a figure loads cairo, once.
rm -f REPORT.TXT
printf "$keys" | LD_DEBUG=files "$program" --figure figure.pdf >transcript.txt 2>trace.txt ||
  { echo "the figure run failed"; exit 1; }
[ -s figure.pdf ] || { echo "the figure run wrote no figure"; exit 1; }
[ "$(grep -c 'file=libcairo.so.2 \[0\];  dynamically loaded by' trace.txt)" = 1 ] ||
  { echo "the figure run did not load cairo once"; grep cairo trace.txt; exit 1; }

# A CSV file needs no library; a Stata file loads ReadStat when it is named.
cp "$source_dir/tests/data/import/lung.csv" "$source_dir/tests/data/import/lung.dta" .
lung_options=$(run_option_keys time='TIME\r' response='STATUS\r' code='2\r' group='SEX\r' select=N title='T\r' cutpoint='0\r' \
                               period='DAYS\r' destination='FREPORT.TXT\r')
for file in lung.csv lung.dta; do
  rm -f REPORT.TXT
  printf "$file"'\r'"$lung_options"'A\r\r N' |
    LD_DEBUG=files "$program" >transcript.txt 2>trace.txt || { echo "the run on $file failed"; exit 1; }
  grep -q 'Do you want additional analyses' transcript.txt || { echo "the run on $file did not reach its end"; exit 1; }
  case $file in
    *.csv) if grep -q 'file=libreadstat' trace.txt; then echo "a run on $file loaded ReadStat"; exit 1; fi ;;
    *) grep -q 'file=libreadstat.so.1' trace.txt || { echo "the run on $file did not load ReadStat"; exit 1; } ;;
  esac
done

# A run told to show a window on a display that no server answers: a
# program built with windows loads the library then (where the machine has
# it), and the run goes on without a window.
rm -f REPORT.TXT
# In a sanitizer build the leak checker is off for this run: the window
# library's video drivers leak what they read when no display answers.
printf "$keys" | env -u WAYLAND_DISPLAY DISPLAY=:59999 VERTAL_GRAPHICS=window LD_DEBUG=files \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$program" >transcript.txt 2>trace.txt || { echo "the window run failed"; exit 1; }
grep -q 'Do you want additional analyses' transcript.txt || { echo "the window run did not go on"; exit 1; }
if grep -q 'libSDL2-2.0.so.0' "$program" && ldconfig -p 2>/dev/null | grep -q 'libSDL2-2.0.so.0'; then
  grep -q 'file=libSDL2-2.0.so.0' trace.txt || { echo "the window run did not load SDL"; exit 1; }
elif grep -qi 'sdl' trace.txt; then
  echo "a program without windows loaded SDL"; exit 1
fi
exit 0
