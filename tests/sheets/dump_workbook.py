"""Prints what openpyxl reads from a workbook, one fact a line, tab-separated:

  SHEETS  name...
  CELL    sheet  A1  n|s  value      (numbers in repr)
  HEIGHT  sheet  row  points         (rows with a height of their own)

Run with the system Python that has openpyxl: /usr/bin/python3 dump_workbook.py FILE
"""
import sys
import warnings

import openpyxl


def main(path):
    warnings.simplefilter("ignore")
    wb = openpyxl.load_workbook(path)
    out = ["\t".join(["SHEETS"] + wb.sheetnames)]
    for ws in wb.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                if isinstance(c.value, str):
                    out.append("CELL\t%s\t%s\ts\t%s" % (ws.title, c.coordinate, c.value))
                else:
                    out.append("CELL\t%s\t%s\tn\t%r" % (ws.title, c.coordinate, float(c.value)))
        for r, dim in ws.row_dimensions.items():
            if dim.height is not None:
                out.append("HEIGHT\t%s\t%d\t%r" % (ws.title, r, float(dim.height)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
