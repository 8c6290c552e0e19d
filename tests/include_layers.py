#!/usr/bin/env python3
"""Checks that every source file includes only from its own layer or below.

Layers, bottom to top: gfx and platform; core; capture, enhance, delivery, ocr and
controls; editor; take (the shot pipeline); shell. A file's layer is the folder it
sits in under src/, or under tests/ for the tests of that folder; tests/support
(the fake platform and test helpers) sits with the platform, tests/e2e with the
shell. Nothing in gfx needs the platform, so gfx stays strictly below it.

Only quoted includes naming a folder ("core/UConfiguration.h") are layered; a quoted
include without a folder comes from the file's own folder. Includes that climb out
with "..", name an unknown folder, or reach upward fail with the file and line.
Folders of one layer under src/ may include each other, but not in a cycle: their
libraries are linked in one order.

Usage: include_layers.py <source root>   (exit status 1 on any violation)
       include_layers.py --self-test
"""

import re
import sys
import tempfile
from pathlib import Path

RANK = {
    "gfx": 0,
    "platform": 1,
    "core": 2,
    "capture": 3,
    "enhance": 3,
    "delivery": 3,
    "controls": 3,
    "ocr": 3,
    "editor": 4,
    "take": 5,
    "shell": 6,
}
# Folders that exist only under tests/.
TEST_RANK = {"support": RANK["platform"], "e2e": RANK["shell"]}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".in"}


def source_files(top):
    for path in sorted(top.rglob("*")):
        if path.is_file() and path.suffix in SOURCE_SUFFIXES:
            yield path


def check(root):
    """Returns the list of violations, one line each."""
    problems = []
    edges = {}  # (from folder, to folder) -> first "file:line" seen, same rank only
    for area, ranks in (("src", RANK), ("tests", {**RANK, **TEST_RANK})):
        top = root / area
        if not top.is_dir():
            continue
        for path in source_files(top):
            rel = path.relative_to(root)
            parts = path.relative_to(top).parts
            if len(parts) < 2:
                continue  # files directly in src/ or tests/ (build scripts)
            folder = parts[0]
            if folder not in ranks:
                problems.append(f"{rel}: folder '{folder}' has no place in the layer list")
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                where = f"{rel}:{number}"
                if ".." in Path(name).parts:
                    problems.append(f"{where}: include climbs out of its folder: \"{name}\"")
                    continue
                if "/" not in name:
                    continue
                target = name.split("/", 1)[0]
                if target not in ranks:
                    problems.append(f"{where}: include names unknown folder '{target}': \"{name}\"")
                elif ranks[target] > ranks[folder]:
                    problems.append(
                        f"{where}: {folder} may not include from {target} (a higher layer): \"{name}\"")
                elif area == "src" and ranks[target] == ranks[folder] and target != folder:
                    edges.setdefault((folder, target), where)
    problems += cycles(edges)
    return problems


def cycles(edges):
    """One line per pair of same-layer folders that include each other, directly or
    through others."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)

    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            node = todo.pop()
            if node == goal:
                return True
            if node not in seen:
                seen.add(node)
                todo += graph.get(node, ())
        return False

    return [
        f"{where}: {a} includes from {b}, which includes back from {a}"
        for (a, b), where in sorted(edges.items())
        if reaches(b, a)
    ]


def self_test():
    """The checker itself: a small tree with one fault of each kind."""
    files = {
        "src/gfx/A.h": '#include "gfx/B.h"\n',
        "src/gfx/B.h": "",
        "src/platform/P.h": '#include "gfx/A.h"\n#include <vector>\n',
        "src/core/C.h": '#include "platform/P.h"\n\n  #  include "take/T.h"\n',
        "src/capture/K.h": '#include "enhance/E.h"\n',
        "src/enhance/E.h": '#include "capture/K.h"\n',
        "src/delivery/D.cpp": '#include "../shell/S.h"\n#include "Local.h"\n',
        "src/take/T.h": '#include "delivery/D.h"\n',
        "src/shell/S.cpp": '#include "take/T.h"\n#include "bogus/X.h"\n',
        "src/stray/Z.h": "",
        "tests/support/F.h": '#include "platform/P.h"\n',
        "tests/gfx/GT.cpp": '#include "support/F.h"\n',
        "tests/e2e/R.cpp": '#include "support/F.h"\n#include "core/C.h"\n',
    }
    expected = [
        "src/capture/K.h:1: capture includes from enhance, which includes back from capture",
        "src/core/C.h:3: core may not include from take (a higher layer): \"take/T.h\"",
        "src/delivery/D.cpp:1: include climbs out of its folder: \"../shell/S.h\"",
        "src/enhance/E.h:1: enhance includes from capture, which includes back from enhance",
        "src/shell/S.cpp:2: include names unknown folder 'bogus': \"bogus/X.h\"",
        "src/stray/Z.h: folder 'stray' has no place in the layer list",
        "tests/gfx/GT.cpp:1: gfx may not include from support (a higher layer): \"support/F.h\"",
    ]
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        found = sorted(check(root))
    if found != expected:
        print("self-test failed; reported:", *found, "expected:", *expected, sep="\n  ")
        return 1
    print("self-test passed")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print("usage: include_layers.py <source root> | --self-test", file=sys.stderr)
        return 2
    problems = check(Path(argv[1]))
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} include(s) break the layering", file=sys.stderr)
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
