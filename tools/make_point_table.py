#!/usr/bin/env python3
"""Writes resources/velmorix/point_table.r: the point table 'PST2' 1 of the
point-table clone, n well-spread points of the unit square.

The points are the R2 low-discrepancy sequence: point k is
(frac(0.5 + k / g), frac(0.5 + k / g^2)) with g the plastic number, the real
root of g^3 = g + 1. Neighbouring points stay about equally far apart for any
n, so the dabs of a cell cover it evenly and cells repeat without seams
showing. Each coordinate is stored as an unsigned fraction of 2^32; the
third long of a point is not used and is 0.

    tools/make_point_table.py [COUNT]   (default 256)
"""
import os
import sys


def plastic_number():
    g = 1.0
    for _ in range(60):
        g = (1.0 + g) ** (1.0 / 3.0)
    return g


def points(n):
    g = plastic_number()
    a1, a2 = 1.0 / g, 1.0 / (g * g)
    for k in range(n):
        yield (0.5 + a1 * k) % 1.0, (0.5 + a2 * k) % 1.0


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 256
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "resources", "velmorix", "point_table.r")
    lines = [
        "# The point table of the point-table clone: %d points of the unit square" % n,
        "# (the R2 sequence), x and y as fractions of 2^32 and a long not used.",
        "# Written by tools/make_point_table.py; edit that, not this.",
        "resource 'PST2' 1 \"points\" {",
        "  word %d" % n,
    ]
    for x, y in points(n):
        lines.append("  long 0x%08X long 0x%08X long 0" % (min(int(x * 4294967296.0), 0xFFFFFFFF),
                                                           min(int(y * 4294967296.0), 0xFFFFFFFF)))
    lines.append("}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
