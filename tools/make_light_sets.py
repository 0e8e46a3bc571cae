#!/usr/bin/env python3
"""Writes the light sets the settings file ships with: each set's 'LITE'
record (resources/settings/light_sets.r) and its thumbnail, the still life
of 'PICT' 13 lit by the set (resources/settings/light_sets/*.png), lit as
the program lights a picture.

    /usr/bin/python3 tools/make_light_sets.py
"""
import math
import os
import struct

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "resources/velmorix/lighting/light_set_scene.png")
OUT_R = os.path.join(ROOT, "resources/settings/light_sets.r")
OUT_DIR = os.path.join(ROOT, "resources/settings/light_sets")

# name, exposure, ambient (r, g, b), lights: x, y, distance, (vx, vy, vz), spread, brightness, colour
SETS = [
    ("Spot Light", 1.0, (0.3, 0.3, 0.3),
     [(0.4, 0.4, 1.0, (-0.5, -0.5, 0.7071), 0.8, 1.0, 0xFFFFFF)]),
    ("Warm and Cool", 1.0, (0.25, 0.25, 0.25),
     [(0.3, 0.5, 0.8, (-0.6, 0.0, 0.8), 1.0, 0.9, 0xFFC88C),
      (0.7, 0.5, 0.8, (0.6, 0.0, 0.8), 1.0, 0.9, 0x8CB4FF)]),
    ("Evening", 1.1, (0.2, 0.2, 0.32),
     [(0.6, 0.35, 1.5, (0.8, -0.45, 0.3919), 1.2, 1.1, 0xFF9650)]),
]


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v) if n > 0 else v


def lit(scene, exposure, ambient, lights):
    w, h = scene.size
    src = scene.load()
    out = Image.new("RGB", (w, h))
    dst = out.load()
    prepared = []
    for x, y, dist, v, spread, brightness, colour in lights:
        vx, vy, vz = unit(v)
        px, py, d = x * w, y * h, dist * w
        sx, sy, sz = px + vx * d, py + vy * d, vz * d
        cs = math.cos(spread)
        factor = d * d / vz / (1 - cs)
        rgb = [((colour >> s) & 0xFF) * brightness / 255 for s in (16, 8, 0)]
        prepared.append((sx, sy, sz, vx, vy, vz, cs, factor, rgb))
    for j in range(h):
        for i in range(w):
            acc = list(ambient)
            for sx, sy, sz, vx, vy, vz, cs, factor, rgb in prepared:
                dx, dy = sx - i, sy - j
                d2 = dx * dx + dy * dy + sz * sz
                inv = 1 / math.sqrt(d2)
                c = (dx * vx + dy * vy + sz * vz) * inv
                if c >= cs:
                    k = sz * inv ** 3 * (c - cs) * factor
                    for n in range(3):
                        acc[n] += k * rgb[n]
            pix = src[i, j]
            dst[i, j] = tuple(max(0, min(255, int(pix[n] * acc[n] * exposure + 0.5))) for n in range(3))
    return out


def bits(f):
    return struct.unpack(">I", struct.pack(">f", f))[0]


def main():
    scene = Image.open(SCENE).convert("RGB")
    os.makedirs(OUT_DIR, exist_ok=True)
    lines = ["# Light sets of the lighting dialog: each 'LITE' record (version, light",
             "# count, exposure, ambient red, green and blue, then 80 bytes a light)",
             "# and its thumbnail 'LITP' of the same name. Written by",
             "# tools/make_light_sets.py.", ""]
    for number, (name, exposure, ambient, lights) in enumerate(SETS):
        rid = 128 + number
        longs = [bits(exposure)] + [bits(a) for a in ambient]
        lines.append("resource 'LITE' %d \"%s\" {" % (rid, name))
        lines.append("  word 0  word %d" % len(lights))
        lines.append("  " + "  ".join("long 0x%08X" % v for v in longs))
        lines.append("  " + "  ".join("long 0" for _ in range(10)))
        for x, y, dist, v, spread, brightness, colour in lights:
            vx, vy, vz = unit(v)
            values = [x, y, dist, vx, vy, vz, spread, brightness]
            lines.append("  long 0  " + "  ".join("long 0x%08X" % bits(f) for f in values) +
                         "  long 0x%08X" % colour)
            lines.append("  " + "  ".join("long 0" for _ in range(10)))
        lines.append("}")
        png = "light_sets/%s.png" % name.lower().replace(" ", "_")
        lit(scene, exposure, ambient, lights).save(os.path.join(os.path.dirname(OUT_R), png))
        lines.append("resource 'LITP' %d \"%s\" { image \"%s\" }" % (rid, name, png))
        lines.append("")
    with open(OUT_R, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
