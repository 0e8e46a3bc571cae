#!/usr/bin/env python3
"""Writes the program's default colour set: twelve hue families in four
saturations and five lightnesses, and sixteen greys, each with a name."""
import colorsys
import sys

HUES = ["Red", "Vermilion", "Orange", "Amber", "Yellow", "Lime", "Green", "Jade",
        "Teal", "Azure", "Blue", "Indigo", "Violet", "Plum", "Magenta", "Rose"]
SATURATIONS = [("", 1.0), ("Clear", 0.75), ("Soft", 0.5), ("Dusty", 0.25)]
LIGHTNESSES = [("Deep", 0.2), ("Dark", 0.35), ("", 0.5), ("Light", 0.65), ("Pale", 0.8)]


def main(path):
    lines = ["ROWS 8", "COLS 10", "WIDTH 52", "HEIGHT 28", "TEXTHEIGHT 16", "SPACING 2"]
    for i, hue in enumerate(HUES):
        for sat_name, sat in SATURATIONS:
            for light_name, light in LIGHTNESSES:
                r, g, b = colorsys.hls_to_rgb(i / len(HUES), light, sat)
                name = " ".join(w for w in (light_name, sat_name, hue) if w)
                lines.append("R: %03d, G:%03d, B:%03d %s" % (round(r * 255), round(g * 255), round(b * 255), name))
    for i in range(16):
        v = round(i * 255 / 15)
        name = "Black" if i == 0 else "White" if i == 15 else "Grey %d" % i
        lines.append("R: %03d, G:%03d, B:%03d %s" % (v, v, v, name))
    with open(path, "w", newline="") as f:
        f.write("".join(l + "\r\n" for l in lines))


if __name__ == "__main__":
    main(sys.argv[1])
