#!/usr/bin/env python3
"""Checks that the includes of stats/ run one way: core < checks < station <
results < the export layer (stats/*.h, *.cpp). A file may include its own
layer and those below it, never one above.

usage: check_layers.py SOURCE_DIR
"""
import pathlib
import re
import sys

ORDER = ["core", "checks", "station", "results"]
INCLUDE = re.compile(r'#include "stats/(\w+)/')


def main(source_dir):
    stats = pathlib.Path(source_dir) / "stats"
    upward = []
    for level, layer in enumerate(ORDER):
        for path in sorted((stats / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                if match is None:
                    continue
                target = match.group(1)
                above = target not in ORDER or ORDER.index(target) > level
                if above and target != "test_support":
                    upward.append(f"{path.relative_to(source_dir)}:{number}: "
                                  f"{layer} includes {target}")
            for number, line in enumerate(path.read_text().splitlines(), 1):
                if re.match(r'#include "stats/[\w.]+\.h"', line) and \
                        '"stats/stats.h"' not in line:
                    upward.append(f"{path.relative_to(source_dir)}:{number}: "
                                  f"{layer} includes the export layer")
    for line in upward:
        print(line)
    print(f"{len(upward)} upward includes")
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
