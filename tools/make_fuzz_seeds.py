#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz targets into tools/<target>/corpus/:
drive scripts, row records, session streams, clipboard bitmaps and stored
regions, Type 1 fonts and TrueType outline records. Seeds taken from the build (compiled resources, pictures the tests
write) are added by tools/fuzz.sh."""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))


def put(folder, name, data):
    d = os.path.join(here, folder, 'corpus')
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('utf-8'))


def drive_scripts():
    put('drivefuzz', 'every-command.drive',
        'wait 90\nidle\nmove 12 34\ndown ctrl shift\nup alt\nclick 5 6 shift\n'
        'double-click 7 8\ndrag 1 2 3 4 25 alt ctrl\npen 10 20 1 -0.25 0.5 0.125\n'
        'pen-up\npen-away\nkey page-down alt\nkey Z\ntype Hello, world\n'
        'menu File "Save As..."\nanswer 2\nshot out/first.png\nlog the brush is ready\n'
        'drop "/tmp/a b.rif" /tmp/c.rif\nmenus\nclose\n')
    put('drivefuzz', 'comments.drive', '# a comment\r\n\r\n  type "quoted  text"  \r\nwait 1\n')
    put('drivefuzz', 'bad-line.drive', 'move 1\nclick 1 2\n')
    put('drivefuzz', 'unterminated.drive', 'menu "File\n')


def be16(v):
    return struct.pack('>H', v & 0xFFFF)


def row_records():
    # Row size, table entries, table, then the record (coding, first byte, size).
    def rec(coding, first, body):
        return bytes([coding, first]) + be16(len(body) + 4) + body
    put('rowfuzz', 'stored', be16(6) + be16(0) + rec(1, 9, bytes([1, 2, 3, 4, 5])))
    put('rowfuzz', 'run-length', be16(9) + be16(0) + rec(2, 7, bytes([1, 3, 0xAA, 0, 3, 1, 2, 3, 4])))
    # Two entries: the root's links are a leaf 'A' and entry 1; entry 1 holds leaves 'B', 'C'.
    table = be16(0x8041) + be16(4) + be16(0x8042) + be16(0x8043)
    put('rowfuzz', 'huffman', be16(6) + be16(2) + table + rec(0, 1, bytes([0b01011000, 0])))
    leaf = be16(0xFFFF) + be16(0x44)  # an explicit leaf entry, folded into a leaf link
    put('rowfuzz', 'huffman-leaf-entry', be16(4) + be16(2) + be16(4) + be16(0x8045) + leaf + rec(0, 0, bytes([0x20, 0])))


def session_streams():
    def record(op, sub, body):
        return bytes([op, sub]) + be16(len(body) + 4) + body
    def chunks(*parts):
        return b''.join(be16(len(p)) + p for p in parts)
    recs = (record(0, 0, bytes(range(12))) + record(1, 0, bytes(6)) + record(2, 0, b'\x05Hello\x00') +
            record(3, 1, bytes([0, 1, 0x80, 0, 0xFF, 0xFF, 0, 2])) + record(8, 5, bytes(12)) +
            record(4, 0, bytes(2)) + record(13, 4, struct.pack('>f', 3.25)))
    put('sessionfuzz', 'one-chunk', chunks(recs))
    put('sessionfuzz', 'split', chunks(recs[:9], recs[9:30], recs[30:]))
    long_rec = bytes([1, 0]) + be16(0xFFFF) + struct.pack('>I', 40) + bytes(32)
    put('sessionfuzz', 'long-record', chunks(long_rec[:20], long_rec[20:] + record(0, 0, bytes(4))))
    put('sessionfuzz', 'distort', chunks(record(3, 7, bytes(400))))

    # Playback: a stroke of packed points, a run of colours, a rectangle
    # floated, moved and dropped, a nested session and damaged lengths.
    point = struct.pack('>6i', 10 << 16, 12 << 16, 1, 0x10000, 0, 0)
    packed = be16(3) + point + (be16(256) + be16(0xFF00) + bytes([2, 200])) * 2
    stroke = record(1, 0, b'') + record(53, 0, packed) + record(2, 0, point) + record(3, 0, b'')
    colours = b''.join(record(7, 1, struct.pack('>I', c)) for c in (0x102030, 0x405060, 0x708090))
    floater = (record(25, 0, be16(4) + be16(4) + be16(20) + be16(30)) + record(31, 0, bytes([1, 0]) + be16(4) + be16(4) + be16(20) + be16(30)) +
               record(32, 0, be16(5) + be16(6)) + record(89, 0, b''))
    put('playbackfuzz', 'commands', chunks(stroke + colours + floater))
    put('playbackfuzz', 'split', chunks((stroke + colours)[:37], (stroke + colours)[37:] + floater))
    put('playbackfuzz', 'mapped', chunks(record(25, 0, be16(0) + be16(0) + be16(32) + be16(48)) +
                                         record(54, 0, be16(0) + be16(0) + be16(16) + be16(24)) + stroke))
    put('playbackfuzz', 'damaged', chunks(record(47, 0, b'\x04Fuzz\x00') + record(90, 0, b'\x03/1,') +
                                          bytes([7, 1, 0, 2]) + record(26, 0, bytes(20))))


def le16(v):
    return struct.pack('<H', v)


def le32(v):
    return struct.pack('<i', v)


def dib(width, height, bits, colors=0, extra_header=0):
    header = (le32(40 + extra_header) + le32(width) + le32(height) + le16(1) + le16(bits) + le32(0) + le32(0) +
              le32(2800) + le32(2800) + le32(colors) + le32(0) + bytes(extra_header))
    palette = 0
    if bits <= 8:
        palette = (colors if 0 < colors < (1 << bits) else (1 << bits)) * 4
    row = ((abs(width) * bits + 31) // 32) * 4
    pixels = bytes((i * 37 + 11) & 0xFF for i in range(row * abs(height)))
    return header + bytes(i & 0xFF for i in range(palette)) + pixels


def clipboard_bitmaps():
    for bits in (1, 4, 8, 16, 24, 32):
        put('dibfuzz', 'bits-%d.dib' % bits, dib(5, 3, bits, colors=3 if bits == 8 else 0))
    put('dibfuzz', 'top-down.dib', dib(3, -2, 24))
    put('dibfuzz', 'long-header.dib', dib(2, 2, 32, extra_header=68))
    put('dibfuzz', 'short.dib', dib(5, 3, 24)[:-1])


def pictures():
    # Mode byte 1: a stored region (size, bounds), rectangular then with a
    # scan-line body.
    put('pictfuzz', 'rect-region', b'\x01' + be16(10) + be16(2) + be16(3) + be16(8) + be16(9))
    body = be16(2) + be16(3) + be16(9) + be16(0x7FFF) + be16(8) + be16(3) + be16(9) + be16(0x7FFF) + be16(0x7FFF)
    put('pictfuzz', 'scan-region', b'\x01' + be16(10 + len(body)) + be16(2) + be16(3) + be16(8) + be16(9) + body)


def lz_files():
    # SZDD files: a hand-made stream (literals, a match into the primed
    # spaces, a match of its own bytes), one cut short, one declaring a byte
    # more than it makes, a file without the header.
    def szdd(size, body, mode=b'A'):
        return b'SZDD\x88\xf0\x27\x33' + mode + b'T' + le32(size) + body
    stream = b'\xff' + b'abcdefgh' + b'\xfc' + b'\x00\x03' + b'\xf0\xf5' + b'xyzuvw'
    made = 8 + 6 + 8 + 6  # eight literals, six spaces, eight of its own, six literals
    put('lzfuzz', 'good.da_', szdd(made, stream))
    put('lzfuzz', 'cut.da_', szdd(made, stream[:7]))
    put('lzfuzz', 'long.da_', szdd(made - 1, stream))
    put('lzfuzz', 'mode-b.da_', szdd(made, stream, b'B'))
    put('lzfuzz', 'plain.txt', b'not compressed at all\r\n')
def session_scripts():
    put('scriptfuzz', 'commands.txt',
        'artist_name "Ann"\r\nstart_time date Mon, Dec 21, 2026 time 9:05 PM\r\n'
        'color red 255 green 128 blue 0\r\npenetration_slider 50 percent\r\nbase_angle_slider 90 degrees\r\n'
        'grain_inverted checked\r\nbuild\r\nstroke_start\r\npnt x 10.5 y 20.25 time 7 prs 0.5 tlt 0.25 brg 0.5\r\n'
        'stroke_end\r\nseed_fill_data hue min 10 max 20 wraps saturation min 0 max 255 value min 5 max 250\r\n'
        'apply_marbling spacing 0.5 offset 0.25 pull 2 waviness 1 wavelength 0.5 phase 0 quality 2 vertical\r\n')
    put('scriptfuzz', 'blocks.txt',
        'frisket_selection top 0 left 0 bottom 50 right 50 count 1 feather 1.5\nfrisket points 3 holes 1 inverted\n'
        'frisket_start_points\nfpnt x 0 y 0\nfpnt x 50 y 0\nfpnt x 0 y 50\nfrisket_end_points\nfrisket_hole 0\n'
        'frisket points 3 holes 0\nfrisket_start_points\nfpnt x 1 y 1\nfpnt x 2 y 1\nfpnt x 1 y 2\n'
        'frisket_end_points\nend_frisket\nfrisket_end_hole 0\nend_frisket\nfrisket_selection_end\n'
        'distort top 0 left 0 bottom 10 right 10 oversampled\nquad1 p0X 0 p0Y 0 p1X 10 p1Y 0 p2X 10 p2Y 10 p3X 0 p3Y 10\n'
        'quad2 p01X 5 p01Y 0 p12X 10 p12Y 5 p23X 5 p23Y 10 p30X 0 p30Y 5\n'
        'apply_lighting exposure 1 ambient red 0.5 green 0.25 blue 0 lights 1\n'
        '  light x 0.5 y 0.5 dist 1 vx 0 vy 0 vz 1 spread 0.5 brightness 1 color red 255 green 255 blue 200\n'
        'end_lighting\nplugin_filter "Filters" "Blur" size 3\n  hex_data  0A 1b\n  hex_data  FF\n'
        'grid_paper kind 1 offset x 0 y 0 spacing x 10 y 10 thickness 1 units x 0 y 0 thickness 0 transparent\n'
        'grid_paper2 color red 0 green 0 blue 255 background_color red 255 green 255 blue 255\n')
    put('scriptfuzz', 'bad-line.txt', 'undo\r\n\r\nundoo\r\n')
    put('scriptfuzz', 'long-line.txt', 'artist_name "' + 'a' * 300 + '"\r\n')

    def record(op, sub, body):
        return bytes([op, sub]) + be16(len(body) + 4) + body
    def chunks(*parts):
        return b''.join(be16(len(p)) + p for p in parts)
    def longs(*v):
        return b''.join(struct.pack('>I', x & 0xFFFFFFFF) for x in v)
    set_ = longs(0x51564B54, 1, 12, 3, 28, 0x80000000 | 1, 52, 0, 0, 50 << 16, 0, 0, 50 << 16,
                 3, 64, 0, 1 << 16, 1 << 16, 2 << 16, 1 << 16, 1 << 16, 2 << 16)
    frisket = record(26, 0, be16(0) * 2 + be16(50) * 2 + longs(0) + set_)
    packed = record(53, 4, be16(3) + longs(10 << 16, 20 << 16, 5, 1 << 16, 0, 0) +
                    be16(256) + be16(0xFF00) + bytes([1, 255]) + be16(0xFFFF) +
                    be16(2) + be16(3) + bytes([2, 128]) + be16(100))
    lighting = record(62, 0, struct.pack('>4f', 1, 0.5, 0.25, 0) + be16(1) + struct.pack('>8f', *range(8)) + longs(0xFFFFC8))
    plugin = record(77, 0, be16(3) + b'\x01P' + b'\x01F' + b'\x0a\x1b\xff' + b'\x00')
    put('scriptwritefuzz', 'blocks', chunks(frisket + packed + lighting + record(7, 1, longs(0xFF8000))))
    put('scriptwritefuzz', 'plugin', chunks(plugin[:7], plugin[7:] + record(5, 1, longs(32768)) + record(6, 33, be16(9))))
    put('scriptwritefuzz', 'bad-set', chunks(record(26, 0, be16(0) * 4 + longs(0) + longs(0x51564B54, 1, 12, 3, 99, 0))))


def extended(v):
    """A 96-bit 68881 extended real, big-endian: sign and exponent, a zero word, the mantissa."""
    if v == 0:
        return bytes(12)
    sign = 0x8000 if v < 0 else 0
    m, e = __import__('math').frexp(abs(v))  # v = m x 2^e, m in [0.5, 1)
    mantissa = int(m * (1 << 64)) & 0xFFFFFFFFFFFFFFFF
    return struct.pack('>HHQ', sign | (e - 1 + 16383), 0, mantissa)


def separation_records():
    """A four-ink setup with identity curves and a 2-point cube, whole and damaged."""
    def setup(flags=8, limits=(0, 100) * 4, samples=5, step=0.25):
        b = bytearray(4400)
        struct.pack_into('>H', b, 0, flags)
        struct.pack_into('>8h', b, 104, *limits)
        b[350:350 + 4] = b'Cube'
        for ink in range(4):
            at = 1174 + 294 * ink
            struct.pack_into('>H', b, at, samples)
            b[at + 2:at + 14] = extended(0)
            b[at + 26:at + 38] = extended(step)
            for k in range(min(samples, 21)):
                b[at + 42 + 12 * k:at + 54 + 12 * k] = extended(k * step)
            for v in range(256):
                struct.pack_into('>h', b, 2350 + 512 * ink + 2 * v, v * 32767 // 255)
        return bytes(b)

    def cube(l=2, flags=0x14, gamma=2.2):
        b = bytearray(1436 + 8 * l ** 3)
        struct.pack_into('>HH', b, 0, flags, l)
        for k in range(16):
            y = 1.0 / (1 + 3 * bin(k).count('1'))
            for j, v in enumerate((y, 0.313, 0.329)):
                b[204 + 36 * k + 12 * j:216 + 36 * k + 12 * j] = extended(v)
        display = ((0.24146, 0.607, 0.348), (0.65814, 0.278, 0.598), (0.11966, 0.144, 0.063), (1.02568, 0.313, 0.329))
        for k, c in enumerate(display):
            for j, v in enumerate(c):
                b[780 + 36 * k + 12 * j:792 + 36 * k + 12 * j] = extended(v)
        b[932:944] = extended(gamma)
        # Inks falling with the channels: ink 1 from red, 2 from green, 3 from blue, 4 their least.
        for c in range(l ** 3):
            r, g, bl = c // (l * l), c // l % l, c % l
            inks = [4096 - v * 4096 // (l - 1) for v in (r, g, bl)]
            struct.pack_into('>4h', b, 1436 + 8 * c, *inks, min(inks))
        return bytes(b)

    put('sepfuzz', 'four-inks', setup() + cube())
    put('sepfuzz', 'three-inks-own-curves', setup(flags=0x10) + cube(l=3, flags=0x04))
    put('sepfuzz', 'bad-limits', setup(limits=(10, 5) * 4) + cube(flags=0x02))
    put('sepfuzz', 'cells-cut', setup() + cube()[:-3])
    put('sepfuzz', 'huge-cube-size', setup() + cube()[:2] + struct.pack('>H', 0x7FFF) + cube()[4:])
def tiny_font(extra):
    t = ("%!PS-AdobeFont-1.0: Tiny 001.000\n/FontName /Tiny def\n/FontType 1 def\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"
         "/FontInfo 2 dict dup begin\n/FullName (Tiny Test) readonly def\nend readonly def\n/Encoding StandardEncoding def\ncurrentdict end\ncurrentfile eexec\n"
         "dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n"
         + extra +
         "/Subrs 5 array\ndup 0 {\n\t3 0 callothersubr\n\tpop\n\tpop\n\tsetcurrentpoint\n\treturn\n\t} NP\ndup 1 {\n\t0 1 callothersubr\n\treturn\n\t} NP\n"
         "dup 2 {\n\t0 2 callothersubr\n\treturn\n\t} NP\ndup 3 {\n\treturn\n\t} NP\ndup 4 {\n\t0 100 rlineto\n\treturn\n\t} NP\nND\n2 index /CharStrings 5 dict dup begin\n"
         "/a {\n\t0 500 hsbw\n\t100 100 rmoveto\n\t300 0 rlineto\n\t0 300 rlineto\n\t-300 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/b {\n\t0 0 600 0 sbw\n\t100 0 rmoveto\n\t1000 10 div 0 rlineto\n\t0 300 rlineto\n\t-100 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/c {\n\t0 500 hsbw\n\t100 100 rmoveto\n\t1 callsubr\n\t100 0 rmoveto\n\t2 callsubr\n\t0 50 rmoveto\n\t2 callsubr\n\t50 0 rmoveto\n\t2 callsubr\n\t50 0 rmoveto\n\t2 callsubr\n"
         "\t50 0 rmoveto\n\t2 callsubr\n\t50 0 rmoveto\n\t2 callsubr\n\t0 -50 rmoveto\n\t2 callsubr\n\t50 300 100 0 callsubr\n\t0 200 rlineto\n\t-300 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/d {\n\t0 500 hsbw\n\t100 100 rmoveto\n\t300 0 rlineto\n\t4 1 3 callothersubr\n\tpop\n\tcallsubr\n\t-300 0 rlineto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/o {\n\t0 500 hsbw\n\t250 0 rmoveto\n\t150 0 100 150 0 150 rrcurveto\n\t0 150 -100 150 -150 0 rrcurveto\n\t-150 0 -100 -150 0 -150 rrcurveto\n\t0 -150 100 -150 150 0 rrcurveto\n\tclosepath\n"
         "\t0 50 rmoveto\n\t-80 0 -50 100 0 100 rrcurveto\n\t0 100 50 100 80 0 rrcurveto\n\t80 0 50 -100 0 -100 rrcurveto\n\t0 -100 -50 -100 -80 0 rrcurveto\n\tclosepath\n\tendchar\n\t} ND\n"
         "/Aring {\n\t0 500 hsbw\n\t0 1000 0 97 99 seac\n\t} ND\n"
         "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n")
    return t


def type1_fonts():
    """Tiny PFB fonts t1asm (t1utils) assembles: flex, div, sbw, hint
    replacement and seac, with lenIV 4, 0 and -1."""
    import shutil
    import subprocess
    import tempfile
    if not shutil.which('t1asm'):
        return
    with tempfile.TemporaryDirectory() as tmp:
        for name, extra in [('tiny', ''), ('leniv0', '/lenIV 0 def\n'), ('leniv-1', '/lenIV -1 def\n')]:
            src, out = os.path.join(tmp, name + '.txt'), os.path.join(tmp, name + '.pfb')
            with open(src, 'w') as f:
                f.write(tiny_font(extra))
            subprocess.check_call(['t1asm', '-b', src, out])
            with open(out, 'rb') as f:
                put('pfbfuzz', name + '.pfb', f.read())


def native_polygon(start, records):
    """A GGO_NATIVE polygon: its header, then (type, points) curve records, 16.16 little-endian."""
    fix = lambda v: int(v * 65536)
    body = b''
    for kind, pts in records:
        body += struct.pack('<HH', kind, len(pts)) + b''.join(struct.pack('<ii', fix(x), fix(y)) for x, y in pts)
    return struct.pack('<II', 16 + len(body), 24) + struct.pack('<ii', fix(start[0]), fix(start[1])) + body


def truetype_outlines():
    ring = native_polygon((0, 0), [(2, [(10, 0), (10, 10), (0, 10), (-10, 10), (-10, 0)]), (2, [(-10, -10), (0, -10), (0, 0)])])
    hole = native_polygon((0, 3), [(1, [(3, 3), (3, -3), (-3, -3)])])
    put('ttglyphfuzz', 'ring-and-hole.bin', ring + hole)
    put('ttglyphfuzz', 'empty-polygon-ends.bin', hole + struct.pack('<II', 16, 24) + b'\0' * 8 + ring)
    put('ttglyphfuzz', 'short-record.bin', native_polygon((0, 0), [(2, [(10, 0)]), (1, [(5, 5), (0, 9)])]))
    # Far larger than a 31-pixel em: the contours' cross products pass 32 bits.
    outer = native_polygon((500, 0), [(1, [(1000, 500), (500, 1000), (0, 500)])])
    inner = native_polygon((700, 450), [(1, [(700, 550), (300, 550), (300, 450)])])
    put('ttglyphfuzz', 'large-diamond-with-hole.bin', outer + inner)


if __name__ == '__main__':
    separation_records()
    lz_files()
    drive_scripts()
    row_records()
    session_streams()
    session_scripts()
    clipboard_bitmaps()
    pictures()
    type1_fonts()
    truetype_outlines()
    sys.exit(0)
