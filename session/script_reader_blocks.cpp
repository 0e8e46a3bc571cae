// The script lines that span several lines: outline sets, distortions,
// lighting and plug-in data.
#include <cctype>
#include <vector>

#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_opcodes.h"
#include "session/recording/session_recorder.h"
#include "session/script_line_reader.h"
#include "shell/framework/messages.h"

namespace script_reading {
namespace {

// The set is built in memory from this size upwards. Each growth adds kSetGrowth bytes beyond the
// need, so that small outlines do not each force a resize.
constexpr SInt32 kSetBufferStart = 32000;
constexpr SInt32 kSetGrowth = 8192;
constexpr SInt32 kSetPiece = 32000;
constexpr SInt32 kMaxPoints = 10000000;
constexpr int kMaxHoleDepth = 64;  // the outline-set reader's own limit
constexpr SInt32 kShortRecordLimit = 32767;
constexpr double kCoord = 32767;

// The set refers to its parts by byte offset from the start of the buffer, not by address, so its
// contents stay valid when the handle moves.
struct SetBuffer {
  Handle h = nullptr;
  SInt64 size = 0;  // bytes used
  // The buffer may move when it grows: callers take the address afresh.
  SInt32* at(SInt64 offset) { return reinterpret_cast<SInt32*>(*h + offset); }
  bool reserve(SInt64 end) {
    const SInt64 have = GetHandleSize(h);
    if (end <= have) return true;
    const SInt64 want = end + kSetGrowth;
    // Sizes are added in 64 bits and checked here, before the cast to the 32-bit handle size could
    // lose the upper part.
    if (want > 0x7FFFFFFF) return false;
    SetHandleSize(h, Size(want));
    return MemError() == noErr && GetHandleSize(h) >= want;
  }
};

// Reads one outline after its `frisket` word and writes its node at offset: point count, offset of
// the points, hole count with the inverted flag in the top bit, one offset per hole, then the x
// and y pairs. Holes are outlines too and are read by recursion. On success size covers the node
// and all its nested holes.
bool read_outline(Reader& rd, SetBuffer& set, SInt64 offset, SInt64* size, int depth) {
  if (depth > kMaxHoleDepth) return rd.fail(kNestedTooDeep);
  SInt32 points = 0;
  SInt16 holes = 0;
  if (!rd.parse_long("points", &points, 3, kMaxPoints) || !rd.parse_short("holes", &holes, 0, 32767)) return false;
  const bool inverted = rd.accept_optional("inverted");
  if (rd.failed() || !rd.expect_end()) return false;
  // With 4 points and 1 hole the node takes (3 + 1 + 8) x 4 = 48 bytes; its points start 16 bytes
  // in and the hole's own node 48 bytes in.
  const SInt64 node = (3 + SInt64(holes) + 2 * SInt64(points)) * 4;
  if (!set.reserve(offset + node)) return rd.fail(kOutOfMemory);
  // This address is good only until the next reserve, so it is used at once and not kept for the
  // points or the hole offsets.
  SInt32* n = set.at(offset);
  n[0] = points;
  n[1] = SInt32(offset + (3 + holes) * 4);
  n[2] = SInt32(UInt32(holes) | (inverted ? 0x80000000u : 0));
  if (!rd.read_block_line("frisket_start_points") || !rd.expect_end()) return false;
  for (SInt32 i = 0; i < points; ++i) {
    Fixed x = 0, y = 0;
    if (!rd.read_block_line("fpnt") || !rd.parse_fixed("x", &x, 0, -1) || !rd.parse_fixed("y", &y, 0, -1) ||
        !rd.expect_end())
      return false;
    SInt32* p = set.at(offset + (3 + holes) * 4 + SInt64(i) * 8);
    p[0] = x;
    p[1] = y;
  }
  if (!rd.read_block_line("frisket_end_points")) return false;
  SInt64 total = node;
  for (SInt16 i = 0; i < holes; ++i) {
    SInt16 k = 0;
    // Passing i as both bounds makes the holes appear in order, numbered from 0; the closing line
    // is checked the same way.
    if (!rd.read_block_line("frisket_hole") || !rd.parse_short(nullptr, &k, i, i) || !rd.expect_end()) return false;
    if (!rd.read_block_line("frisket")) return false;
    // Each hole goes behind the node and the holes already read, nested ones included, which is
    // why total grows by the whole size the recursive call returns.
    const SInt64 hole_at = offset + total;
    set.at(offset)[3 + i] = SInt32(hole_at);
    SInt64 hole_size = 0;
    if (!read_outline(rd, set, hole_at, &hole_size, depth + 1)) return false;
    total += hole_size;
    if (!rd.read_block_line("frisket_end_hole") || !rd.parse_short(nullptr, &k, i, i) || !rd.expect_end())
      return false;
  }
  if (!rd.read_block_line("end_frisket") || !rd.expect_end()) return false;
  *size = total;
  return true;
}

// Allocates the handle but leaves disposal to the caller, on failure as well. The size is set only
// once all outlines are in.
bool read_set(Reader& rd, SetBuffer& set, SInt16 count) {
  set.h = NewHandle(kSetBufferStart);
  if (!set.h) return rd.fail(kOutOfMemory);
  // The header is a tag, the count and one offset per outline, so with 2 outlines it takes 16
  // bytes and the first outline starts at 16.
  const SInt64 header = (SInt64(count) + 2) * 4;
  if (!set.reserve(header)) return rd.fail(kOutOfMemory);
  set.at(0)[0] = SInt32(FOURCC("QVKT"));
  set.at(0)[1] = count;
  SInt64 offset = header;
  for (SInt16 i = 0; i < count; ++i) {
    if (!rd.read_block_line("frisket")) return false;
    set.at(0)[2 + i] = SInt32(offset);
    SInt64 size = 0;
    if (!read_outline(rd, set, offset, &size, 0)) return false;
    offset += size;
    // The 64 bytes kept free leave room for the 20 that the record adds around the set, so the
    // total length still fits in 32 bits.
    if (offset > 0x7FFFFFFF - 64) return rd.fail(kAboveMaximum);
  }
  set.size = offset;
  return rd.read_block_line("frisket_selection_end") && rd.expect_end();
}

}  // namespace

// The whole set is read before the first item is appended, because the record's length comes first
// and a fault in a later line must not leave half a record.
bool read_frisket_selection(Reader& rd) {
  static const char* const names[4] = {"top", "left", "bottom", "right"};
  SInt16 r[4];
  for (int k = 0; k < 4; ++k)
    if (!rd.parse_short(names[k], &r[k], -kCoord, kCoord)) return false;
  SInt16 count = 0;
  Fixed feather = 0;
  if (!rd.parse_short("count", &count, 0, 32767) || !rd.parse_fixed("feather", &feather, 0, 1000) || !rd.expect_end())
    return false;
  SetBuffer set;
  const bool ok = read_set(rd, set, count);
  if (ok) {
    SessionRecordHeader h{UInt8(op_frisket_selection), 0, 0};
    const SInt64 s = set.size;
    // A short record adds 16 bytes: header 4, rectangle 8 and feather 4. A set of 32748 bytes
    // gives 32764 and stays short; one of 32752 gives 32768 and takes the long form, whose extra
    // 32-bit length makes the addition 20.
    if (s + 16 > kShortRecordLimit) {
      h.length = kLongRecordLength;
      append_session_item(&h, 4, kItemHeader);
      const SInt32 total = SInt32(s + 20);
      append_session_item(&total, 4, kItemLongs);
    } else {
      h.length = UInt16(s + 16);
      append_session_item(&h, 4, kItemHeader);
    }
    append_session_item(r, 8, kItemShorts);
    append_session_item(&feather, 4, kItemLongs);
    // Locked because the calls below are given addresses inside the block, which must not move
    // meanwhile.
    HLock(set.h);
    // The piece size is a multiple of 4, so no 32-bit value is split between two pieces.
    for (SInt64 at = 0; at < s; at += kSetPiece)
      append_session_item(*set.h + at, SInt32(std::min<SInt64>(kSetPiece, s - at)), kItemLongs);
  }
  // Reached on success and failure alike; the handle is null only when the allocation itself
  // failed.
  if (set.h) DisposeHandle(set.h);
  return ok;
}

bool read_distort(Reader& rd) {
  static const char* const names[4] = {"top", "left", "bottom", "right"};
  static const char* const quad1[8] = {"p0X", "p0Y", "p1X", "p1Y", "p2X", "p2Y", "p3X", "p3Y"};
  static const char* const quad2[8] = {"p01X", "p01Y", "p12X", "p12Y", "p23X", "p23Y", "p30X", "p30Y"};
  Rect r{};
  SInt16* rv[4] = {&r.top, &r.left, &r.bottom, &r.right};
  for (int k = 0; k < 4; ++k)
    if (!rd.parse_short(names[k], rv[k], -kCoord, kCoord)) return false;
  const bool oversampled = rd.accept_optional("oversampled");
  if (rd.failed() || !rd.expect_end()) return false;
  // The first block line fills values 0 to 7 and the second 8 to 15, in the order of the name
  // tables.
  SessionDistortBlock block{};
  for (int line = 0; line < 2; ++line) {
    if (!rd.read_block_line(line == 0 ? "quad1" : "quad2")) return false;
    for (int k = 0; k < 8; ++k)
      if (!rd.parse_double(line == 0 ? quad1[k] : quad2[k], &block.values[line * 8 + k], 0, -1)) return false;
    if (!rd.expect_end()) return false;
  }
  // The record's order differs from the script's: the rectangle and the flag come first in the
  // text but follow the sixteen values here.
  SessionRecordBuilder(op_distort).distort(block).rect(r).s16(oversampled ? 1 : 0).append();
  return true;
}

// Lights are added to the builder as they are read, but the record is appended only after the
// closing line, so a fault in any light leaves no record.
bool read_lighting(Reader& rd) {
  static const char* const ambient[3] = {"red", "green", "blue"};
  double exposure = 0, amb[3] = {};
  SInt16 lights = 0;
  if (!rd.parse_double("exposure", &exposure, 0, 2) || !rd.expect_keyword("ambient")) return false;
  for (int k = 0; k < 3; ++k)
    if (!rd.parse_double(ambient[k], &amb[k], 0, 1)) return false;
  if (!rd.parse_short("lights", &lights, 0, 1000) || !rd.expect_end()) return false;
  SessionRecordBuilder b(op_apply_lighting);
  b.f32(float(exposure)).f32(float(amb[0])).f32(float(amb[1])).f32(float(amb[2])).s16(lights);
  static const char* const names[8] = {"x", "y", "dist", "vx", "vy", "vz", "spread", "brightness"};
  // The two tables run parallel to names; a pair of 0 and -1 leaves that value without a range
  // check.
  static const double lo[8] = {0, 0, 0.0999, 0, 0, 0, 0.000999, 0};
  static const double hi[8] = {-1, -1, 10, -1, -1, -1, 3.1425926535897934, 2};
  for (SInt16 i = 0; i < lights; ++i) {
    if (!rd.read_block_line("light")) return false;
    for (int k = 0; k < 8; ++k) {
      double v = 0;
      if (!rd.parse_double(names[k], &v, lo[k], hi[k])) return false;
      b.f32(float(v));
    }
    if (!rd.expect_keyword("color")) return false;
    UInt32 colour = 0;
    for (int k = 0; k < 3; ++k) {
      SInt16 c = 0;
      if (!rd.parse_short(ambient[k], &c, 0, 255)) return false;
      colour = (colour << 8) | UInt32(c);
    }
    if (!rd.expect_end()) return false;
    b.color(colour);
  }
  if (!rd.read_block_line("end_lighting") || !rd.expect_end()) return false;
  b.append();
  return true;
}

// size counts data bytes, which may be spread over any number of hex_data lines. With size 0 no
// such line is read, and the record ends after the two names.
bool read_plugin_filter(Reader& rd) {
  Str255 plugin, filter;
  SInt16 size = 0;
  if (!rd.parse_quoted(plugin) || !rd.parse_quoted(filter) || !rd.parse_short("size", &size, 0, 30000) ||
      !rd.expect_end())
    return false;
  std::vector<UInt8> data;
  data.reserve(size_t(size));
  while (SInt32(data.size()) < size) {
    if (!rd.read_block_line("hex_data")) return false;
    while (SInt32(data.size()) < size && !rd.at_end()) {
      UInt8 byte = 0;
      // The scanner takes any letter as a digit; data bytes are hexadecimal.
      if (!std::isxdigit(UInt8(rd.cur[0])) || !std::isxdigit(UInt8(rd.cur[1])) || !scan_hex_byte(&rd.cur, &byte))
        return rd.fail(kBadHexByte);
      data.push_back(byte);
    }
    // Once the last byte is in, more text on that line is a fault: for size 20 at 16 bytes a line,
    // the second line must stop after 4.
    if (SInt32(data.size()) == size && !rd.expect_end()) return false;
  }
  SessionRecordBuilder b(op_plugin_filter);
  b.s16(size).pstring(plugin).pstring(filter);
  if (size > 0) b.raw(data.data(), size);
  b.append();
  return true;
}

}  // namespace script_reading
