#!/usr/bin/python3
"""Reads a dBASE table with python3-dbfread, without its parsing of values, and prints
every field of every live record as stored: one line "<name>\t<bytes>" per field, code
page 437, trailing blanks kept."""
import sys

from dbfread import DBF


def main(path):
    table = DBF(path, encoding="cp437", raw=True, load=True)
    out = sys.stdout.buffer
    for record in table.records:
        for name, value in record.items():
            out.write(name.encode("cp437") + b"\t" + value + b"\n")


if __name__ == "__main__":
    main(sys.argv[1])
