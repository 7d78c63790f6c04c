#!/usr/bin/python3
"""Prints the key under which a clean clang-tidy result for one file is kept: a hash of
everything the result depends on, so that a key seen before means the same clean
result. That is the file as the compiler sees it (preprocessed, every header it reads
included), its compile command, the checks' configuration files, the lint script and
clang-tidy's version. Exits non-zero when the file cannot be preprocessed (no key:
the file is linted afresh).
    lint_key.py BUILD_DIR FILE"""
import hashlib
import json
import os
import shlex
import subprocess
import sys


def command_of(build, path):
    with open(os.path.join(build, "compile_commands.json")) as f:
        for entry in json.load(f):
            if os.path.realpath(entry["file"]) == path:
                return entry
    return None


def main(build, file):
    root = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    path = os.path.realpath(file)
    entry = command_of(build, path)
    if entry is None:
        return 1
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    # The same command, preprocessing only, to standard output.
    pre, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-c"):
            skip = a == "-o"
        else:
            pre.append(a)
    text = subprocess.run(pre + ["-E", "-P"], cwd=entry["directory"], capture_output=True)
    if text.returncode != 0:
        return 1
    h = hashlib.sha256()
    h.update(subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout)
    for config in (".clang-tidy", "bench/.clang-tidy", "scripts/lint"):
        with open(os.path.join(root, config), "rb") as f:
            h.update(f.read())
    # The checkout's own folder is left out, so that another clone finds the same keys.
    here = root.encode()
    h.update(" ".join(args).encode().replace(here, b"<root>"))
    h.update(path.encode().replace(here, b"<root>"))
    h.update(text.stdout.replace(here, b"<root>"))
    print(h.hexdigest())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
