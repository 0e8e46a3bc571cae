#!/usr/bin/env python3
"""Builds a Windows-side program's resources into the program itself.

wrc_embed.py WRC NAMESPACE HEADER SOURCE

HEADER gets the ids of the resource text: a comment line "# id: NAME" names
the string or dialog item on the next line. SOURCE gets the whole text as
the array NAMESPACE::resource_text, so the program file carries its own
string table and dialogs (as a Windows program's file does).
"""
import re
import sys


def main():
    wrc, namespace, header, source = sys.argv[1:5]
    text = open(wrc, encoding="latin-1").read()
    ids, pending = [], None
    for line in text.splitlines():
        s = line.strip()
        m = re.match(r"#\s*id:\s*([a-z_][a-z0-9_]*)$", s)
        if m:
            pending = m.group(1)
            continue
        if pending is None or not s or s.startswith("#"):
            continue
        nums = [w for w in re.sub(r'"(?:[^"\\]|\\.|"")*"', " ", s).replace(",", " ").split() if w.isdigit()]
        if not nums:
            sys.exit("%s: no id after the name %s" % (wrc, pending))
        ids.append((pending, int(nums[0])))
        pending = None
    names = [n for n, _ in ids]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        sys.exit("%s: names used twice: %s" % (wrc, ", ".join(sorted(dup))))
    with open(header, "w") as h:
        h.write("// Written by tools/wrc_embed.py from %s: do not edit.\n#pragma once\n\n" % wrc.split("/")[-1])
        h.write("namespace %s {\n" % namespace)
        for n, v in ids:
            h.write("constexpr unsigned %s = %d;\n" % (n, v))
        h.write("extern const char resource_text[];\n}  // namespace %s\n" % namespace)
    delim = "vxwrc"
    if (")" + delim + '"') in text:
        sys.exit("%s: holds the literal's end" % wrc)
    with open(source, "w", encoding="latin-1") as c:
        c.write('// Written by tools/wrc_embed.py: do not edit.\n#include "%s"\n\n' % header.split("/")[-1])
        c.write('const char %s::resource_text[] = R"%s(%s)%s";\n' % (namespace, delim, text, delim))


if __name__ == "__main__":
    main()
