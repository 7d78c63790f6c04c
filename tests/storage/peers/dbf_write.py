#!/usr/bin/python3
"""Writes a dBASE III table with python3-dbf.

Argument 1: the table to write. Argument 2: its structure in python-dbf's notation,
for example "TITLE C(30); YEAR C(4)". Standard input: one record a line, code page
437 bytes, tab separated: "L" (live) or "D" (deleted), then the field values; a date
field's value is YYYYMMDD, or blank for no date.
"""
import datetime
import sys

import dbf


def typed(table, name, value):
    if table.field_info(name)[0] != ord("D"):
        return value
    if not value.strip():
        return None
    return datetime.date(int(value[0:4]), int(value[4:6]), int(value[6:8]))


def main(path, structure):
    table = dbf.Table(path, structure, dbf_type="db3", codepage="cp437")
    table.open(dbf.READ_WRITE)
    for line in sys.stdin.buffer.read().decode("cp437").splitlines():
        mark, *values = line.split("\t")
        table.append(tuple(typed(table, n, v) for n, v in zip(table.field_names, values)))
        if mark == "D":
            dbf.delete(table[-1])
    table.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
