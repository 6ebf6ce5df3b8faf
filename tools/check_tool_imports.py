#!/usr/bin/env python3
"""Fails, naming the modules, when the generators in tools/ import each other in a loop (a
module that imports one which, directly or not, imports it back); shared helpers belong in a
module of their own, such as scene_objects.py."""
import ast
import pathlib
import sys


def imports(path, names):
    """The modules of tools/ that the file imports."""
    found = set()
    for node in ast.walk(ast.parse(path.read_text(encoding="utf-8"), str(path))):
        if isinstance(node, ast.Import):
            found |= {a.name.split(".")[0] for a in node.names}
        elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
            found.add(node.module.split(".")[0])
    return found & names


def loop_from(start, graph):
    """A path of imports from start back to itself, or None."""
    stack, seen = [(start, [start])], set()
    while stack:
        module, path = stack.pop()
        for nxt in sorted(graph[module]):
            if nxt == start:
                return path + [start]
            if nxt not in seen:
                seen.add(nxt)
                stack.append((nxt, path + [nxt]))
    return None


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent)
    files = {p.stem: p for p in folder.glob("*.py")}
    graph = {name: imports(path, set(files)) for name, path in files.items()}
    loops = set()
    for name in sorted(graph):
        loop = loop_from(name, graph)
        if loop:  # told once, from its first module by name
            ring = loop[:-1]
            first = ring.index(min(ring))
            loops.add(" -> ".join(ring[first:] + ring[:first] + [ring[first]]))
    for loop in sorted(loops):
        print(f"{folder}: import loop: {loop}")
    return 1 if loops else 0


if __name__ == "__main__":
    sys.exit(main())
