#!/usr/bin/env bash
# The workbooks of the workbook tests, written by LibreOffice Calc from the CSV and flat ODS
# files of tests/data (and from CSV files made here), as .xlsx and .ods, into OUT; and workbooks
# of a million rows. Calc runs with a scratch home and profile, never the machine's own.
#   make_workbooks.sh OUT DATA
set -euo pipefail
out=$1
data=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$out"
mkdir -p "$out/src"

cp "$data"/workbook_*.csv "$data"/workbook_sheets*.fods "$out/src/"
# 3005 lines of two numbers, and three lines of 101 numbers.
awk 'BEGIN { for (i = 1; i <= 3005; ++i) printf "%d,%d\r\n", i, i * 3 }' >"$out/src/workbook_rows.csv"
awk 'BEGIN { for (r = 1; r <= 3; ++r) for (c = 1; c <= 101; ++c) printf "%d%s", r * 1000 + c, c < 101 ? "," : "\r\n" }' \
    >"$out/src/workbook_columns.csv"

# The *_values.csv and *_run2.csv files are what the tests compare the workbooks with.
sources=()
for source in "$out"/src/workbook_*.csv "$out"/src/workbook_sheets*.fods; do
    case "$source" in *_values.csv | *_run2.csv) ;; *) sources+=("$source") ;; esac
done
for kind in xlsx ods; do
    HOME="$scratch/home" soffice -env:UserInstallation="file://$scratch/profile" --headless --norestore \
        --convert-to "$kind" --outdir "$out" "${sources[@]}" >"$scratch/soffice.log" 2>&1 ||
        { cat "$scratch/soffice.log" >&2; exit 1; }
done
for source in "${sources[@]}"; do
    name=$(basename "${source%.*}")
    for kind in xlsx ods; do
        [ -s "$out/$name.$kind" ] || { echo "make_workbooks.sh: Calc wrote no $name.$kind" >&2; exit 1; }
    done
done

python3 - "$out" <<'PYTHON'
# A million rows of two numbers each, as the smallest packages that hold them.
import sys, zipfile
out = sys.argv[1]
rows = 1000000

def xlsx_rows():
    for r in range(1, rows + 1):
        yield '<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d"><v>%d.5</v></c></row>' % (r, r, r, r, r)

def ods_rows():
    for r in range(1, rows + 1):
        yield ('<table:table-row><table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p>'
               '</table:table-cell><table:table-cell office:value-type="float" office:value="%d.5"><text:p>%d.5</text:p>'
               '</table:table-cell></table:table-row>' % (r, r, r, r))

def write_part(z, name, head, rows, tail):
    with z.open(name, 'w', force_zip64=False) as part:
        part.write(head.encode())
        chunk = []
        for row in rows():
            chunk.append(row)
            if len(chunk) == 10000:
                part.write(''.join(chunk).encode())
                chunk = []
        part.write(''.join(chunk).encode())
        part.write(tail.encode())

with zipfile.ZipFile(out + '/million.xlsx', 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    z.writestr('[Content_Types].xml',
        '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '</Types>')
    z.writestr('_rels/.rels',
        '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>')
    z.writestr('xl/workbook.xml',
        '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
        '<sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels',
        '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '</Relationships>')
    write_part(z, 'xl/worksheets/sheet1.xml',
        '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        '<dimension ref="A1:B%d"/><sheetData>' % rows, xlsx_rows, '</sheetData></worksheet>')

with zipfile.ZipFile(out + '/million.ods', 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.spreadsheet', zipfile.ZIP_STORED)
    z.writestr('META-INF/manifest.xml',
        '<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
        '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>')
    write_part(z, 'content.xml',
        '<?xml version="1.0" encoding="UTF-8"?><office:document-content '
        'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
        '<office:body><office:spreadsheet><table:table table:name="Data">', ods_rows,
        '</table:table><table:table table:name="After"><table:table-row><table:table-cell office:value-type="float" '
        'office:value="7"><text:p>7</text:p></table:table-cell></table:table-row></table:table>'
        '</office:spreadsheet></office:body></office:document-content>')
PYTHON
