#!/usr/bin/env bash
# check_html_report.sh SNCURVE DATA OUT: writes the HTML report of DATA and checks it as a reader's
# browser shows it: the same bytes twice, at most 400 KB, valid HTML and SVG, and in headless
# Chromium a DOM that holds the sentence to quote, the estimate's figures and the whole JSON
# document, a printed PDF of a sensible number of pages, and a screenshot kept in OUT.
set -euo pipefail
sncurve="$1"
data="$2"
out="$3"
for tool in chromium tidy xmllint pdfinfo python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "check_html_report: skipped, $tool is not installed (.ci/run installs it)"
    exit 77
  fi
done
rm -rf "$out"
mkdir -p "$out"
cp "$data" "$out/"
cd "$out"
name="$(basename "$data")"
fail() { echo "check_html_report: $*" >&2; exit 1; }

run() {
  "$sncurve" "$name" -n 200 --bootstrap 200 --threads 2 --unit MPa --at-life 1e6 \
    --html report.html --json report.json
}
run >summary.txt
mv report.html first.html
run >/dev/null
cmp first.html report.html || fail "the same run gave other bytes"
size="$(stat -c %s report.html)"
[ "$size" -le 400000 ] || fail "report.html has $size bytes, more than 400 KB"

# tidy exits 0 when clean, 1 on warnings, 2 on errors; a warning is a fault here too.
tidy -q -e --show-warnings yes --warn-proprietary-attributes no report.html 2>tidy.txt || fail "tidy: $(cat tidy.txt)"
python3 - <<'PY'
import re, subprocess, sys
html = open("report.html", encoding="utf-8").read()
svgs = re.findall(r"<svg\b.*?</svg>", html, re.S)
if len(svgs) < 2:
    sys.exit("check_html_report: expected the diagram and the probability plot inline")
for i, svg in enumerate(svgs):
    r = subprocess.run(["xmllint", "--noout", "-"], input=svg.encode(), capture_output=True)
    if r.returncode:
        sys.exit(f"check_html_report: SVG {i} is not well-formed: {r.stderr.decode()}")
PY

flags=(--headless --no-sandbox --disable-gpu --disable-quic --no-first-run
       --disable-background-networking --disable-component-update --disable-sync
       --user-data-dir="$out/profile")
url="file://$out/report.html"
chromium "${flags[@]}" --dump-dom "$url" >dom.html 2>chromium.txt
chromium "${flags[@]}" --no-pdf-header-footer --print-to-pdf="$out/report.pdf" "$url" \
  >>chromium.txt 2>&1
chromium "${flags[@]}" --window-size=1200,1800 --screenshot="$out/report.png" "$url" \
  >>chromium.txt 2>&1
[ -s report.png ] || fail "no screenshot"
pages="$(pdfinfo report.pdf | sed -n 's/^Pages: *//p')"
[ "$pages" -ge 4 ] && [ "$pages" -le 20 ] || fail "the printed report has $pages pages"

python3 - <<'PY'
import html.parser, json, re, sys

class Dom(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.stack, self.quote, self.script, self.cells = [], "", "", []
        self.section = None
    def handle_starttag(self, tag, attrs):
        self.stack.append(tag)
        a = dict(attrs)
        if tag == "section":
            self.section = a.get("id")
        if tag in ("td", "th"):
            self.cells.append([self.section, ""])
    def handle_endtag(self, tag):
        while self.stack and self.stack.pop() != tag:
            pass
    def handle_data(self, data):
        if "blockquote" in self.stack:
            self.quote += data
        if "script" in self.stack:
            self.script += data
        if self.stack and self.stack[-1] in ("td", "th") and self.cells:
            self.cells[-1][1] += data

dom = Dom()
dom.feed(open("dom.html", encoding="utf-8").read())
doc = json.load(open("report.json", encoding="utf-8"))
def fail(message):
    sys.exit("check_html_report: " + message)
if json.loads(dom.script) != doc:
    fail("the rendered JSON element differs from --json's document")
# The sentence as the summary words it, its wrapped lines joined.
summary = open("summary.txt", encoding="utf-8").read()
match = re.search(r"^\s*(With .*?\.)\s*$(?=\n\S|\n\n|\Z)", summary, re.S | re.M)
if not match:
    fail("the summary has no sentence to quote")
sentence = " ".join(match.group(1).split())
if " ".join(dom.quote.split()) != sentence:
    fail(f"the quoted sentence differs: {dom.quote!r} against {sentence!r}")
estimate = [text.strip() for section, text in dom.cells if section == "estimate"]
for name, value in doc["estimate"].items():
    if name in ("log_likelihood", "converged", "gap") or not isinstance(value, float):
        continue
    if name not in estimate or estimate[estimate.index(name) + 1] != "%.6g" % value:
        fail(f"the estimate's {name} = {value} is not in the rendered table")
strength = [text.strip() for section, text in dom.cells if section == "strength"]
for row in doc["strength_at_life"]:
    if "%.6g" % row["median"]["sa"] not in strength:
        fail(f"the median strength at {row['life']} is not in the rendered table")
print("check_html_report: the rendered report holds the sentence, the figures and the document")
PY
