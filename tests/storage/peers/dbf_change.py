#!/usr/bin/python3
"""Changes an existing dBASE III table in place with python3-dbf, as another program
might between two runs of Reelix.

Argument 1: the table. Then any number of changes:
  append TITLE           appends a record with that title (other fields blank)
  retitle OLD NEW        gives the first record titled OLD the title NEW
Titles are code page 437 text; blanks at the end do not count.
"""
import os
import sys

import dbf


def main(path, changes):
    # python-dbf opens only names ending in .dbf: the table takes one for the while.
    named = path + ".dbf"
    os.rename(path, named)
    try:
        change(named, changes)
    finally:
        os.rename(named, path)


def change(path, changes):
    table = dbf.Table(path, codepage="cp437")
    table.open(dbf.READ_WRITE)
    while changes:
        what = changes.pop(0)
        if what == "append":
            table.append({"title": changes.pop(0)})
        elif what == "retitle":
            old, new = changes.pop(0), changes.pop(0)
            for record in table:
                if record.title.rstrip() == old:
                    with record:
                        record.title = new
                    break
            else:
                sys.exit("no record titled " + old)
        else:
            sys.exit("unknown change " + what)
    table.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
