#!/usr/bin/python3
"""Writes resources/velmorix/type1_encodings.r: the 'ENCV' tables that map a
Type 1 font's glyph names to the standard encoding and to the character codes
key-down events carry (Macintosh Roman, codes 32 to 254 but 127).

  make_type1_encodings.py OUT.r [SYMBOL_FONT.t1]

'ENCV' 1 joins fontTools' Adobe standard encoding and Macintosh Roman lists;
'ENCV' 2 is the symbol font's own encoding, read with fontTools.t1Lib, each
glyph typed by its own code."""
import struct
import sys

from fontTools.encodings.MacRoman import MacRoman
from fontTools.encodings.StandardEncoding import StandardEncoding

NONE = 255
SYMBOL_FONT = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1"


def name_hash(name):
    h = 0x01234567
    for c in name.encode("latin-1"):
        h = ((h << 1) | (h >> 31)) & 0xFFFFFFFF
        h ^= (c * 31161) & 0xFFFFFFFF
    return h


def typed(code):
    return 32 <= code <= 254 and code != 127


def standard_table():
    names = {}
    for code, name in enumerate(StandardEncoding):
        if name != ".notdef" and name not in names:
            names[name] = [code, NONE]
    for code, name in enumerate(MacRoman):
        if typed(code) and name != ".notdef":
            names.setdefault(name, [0, NONE])[1] = code
    return sorted(names.items())


def symbol_table(path):
    from fontTools.t1Lib import T1Font
    font = T1Font(path)
    font.parse()
    names = {}
    for code, name in enumerate(font.font["Encoding"]):
        if name != ".notdef" and name not in names:
            names[name] = [code, code if typed(code) else NONE]
    return sorted(names.items())


def table_bytes(entries):
    pool = b""
    records = b""
    for name, (std, char) in entries:
        raw = name.encode("latin-1")
        records += b"\0" * 8 + struct.pack(">IHHBB", name_hash(name), len(pool), len(raw), std, char)
        pool += raw + b"\0"
    return struct.pack(">HH", len(entries), 0) + records + pool


def resource(rid, title, data):
    lines = ["resource 'ENCV' %d \"%s\" {" % (rid, title)]
    for i in range(0, len(data), 32):
        lines.append('  hex "%s"' % data[i:i + 32].hex().upper())
    lines.append("}")
    return "\n".join(lines)


def main():
    out = sys.argv[1]
    symbol = sys.argv[2] if len(sys.argv) > 2 else SYMBOL_FONT
    text = "\n\n".join([
        "# Written by tools/make_type1_encodings.py; do not edit.\n"
        "# Glyph names of Type 1 fonts by hash: count, a reserved word, then per\n"
        "# name 8 bytes of links, hash, pool offset, length, standard code and\n"
        "# character code (255: none); the zero-ended names follow.",
        resource(1, "standard fonts", table_bytes(standard_table())),
        resource(2, "symbol font", table_bytes(symbol_table(symbol))),
    ]) + "\n"
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
