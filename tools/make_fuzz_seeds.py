#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz targets into tools/<target>/corpus/:
drive scripts, row records, session streams, clipboard bitmaps and stored
regions. Seeds taken from the build (compiled resources, pictures the tests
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


if __name__ == '__main__':
    drive_scripts()
    row_records()
    session_streams()
    clipboard_bitmaps()
    pictures()
    sys.exit(0)
