"""Dumps a workbook as openpyxl reads it, one fact a line, tab-separated:

  SHEETS  name...            tab order
  ACTIVE  name
  ZOOM    sheet  percent
  CELL    sheet  A1  n|s  value   (numbers in repr, texts with \\t \\n \\\\ escaped)
  HEIGHT  sheet  row  points      (rows with a height of their own)
  BOLD    sheet  A1
  FONT    sheet  A1  name  size  numberformat  border-left
  MERGE   sheet  A1:B2
  NAME    scope  name  formula    (scope = sheet name, or * for the workbook)
  COND    sheet  ranges  formula  (a conditional format rule and where it applies)
  WIDTH   sheet  column-letter  width

Run with the system Python that has openpyxl: /usr/bin/python3 read_workbook.py FILE
"""
import sys
import warnings
import zipfile
from xml.etree import ElementTree

import openpyxl


def esc(text):
    return str(text).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def main(path):
    warnings.simplefilter("ignore")
    wb = openpyxl.load_workbook(path)
    out = []
    out.append("\t".join(["SHEETS"] + [esc(n) for n in wb.sheetnames]))
    out.append("ACTIVE\t" + esc(wb.active.title))
    for ws in wb.worksheets:
        name = esc(ws.title)
        out.append("ZOOM\t%s\t%s" % (name, ws.sheet_view.zoomScale or 100))
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    kind = "s" if isinstance(c.value, str) else "n"
                    out.append("CELL\t%s\t%s\t%s\t%s" % (name, c.coordinate, kind,
                                                        esc(repr(float(c.value)) if kind == "n" else c.value)))
                if c.has_style and c.font is not None and c.font.b:
                    out.append("BOLD\t%s\t%s" % (name, c.coordinate))
                if c.has_style:
                    out.append("FONT\t%s\t%s\t%s\t%s\t%s\t%s" % (
                        name, c.coordinate, c.font.name, c.font.sz, esc(c.number_format),
                        c.border.left.style if c.border and c.border.left else None))
        for r, dim in ws.row_dimensions.items():
            if dim.height is not None:
                out.append("HEIGHT\t%s\t%d\t%r" % (name, r, float(dim.height)))
        for letter, dim in ws.column_dimensions.items():
            if dim.width:
                out.append("WIDTH\t%s\t%s\t%r" % (name, letter, float(dim.width)))
        for rng in ws.merged_cells.ranges:
            out.append("MERGE\t%s\t%s" % (name, rng.coord))
        for cf in ws.conditional_formatting:
            for rule in cf.rules:
                out.append("COND\t%s\t%s\t%s" % (name, esc(cf.sqref), esc(";".join(rule.formula or []))))
    # Defined names straight from the workbook part: openpyxl 3.0 turns print
    # areas and titles into sheet properties and drops them from its list.
    ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
    with zipfile.ZipFile(path) as z:
        root = ElementTree.fromstring(z.read("xl/workbook.xml"))
    order = [e.get("name") for e in root.findall("m:sheets/m:sheet", ns)]
    for dn in root.findall("m:definedNames/m:definedName", ns):
        local = dn.get("localSheetId")
        scope = "*" if local is None else esc(order[int(local)])
        out.append("NAME\t%s\t%s\t%s" % (scope, esc(dn.get("name")), esc(dn.text or "")))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
