"""Writes a tiny TrueType font whose contours start off the curve: "a" is a
ring of four controls and no point on the curve, "b" starts with a control.

    make_offcurve_font.py OUT.ttf
"""
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "a", "b", "space"])
fb.setupCharacterMap({ord("a"): "a", ord("b"): "b", 32: "space"})
def raw(contours):
    g = Glyph()
    g.numberOfContours = len(contours)
    coords, flags, ends = [], [], []
    for c in contours:
        for x, y, on in c:
            coords.append((x, y)); flags.append(1 if on else 0)
        ends.append(len(coords) - 1)
    g.coordinates = GlyphCoordinates(coords); g.flags = bytearray(flags); g.endPtsOfContours = ends
    g.program = None
    from fontTools.ttLib.tables import ttProgram
    g.program = ttProgram.Program(); g.program.fromBytecode(b"")
    return g
empty = TTGlyphPen(None).glyph()
glyphs = {
  ".notdef": empty, "space": empty,
  # a ring of controls only: it starts halfway between its last and first
  "a": raw([[(500, 0, 0), (1000, 500, 0), (500, 1000, 0), (0, 500, 0)]]),
  # starts off the curve, then a corner on it
  "b": raw([[(100, 700, 0), (100, 100, 1), (700, 100, 1), (700, 700, 0), (400, 900, 1)]]),
}
fb.setupGlyf(glyphs)
fb.setupHorizontalMetrics({n: (1000, 0) for n in glyphs})
fb.setupHorizontalHeader(ascent=900, descent=-100)
fb.setupNameTable({"familyName": "Offcurve Test", "styleName": "Regular"})
fb.setupOS2(); fb.setupPost()
fb.save(sys.argv[1])
