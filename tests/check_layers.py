#!/usr/bin/env python3
"""Checks that includes run one way.

In stats/: core < checks < station < results < the export layer (stats/*.h,
*.cpp). A file may include its own layer and those below it, never one
above. In tools/: the shared folders include no program's folder (common/
nothing but itself, rulebook/ common/, crosscheck/ both), and no program's
folder includes another's. Nothing in stats/ includes tools/. And only the platform files
(*_posix.cpp, *_win32.cpp) and test support reach the operating system:
no file, folder, thread or environment call elsewhere in stats/ or tools/.

usage: check_layers.py SOURCE_DIR
"""
import pathlib
import re
import sys

ORDER = ["core", "checks", "station", "results"]
STATS_INCLUDE = re.compile(r'#include "stats/(\w+)/')
TOOLS_INCLUDE = re.compile(r'#include "tools/(\w+)/')
EXPORT_LAYER = re.compile(r'#include "stats/[\w.]+\.h"')


def sources(folder):
    return [p for p in sorted(folder.rglob("*")) if p.suffix in (".h", ".cpp")]


def include_lines(path):
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if line.startswith("#include \""):
            yield number, line


def stats_faults(source_dir):
    stats = source_dir / "stats"
    for level, layer in enumerate(ORDER):
        for path in sources(stats / layer):
            where = path.relative_to(source_dir)
            for number, line in include_lines(path):
                match = STATS_INCLUDE.match(line)
                if match:
                    target = match.group(1)
                    above = target not in ORDER or ORDER.index(target) > level
                    if above and target != "test_support":
                        yield f"{where}:{number}: {layer} includes {target}"
                if EXPORT_LAYER.match(line) and '"stats/stats.h"' not in line:
                    yield f"{where}:{number}: {layer} includes the export layer"
    for path in sources(stats):
        for number, line in include_lines(path):
            if line.startswith('#include "tools/'):
                yield f"{path.relative_to(source_dir)}:{number}: stats includes tools"


# What each shared folder of tools/ may include besides itself; a program's
# folder may include every shared one.
SHARED = {"common": set(), "rulebook": {"common"},
          "crosscheck": {"common", "rulebook"}}


def tools_faults(source_dir):
    tools = source_dir / "tools"
    for folder in sorted(p for p in tools.iterdir() if p.is_dir()):
        allowed = SHARED.get(folder.name, set(SHARED)) | {folder.name}
        for path in sources(folder):
            for number, line in include_lines(path):
                match = TOOLS_INCLUDE.match(line)
                if match is None or match.group(1) in allowed:
                    continue
                yield (f"{path.relative_to(source_dir)}:{number}: "
                       f"{folder.name} includes {match.group(1)}")


# Calls of the operating system that belong in the platform files alone.
OS_CALL = re.compile(
    r"std::filesystem::(exists|create_director|directory_iterator|file_size|"
    r"absolute|current_path|symlink_status|is_directory|remove|rename)|"
    r"\bfopen\s*\(|fprintf\s*\(\s*stderr|\bgetenv\s*\(|std::thread\b|"
    r"\bCreateThread\b|\bCreateFile[AW]?\b|\bFindFirstFile|"
    r"#include <(windows\.h|unistd\.h|filesystem|thread)>")


def os_faults(source_dir):
    for folder in ("stats", "tools"):
        for path in sources(source_dir / folder):
            name = path.name
            if (name.endswith(("_posix.cpp", "_win32.cpp", "_test.cpp")) or
                    "test_support" in path.parts or "testing" in path.parts):
                continue
            for number, line in enumerate(path.read_text().splitlines(), 1):
                if line.lstrip().startswith("//"):
                    continue
                if OS_CALL.search(line):
                    yield (f"{path.relative_to(source_dir)}:{number}: "
                           f"reaches the OS outside the platform files")


def main(source_dir):
    source_dir = pathlib.Path(source_dir)
    faults = (list(stats_faults(source_dir)) + list(tools_faults(source_dir)) +
              list(os_faults(source_dir)))
    for line in faults:
        print(line)
    print(f"{len(faults)} faults against the layering")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
