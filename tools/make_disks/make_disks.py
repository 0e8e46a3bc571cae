#!/usr/bin/env python3
"""Writes the installation disks DISK1 and DISK2.

make_disks.py LAYOUT SZDD PROGRAM_DIR INSTALLER_DIR MEDIA_DIR OUT_DIR

LAYOUT is disks.txt. Compressed files go through our own compressor SZDD.
The installer copy's default source drive is rewritten by setup at its one
"A:\\" marker, so the maker refuses an INSCOPY.EXE with more or fewer.
"""
import os
import shutil
import subprocess
import sys

MARKER = b"A:\\"


def color_lines(entries):
    lines = ["ROWS 10", "COLS 10", "WIDTH 36", "HEIGHT 32", "TEXTHEIGHT 18", "SPACING 2"]
    lines += ["R: %03d, G:%03d, B:%03d %s" % e for e in entries]
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def made(kind, name):
    if kind == "colors-velmora":
        hues = [("Red", (200, 30, 30)), ("Orange", (230, 120, 20)), ("Yellow", (240, 210, 40)),
                ("Green", (40, 150, 60)), ("Teal", (20, 140, 140)), ("Blue", (30, 60, 190)),
                ("Violet", (120, 50, 170)), ("Brown", (120, 80, 40)), ("Grey", (128, 128, 128)),
                ("Rose", (220, 110, 150))]
        entries = []
        for hue, (r, g, b) in hues:
            for step, word in enumerate(["Deep", "Dark", "", "Light", "Pale"]):
                f = 0.45 + 0.275 * step
                mix = lambda c: max(0, min(255, int(c * f) if f <= 1 else int(c + (255 - c) * (f - 1))))
                entries.append((mix(r), mix(g), mix(b), (word + " " + hue).strip()))
        return color_lines(entries)
    if kind == "colors-inks":
        names = ["Studio Ink %d" % i for i in range(1, 61)]
        entries = [((37 * i) % 256, (91 * i + 40) % 256, (53 * i + 90) % 256, n) for i, n in enumerate(names)]
        return color_lines(entries)
    if kind == "colors-cube":
        entries = [(r * 51, g * 51, b * 51, "RGB %d %d %d" % (r * 51, g * 51, b * 51))
                   for r in range(6) for g in range(6) for b in range(6)]
        entries += [(v, v, v, "Grey %d" % v) for v in (17, 68, 119, 170, 204, 238)]
        return color_lines(entries)
    if kind == "pending":
        print("pending: %s is not made yet (its format is not built)" % name)
        return ("%s: not made yet; its format is not built.\r\n" % name).encode("latin-1")
    sys.exit("make_disks: unknown made file " + kind)


def main():
    layout, szdd, program, installer, media, out = sys.argv[1:7]
    roots = {"program": program, "installer": installer, "media": media}
    disks = {}
    for line in open(layout):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        disk, name, how, source = line.split()
        disks.setdefault(disk, []).append((name, how, source))
    tmp = out + ".new"
    shutil.rmtree(tmp, ignore_errors=True)
    for disk, files in disks.items():
        folder = os.path.join(tmp, "DISK" + disk)
        os.makedirs(folder)
        for name, how, source in files:
            kind, rest = source.split("/", 1)
            if kind == "made":
                plain = os.path.join(folder, name + ".src")
                with open(plain, "wb") as f:
                    f.write(made(rest, name))
            else:
                plain = os.path.join(roots[kind], rest)
                if not os.path.isfile(plain):
                    sys.exit("make_disks: %s for %s is missing" % (plain, name))
            if name == "INSCOPY.EXE":
                count = open(plain, "rb").read().count(MARKER)
                if count != 1:
                    sys.exit("make_disks: %s holds the drive marker %d times, not once" % (plain, count))
            if how == "lz":
                target = os.path.join(folder, name[:-1] + "_")
                tmp_in = os.path.join(folder, name)
                shutil.copyfile(plain, tmp_in)
                subprocess.run([szdd, tmp_in, target], check=True)
                os.remove(tmp_in)
            else:
                shutil.copy2(plain, os.path.join(folder, name))
            if kind == "made":
                os.remove(plain)
    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)


if __name__ == "__main__":
    main()
