#!/usr/bin/python3
"""Reads a dBASE table with python3-dbfread and a CSV with Python's csv module, and
prints where they disagree: the CSV's header row against the table's field names, and
its rows against the table's live records, value for value (dbfread drops the blanks
that pad a value, as the CSV does), the order of the rows aside. Prints nothing when
they agree."""
import csv
import sys

from dbfread import DBF


def main(table_path, csv_path):
    table = DBF(table_path, encoding="cp437")
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, strict=True))
    if not rows or rows[0] != table.field_names:
        print("header", rows[:1], "fields", table.field_names)
    records = sorted(tuple(record.values()) for record in table)
    exported = sorted(tuple(row) for row in rows[1:])
    for row in records:
        if row not in exported:
            print("only in the table:", row)
    for row in exported:
        if row not in records:
            print("only in the CSV:", row)
    if len(records) != len(exported):
        print(len(records), "records,", len(exported), "rows")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
