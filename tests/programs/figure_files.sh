# --figure FILE: whole runs on the example data (two groups) and on public
# data sets of R's survival package (veteran by cell type, four groups;
# lung cut into six age groups with labels of eight characters) write the
# figure as PDF, SVG and PNG. The PDF's text (pdftotext) and the SVG's
# texts hold the title, "Number at risk", the tick labels and for each
# group a row of counts equal to the cases at risk at each tick counted
# here from the data file; the SVG is well-formed with one "+" a censored
# case; the PNG has the size asked; no two words of the PDF overlap. A
# second pass writes FILE-2; a figure that cannot be written is told as the
# other outputs are (exit 7); a name or size that is not understood is a
# usage error.
source "$2/tests/programs/example_lib.bash" "$1" "$2"
for tool in pdftotext pdffonts xmllint python3; do command -v $tool >/dev/null || exit 77; done
cp "$source_dir"/tests/data/public/VETERAN.DAT "$source_dir"/tests/data/public/LUNG.DAT .

# One case a line: name | keys after the data file's name | data file |
# time, status, failure code and group columns (from 1) | the cutpoints
# of the groups ("-": the group values 1, 2, ... in order) | the labels |
# the tick labels | the P-value's text.
cases='
leukemia|LEUKEMIA.DIC\rWEEKS\rRELAPSE\r1\rDRUG\rPATIENT\rN6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA\r20\rWEEKS\rFREPORT.TXT\r\r\r\r\rA6-MP\rPLACEBO\r N|leukemia.dat|2 3 1 4|-|6-MP PLACEBO|0 5 10 15 20 25 30 35|Log-rank p < 0.0001
veteran|\r6\rTRT\rCELL\rTIME\rSTATUS\rKARNO\rAGE\rYNTIME\rSTATUS\r1\rCELL\r\rNVETERANS LUNG CANCER BY CELL TYPE\r100\rDAYS\rFREPORT.TXT\r\r\r\r\rASQUAMOUS\rSMALL\rADENO\rLARGE\r N|VETERAN.DAT|3 4 1 2|-|SQUAMOUS SMALL ADENO LARGE|0 200 400 600 800 1000|Log-rank p < 0.0001
lung|\r5\rID\rTIME\rSTATUS\rSEX\rAGE\rYNTIME\rSTATUS\r2\rAGE\r\rNLUNG CANCER BY AGE\r365\rDAYS\rFREPORT.TXT\r\r\r\r\rC6\r50\rAGE<=50\r57\rAGE51-57\r62\rAGE58-62\r67\rAGE63-67\r72\rAGE68-72\rAGE>72\r N|LUNG.DAT|2 3 2 5|50 57 62 67 72|AGE<=50 AGE51-57 AGE58-62 AGE63-67 AGE68-72 AGE>72|0 200 400 600 800 1000 1200|Log-rank p = 0.547
'

# expected DATA TIME STATUS FAILURE GROUP CUTS TICKS: for each group a line
# "COUNTS...|CENSORED": its cases at or after each tick, and its censored cases.
expected() {
  python3 - "$@" <<'PY'
import sys
data, time, status, failure, group, cuts, ticks = sys.argv[1:]
time, status, group = int(time) - 1, int(status) - 1, int(group) - 1
cuts = [] if cuts == "-" else [float(c) for c in cuts.split()]
ticks = [float(t) for t in ticks.split()]
rows = {}
for line in open(data):
    f = [float(x) for x in line.split()]
    if not f or f[time] <= 0:
        continue
    g = 1 + sum(f[group] > c for c in cuts) if cuts else f[group]
    rows.setdefault(g, []).append((f[time], f[status] != float(failure)))
for g in sorted(rows):
    counts = [sum(t >= tick for t, _ in rows[g]) for tick in ticks]
    print(" ".join(map(str, counts)) + "|" + str(sum(c for _, c in rows[g])))
PY
}

# svg_report FILE: the texts as lines "y|text", then "marks GROUP COUNT" a group.
svg_report() {
  python3 - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
ns = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()
marks = {}
for e in root.iter():
    if e.tag == ns + "text":
        print(e.get("y") + "|" + (e.text or ""))
    elif e.tag == ns + "path" and e.get("class") == "censored":
        marks[e.get("data-group")] = marks.get(e.get("data-group"), 0) + 1
for g in sorted(marks):
    print("marks", g, marks[g])
PY
}

# overlapping FILE.pdf: the pairs of words whose boxes overlap, one a line.
overlapping() {
  pdftotext -bbox "$1" - | python3 -c '
import re, sys
words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in
         re.findall(r"<word xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">([^<]*)</word>", sys.stdin.read())]
if not words:
    print("no words at all")
for i, p in enumerate(words):
    for q in words[i + 1:]:
        if p[0] < q[2] - 0.01 and q[0] < p[2] - 0.01 and p[1] < q[3] - 0.01 and q[1] < p[3] - 0.01:
            print(p[4], "meets", q[4])'
}

while IFS='|' read -r case keys data columns cuts labels ticks pvalue; do
  [ -n "$case" ] || continue
  read -r tcol scol code gcol <<<"$columns"
  mapfile -t want < <(expected "$data" "$tcol" "$scol" "$code" "$gcol" "$cuts" "$ticks")
  read -r -a names <<<"$labels"
  [ "${#want[@]}" = "${#names[@]}" ] || fail "$case: ${#want[@]} groups in the data, ${#names[@]} labels"
  title=$(printf "$keys" | sed -n 's/.*\rN\([A-Z0-9 -]*\)\r.*/\1/p')
  for format in pdf svg png; do
    rm -f REPORT.TXT "$case.$format"
    printf "${data^^}\\r$keys" | "$program" --overwrite --figure "$case.$format" >transcript.txt 2>errors.txt ||
      fail "$case.$format: exit code $?: $(cat errors.txt)"
    [ -s "$case.$format" ] || fail "$case.$format: not written"
  done

  # The PDF: its text in layout order, its fonts, and no words on top of each other.
  text=$(pdftotext -layout "$case.pdf" -) || fail "$case.pdf: pdftotext cannot read it"
  grep -qF "$title" <<<"$text" || fail "$case.pdf: no title '$title'"
  grep -qF "Number at risk" <<<"$text" || fail "$case.pdf: no 'Number at risk'"
  grep -qF "Survival probability" <<<"$text" || fail "$case.pdf: no survival axis title"
  grep -qF "Time (" <<<"$text" || fail "$case.pdf: no time axis title"
  grep -qF "$pvalue" <<<"$text" || fail "$case.pdf: no '$pvalue'"
  grep -qE "^ *${ticks// / +} *\$" <<<"$text" || fail "$case.pdf: no tick labels $ticks"
  for g in "${!names[@]}"; do
    counts=${want[$g]%|*}
    grep -qE "^${names[$g]} +${counts// / +} *\$" <<<"$text" ||
      fail "$case.pdf: no risk row '${names[$g]} $counts'; the text is:
$text"
  done
  pdffonts "$case.pdf" | grep -q 'DejaVuSans' || fail "$case.pdf: not set in DejaVu Sans"
  found=$(overlapping "$case.pdf")
  [ -z "$found" ] || fail "$case.pdf: overlapping words: $found"

  # The SVG: well-formed, the same texts, the risk rows, a "+" a censored case.
  xmllint --noout "$case.svg" || fail "$case.svg is not well-formed XML"
  report=$(svg_report "$case.svg")
  for wanted in "$title" "Number at risk" "Survival probability" "$pvalue" $ticks; do
    grep -qF "|$wanted" <<<"$report" || fail "$case.svg: no text '$wanted'"
  done
  for g in "${!names[@]}"; do
    y=$(grep -E "\|${names[$g]}\$" <<<"$report" | tail -n 1 | cut -d'|' -f1)  # the row, after the legend
    row=$(grep -E "^$y\|[0-9]+\$" <<<"$report" | cut -d'|' -f2 | tr '\n' ' ')
    [ "$row" = "${want[$g]%|*} " ] || fail "$case.svg: the risk row of ${names[$g]} is '$row', not '${want[$g]%|*}'"
    censored=${want[$g]#*|}
    marks=$(grep -E "^marks $((g + 1)) " <<<"$report" | cut -d' ' -f3)
    [ "${marks:-0}" = "$censored" ] || fail "$case.svg: ${marks:-0} censoring marks for ${names[$g]}, $censored censored cases"
  done

  # The PNG: 7 x 5 inches at 300 dots.
  size=$(od -An -tu1 -j16 -N8 "$case.png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  [ "$size" = 2100x1500 ] || fail "$case.png: $size pixels, not 2100x1500"
done <<<"$cases"

# The size asked, and the bands; the keys of the example data's case.
keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'$(example_option_keys title='TITLE\r')'A6-MP\rPLACEBO\r N'
printf "$keys" | "$program" --overwrite --figure small.png --figure-size=4x3.5 --figure-ci >transcript.txt 2>errors.txt ||
  fail "--figure-size 4x3.5: exit code $?"
size=$(od -An -tu1 -j16 -N8 small.png | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
[ "$size" = 1200x1050 ] || fail "small.png: $size pixels, not 1200x1050"
printf "$keys" | "$program" --overwrite --figure bands.svg --figure-ci >transcript.txt 2>errors.txt || fail "--figure-ci: exit $?"
[ "$(grep -c 'class="band"' bands.svg)" = 2 ] || fail "bands.svg: not one band for each of the two groups"

# Two passes: the second figure in FILE-2, no third.
rm -f REPORT1.TXT REPORT2.TXT
printf "$two_passes" | "$program" --figure=passes.pdf >transcript.txt 2>errors.txt || fail "two passes: exit code $?"
for file in passes.pdf passes-2.pdf; do
  pdftotext "$file" - | grep -qF "Number at risk" || fail "$file: not the figure of its pass"
done
[ ! -e passes-3.pdf ] || fail "a third figure for two passes"

# A directory that is not there: told on the screen and on standard error, exit 7.
rm -f REPORT1.TXT REPORT2.TXT
printf "$two_passes" | "$program" --figure missing/passes.svg >transcript.txt 2>errors.txt
code=$?
[ "$code" = 7 ] || fail "an unwritable figure: exit code $code"
for file in passes.svg passes-2.svg; do
  message="the figure file missing/$file could not be written: No such file or directory"
  grep -B 6 'Do you want additional analyses' transcript.txt | tr '\n' ' ' | grep -qF "$message" ||
    fail "missing/$file: not told on the screen"
  grep -qxF "$name: $message" errors.txt || fail "missing/$file: not told on standard error"
done

# Names and sizes that are not understood, before the screen is touched.
while IFS='|' read -r option message; do
  [ -n "$option" ] || continue
  # shellcheck disable=SC2086  # the option's words
  printf 'X\r' | "$program" $option >out.txt 2>err.txt
  code=$?
  [ "$code" = 2 ] || fail "$option: exit code $code, not a usage error"
  [ ! -s out.txt ] || fail "$option: the screen was touched"
  head -n 1 err.txt | grep -qxF "$name: $message" || fail "$option: $(head -n 1 err.txt)"
done <<'USAGE'
--figure f.eps|the figure file 'f.eps' does not end in .pdf, .svg or .png
--figure|option '--figure' requires an argument
--figure-size 7|the figure size '7' is not WIDTHxHEIGHT in inches, such as 7x5
--figure-size 2x5|the figure size '2x5' is outside 3 to 30 inches a side
--figure-ci=yes|option '--figure-ci' doesn't allow an argument
--fig f.pdf|option '--fig' is ambiguous
USAGE
exit 0
