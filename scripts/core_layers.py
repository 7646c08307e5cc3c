#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the core's folders depend one way only: a file of src/core/<folder>/ includes only
its own folder and the folders before it in LAYERS. Prints every include that points the other
way (or to a folder not in the list) and exits 1 when there is one.

Usage: core_layers.py [SOURCE_ROOT]   (default: the checkout this script is in)
"""
import pathlib
import re
import sys

# Lowest first. `sound` stands beside `files` and `link`: it needs only the model.
LAYERS = ["util", "lang", "app", "codec", "model", "sound", "files", "link"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def problems(core: pathlib.Path):
    rank = {name: i for i, name in enumerate(LAYERS)}
    for path in sorted(core.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(core).parts[0]
        if folder not in rank:
            yield f"{path.relative_to(core)}: folder '{folder}' is not in the list of layers"
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or m.group(1) == folder:
                continue
            target = m.group(1)
            if target not in rank:
                yield f"{path.relative_to(core)}:{number}: includes '{target}/', not a core folder"
            elif rank[target] > rank[folder]:
                yield f"{path.relative_to(core)}:{number}: '{folder}' includes '{target}/', a later folder"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(problems(root / "src" / "core"))
    for p in found:
        print(p)
    if found:
        print(f"{len(found)} include(s) against the order {' < '.join(LAYERS)}")
        return 1
    print("core folders depend one way: " + " < ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
