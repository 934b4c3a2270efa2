#!/usr/bin/env python3
"""Checks that no function in stats/ or tools/ runs over 100 lines.

A function is a brace block opened at namespace or class level after a
parameter list; its lambdas and local blocks count toward it. Comments and
literals are left out before braces are matched.

usage: check_function_size.py SOURCE_DIR [LIMIT]
"""
import pathlib
import re
import sys

FOLDERS = ["stats", "tools"]


def without_comments_and_literals(text):
    """Returns `text` with comments and string and character literals
    emptied, its line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        raw = re.match(r'R"([^(]*)\(', text[i:i + 20]) if text[i] == "R" else None
        if raw:
            closing = ")" + raw.group(1) + '"'
            end = text.find(closing, i)
            end = n if end < 0 else end + len(closing)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if text[i] in "\"'":
            quote, j = text[i], i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == "\\" else 1
            out.append(quote * 2)
            i = j + 1
            continue
        out.append(text[i])
        i += 1
    return "".join(out)


def functions(path):
    """Yields (first line, lines, heading) for each function of `path`."""
    text = without_comments_and_literals(path.read_text(errors="replace"))
    stack, head_start, line = [], 0, 1
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c == ";":
            head_start = i + 1
        elif c == "{":
            head = text[head_start:i].strip()
            if any(kind[0] == "function" for kind in stack):
                kind = ("block",)
            elif (head == "" or re.match(r"^(namespace|extern)\b", head) or
                  re.search(r"\b(class|struct|union|enum)\b[^()]*$", head)):
                kind = ("scope",)
            elif ")" in head and not re.search(r"=\s*$", head):
                kind = ("function", line, head.splitlines()[-1].strip())
            else:
                kind = ("block",)
            stack.append(kind)
            head_start = i + 1
        elif c == "}":
            if stack:
                kind = stack.pop()
                if kind[0] == "function":
                    yield kind[1], line - kind[1] + 1, kind[2]
            head_start = i + 1


def main(source_dir, limit=100):
    source_dir = pathlib.Path(source_dir)
    long_ones = []
    for folder in FOLDERS:
        for path in sorted((source_dir / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for first, lines, head in functions(path):
                if lines > limit:
                    long_ones.append(f"{path.relative_to(source_dir)}:{first}: "
                                     f"{lines} lines: {head}")
    for line in long_ones:
        print(line)
    print(f"{len(long_ones)} functions over {limit} lines")
    return 1 if long_ones else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], *(int(a) for a in sys.argv[2:3])))
