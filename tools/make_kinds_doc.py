#!/usr/bin/env python3
"""Writes docs/kinds.md: every component kind a scene file can name, from the registrations
(`registry.add<Class>("kind")` in src/*/*Components.cpp), with the folder of its header and the
header's purpose (the first sentence of its opening comment).

The game's own test (tests/app/KindsDocTest.cpp) checks the list against the registry the game
builds, so a kind registered another way is caught too.
Usage: tools/make_kinds_doc.py [--check]   (--check: fail when the committed file differs)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "docs" / "kinds.md"
ADD = re.compile(r'registry\.add<(\w+)>\("([^"]+)"\)')
INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def purpose(header):
    """The first sentence of the header's opening comment."""
    lines = []
    for line in header.read_text(encoding="utf-8").splitlines():
        if not line.startswith("//"):
            break
        lines.append(line[2:].strip())
    text = " ".join(lines)
    end = re.search(r"[.:;](\s|$)", text)
    return (text[: end.start()] if end else text).rstrip(".:;") or "(no purpose line)"


def header_of(cls, registration):
    """The header declaring cls among those the registration file includes."""
    includes = [ROOT / "src" / h for h in INCLUDE.findall(registration.read_text(encoding="utf-8"))]
    for h in includes:
        if h.stem == cls and h.exists():
            return h
    declares = re.compile(r"^(class|struct)\s+" + cls + r"\b[^;]*$", re.M)
    for h in includes:
        if h.exists() and declares.search(h.read_text(encoding="utf-8")):
            return h
    raise SystemExit(f"{registration.relative_to(ROOT)}: no included header declares {cls}")


def kinds():
    rows = []
    for registration in sorted((ROOT / "src").glob("**/*Components.cpp")):
        for cls, kind in ADD.findall(registration.read_text(encoding="utf-8")):
            header = header_of(cls, registration)
            rows.append((kind, header.parent.relative_to(ROOT).as_posix(), purpose(header)))
    return sorted(rows, key=lambda r: (r[1], r[0].lower()))


def render(rows):
    out = [
        "# Component kinds",
        "",
        "Every kind a scene file can name, by the folder of its header, with the header's purpose.",
        "Written by `tools/make_kinds_doc.py` from the registrations; a test keeps it current.",
        "",
    ]
    folder = None
    for kind, where, what in rows:
        if where != folder:
            folder = where
            out += ["", f"## {where}", "", "| kind | what it is |", "| --- | --- |"]
        out.append(f"| `{kind}` | {what.replace('|', '/')} |")
    return "\n".join(out).replace("\n\n\n", "\n\n") + "\n"


def main():
    text = render(kinds())
    if "--check" in sys.argv[1:]:
        if not OUT.exists() or OUT.read_text(encoding="utf-8") != text:
            print(f"{OUT.relative_to(ROOT)} differs from what tools/make_kinds_doc.py writes: run it")
            return 1
        return 0
    OUT.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
