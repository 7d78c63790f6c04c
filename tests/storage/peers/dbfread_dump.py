#!/usr/bin/python3
"""Reads a dBASE table with python3-dbfread and prints what it found.

Output, code page 437 bytes, tab separated, one line each:
  F <name> <type> <length> <decimals>   for every field
  L <value> ...                         for every live record, in file order
  D <value> ...                         for every deleted record, in file order
"""
import sys

from dbfread import DBF


def main(path):
    table = DBF(path, encoding="cp437", char_decode_errors="strict", load=True)
    out = sys.stdout.buffer
    for f in table.fields:
        out.write(f"F\t{f.name}\t{f.type}\t{f.length}\t{f.decimal_count}\n".encode("cp437"))
    for mark, records in (("L", table.records), ("D", table.deleted)):
        for record in records:
            values = [str(v) for v in record.values()]
            out.write(("\t".join([mark] + values) + "\n").encode("cp437"))


if __name__ == "__main__":
    main(sys.argv[1])
