#!/usr/bin/env bash
# The manual: every page is well-formed (an unescaped "<" swallows the text after it), every
# link reaches a page and an anchor that exist, and the page on files names every format the
# program writes.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
here=$(dirname "$0")
source "$here/common.sh"
need xmllint
need python3
help="$data/../../help"
pages=("$help"/*.html)
[ "${#pages[@]}" -gt 1 ] || { fail "no manual in $help"; exit 1; }
for page in "${pages[@]}"; do
    xmllint --noout "$page" 2>"$work/xml.err" || fail "$(basename "$page") is not well-formed: $(head -n 3 "$work/xml.err")"
done
python3 - "$help" >"$work/links.out" <<'PY' || fail "links: $(cat "$work/links.out")"
import glob, os, re, sys
folder = sys.argv[1]
ids = {}
texts = {}
for path in glob.glob(os.path.join(folder, "*.html")):
    name = os.path.basename(path)
    texts[name] = open(path, encoding="utf-8").read()
    ids[name] = set(re.findall(r'\bid="([^"]+)"', texts[name]))
bad = []
for name, text in texts.items():
    for target in re.findall(r'href="([^"]+)"', text):
        if re.match(r"[a-z]+:", target) or target.endswith(".css"):
            continue
        page, _, anchor = target.partition("#")
        page = page or name
        if page not in texts or (anchor and anchor not in ids[page]):
            bad.append(f"{name} -> {target}")
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
# Every format the program writes: the image files, the printed page's PDF, the data's CSV.
for format in EMF WMF BMP PNG SVG PDF CSV; do
    grep -q "$format" "$help/files.html" || fail "files.html does not name $format"
done
[ "$failures" = 0 ] || exit 1
echo "PASS"
