/*
 * Turns a stored session back into script text, reading its records in order and printing the
 * matching script lines. export_session_script runs the loop: it opens the stream, reads a header
 * and hands it to write_record, which picks a special routine or a command table entry for the
 * opcode. These routines pull the payload from the shared session reader, so they must take the
 * bytes in stored order and use up the whole record. Text gathers in a Writer and reaches the
 * caller's string a full line at a time. A false return from write_record ends the export as
 * damaged.
 */
#include "session/script_writer.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "color/equalize.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/session_opcodes.h"
#include "session/script_commands.h"
#include "session/script_numbers.h"
#include "session/session_library.h"
#include "session/session_reader.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/progress.h"

namespace {

// Builds one script line piece by piece and moves it to out at end_line. The string behind out
// belongs to the caller and must outlive the Writer; text still in line when the export stops
// never reaches it.
struct Writer {
  std::string* out;
  std::string line;

  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char buffer[512];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    // vsnprintf returns the length the full text would need, which can exceed the buffer, so the
    // count is capped at the 511 characters really stored. One call therefore adds at most 511
    // bytes, and longer lines have to be put together from several calls.
    if (n > 0) line.append(buffer, size_t(n < int(sizeof buffer) ? n : int(sizeof buffer) - 1));
  }
  void end_line() {
    out->append(line);
    out->append("\r\n");
    line.clear();
  }
};

// Pascal strings keep their length in byte 0 and have no terminator, so the length is passed
// explicitly.
std::string cstr(ConstStringPtr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Holds one decoded field of whatever kind. Integers, fixed values, colours, flags and choices
// land in i, floating values in d, a rectangle in r and text in s; the kind in the ScriptField
// tells write_field which one to look at.
struct FieldValue {
  SInt32 i = 0;
  double d = 0;
  SInt16 r[4] = {};
  Str255 s = {};
};

// Takes one field's payload from the stream, with the byte count and item kind its field kind
// calls for. False means the read did not succeed, and the caller then gives up the record.
bool read_field(const ScriptField& f, FieldValue& v) {
  using K = ScriptFieldKind;
  switch (f.kind) {
    case K::Short:
    case K::Flag16:
    case K::Choice: {
      SInt16 w = 0;
      if (read_session_item(&w, 2, kItemShorts) != kSessionItemRead) return false;
      v.i = w;
      return true;
    }
    case K::Long:
    case K::Fixed: return read_session_item(&v.i, 4, kItemLongs) == kSessionItemRead;
    case K::Float: {
      float x = 0;
      if (read_session_item(&x, 4, kItemFloats) != kSessionItemRead) return false;
      v.d = x;
      return true;
    }
    case K::Extended: return read_session_item(&v.d, 8, kItemReal) == kSessionItemRead;
    case K::Colour: return read_session_item(&v.i, 4, kItemColors) == kSessionItemRead;
    case K::Rect: return read_session_item(v.r, 8, kItemShorts) == kSessionItemRead;
    case K::Text: return read_session_pstring(v.s) == kSessionItemRead;
    case K::Flag8: {
      UInt8 b = 0;
      if (read_session_item(&b, 1, kItemRaw) != kSessionItemRead) return false;
      v.i = b;
      return true;
    }
    case K::Word:
    // Word and Line are pure script text with nothing stored, so they succeed without moving the
    // stream.
    case K::Line: return true;
  }
  return false;
}

// The format comes from the command table and must take a double here; write_field hands int
// formats to add directly.
void value_text(Writer& w, const ScriptField& f, double v) {
  w.add(" ");
  w.add(f.format, v);
}

// Appends one field to the current line. The numeric kinds get their optional keyword in front,
// while the other kinds use the keyword in their own way in the switch below.
void write_field(Writer& w, const ScriptField& f, const FieldValue& v) {
  using K = ScriptFieldKind;
  if (f.keyword && (f.kind == K::Short || f.kind == K::Long || f.kind == K::Fixed || f.kind == K::Float ||
                    f.kind == K::Extended))
    w.add(" %s", f.keyword);
  switch (f.kind) {
    case K::Short:
    case K::Long: w.add(" "); w.add(f.format, int(v.i)); break;
    // Fixed is 16.16, so a stored 0x18000 becomes 98304 / 65536 = 1.5.
    case K::Fixed: value_text(w, f, v.i / 65536.0); break;
    case K::Float:
    case K::Extended: value_text(w, f, v.d); break;
    case K::Colour: {
      char words[64];
      // strtok_r writes terminators into the text it splits, so it works on a copy and leaves the
      // table's keyword intact. strncpy adds no terminator when it fills its limit, hence the
      // explicit zero.
      std::strncpy(words, f.keyword, sizeof words - 1);
      words[sizeof words - 1] = 0;
      int shift = 16;
      char* save = nullptr;
      // The keyword holds one word per colour component, paired with bytes from bit 16 downwards.
      // A value of 0x00FF8000 gives 255 to the first word, 128 to the second and 0 to the third.
      for (char* k = strtok_r(words, " ", &save); k; k = strtok_r(nullptr, " ", &save), shift -= 8)
        w.add(" %s %d", k, int((UInt32(v.i) >> shift) & 0xFF));
      break;
    }
    case K::Rect: w.add(" top %d left %d bottom %d right %d", v.r[0], v.r[1], v.r[2], v.r[3]); break;
    case K::Text: w.add(" \"%s\"", cstr(v.s).c_str()); break;
    case K::Flag8:
    case K::Flag16:
      // A flag shows by its presence: zero writes nothing at all.
      if (v.i) w.add(" %s", f.keyword);
      break;
    case K::Word: w.add(" %s", f.keyword); break;
    case K::Choice: {
      // The keyword carries both alternatives, split at its first space: nonzero writes the part
      // before the space, zero everything after it. A Choice entry must therefore contain a space.
      const char* space = std::strchr(f.keyword, ' ');
      if (v.i) w.add(" %.*s", int(space - f.keyword), f.keyword);
      else w.add(" %s", space + 1);
      break;
    }
    case K::Line:
      // Closes the line so far and starts a new one with the keyword, so one record can spread
      // over several lines.
      w.end_line();
      w.add("%s", f.keyword);
      break;
  }
}

// A paper library's stored name is written as the name scripts know it by.
void map_library_name(StringPtr name) {
  // The string list holds pairs: the stored name at an even index from 40 to 62 and its script
  // name right after it, so a match at 44 is replaced by string 45. Names must match byte for
  // byte, case included; without a match the name stays as stored.
  for (SInt16 i = 40; i <= 62; i += 2) {
    Str255 item;
    GetIndString(item, res::string_list::file_name, i);
    if (item[0] == name[0] && std::memcmp(item + 1, name + 1, name[0]) == 0) {
      GetIndString(name, res::string_list::file_name, SInt16(i + 1));
      return;
    }
  }
}

// Writes a record described by the command table. Slots give the order of the fields in the
// record, table order their order in the script, so everything is read first and printed
// afterwards. A failed read thus leaves no partial line behind.
bool write_fields(Writer& w, const ScriptCommand& c) {
  std::vector<FieldValue> values(c.fields.size());
  for (SInt8 slot = 0; slot < SInt8(c.fields.size()); ++slot)
    for (size_t k = 0; k < c.fields.size(); ++k)
      if (c.fields[k].slot == slot && !read_field(c.fields[k], values[k])) return false;
  // These 256 bytes have no place in the script, but they must be consumed or the record would
  // fail the length check in export_session_script.
  if (c.form == ScriptForm::SeedFill && read_session_item(nullptr, 256, kItemRaw) != kSessionItemRead) return false;
  // Relies on the texture command having its name as the first table field. The mapping must come
  // before the write loop, which prints values[0].
  if (c.opcode == op_texture) map_library_name(values[0].s);
  w.add("%s", c.keyword);
  for (size_t k = 0; k < c.fields.size(); ++k) write_field(w, c.fields[k], values[k]);
  w.end_line();
  return true;
}

// "pnt x %7.2f y %7.2f time %ld", then " prs %4.2f" and " tlt %4.2f brg %4.2f".
void write_point(Writer& w, const SInt32 p[6]) {
  // The six values are x, y, time, pressure, tilt and bearing. Time is a plain integer and the
  // others are 16.16, where 0x10000 stands for 1.0; a pressure of exactly that is left out when
  // tilt and bearing are zero.
  std::string& l = w.line;
  l += "pnt x ";
  append_fixed_2(l, p[0], 7);
  l += " y ";
  append_fixed_2(l, p[1], 7);
  l += " time ";
  append_int(l, p[2]);
  // The long form whenever tilt or bearing is set, so they survive.
  if (p[3] != 0x10000 || p[4] != 0 || p[5] != 0) {
    l += " prs ";
    append_fixed_2(l, p[3], 4);
    // Tilt and bearing are printed as a pair even if just one of them is set.
    if (p[4] != 0 || p[5] != 0) {
      l += " tlt ";
      append_fixed_2(l, p[4], 4);
      l += " brg ";
      append_fixed_2(l, p[5], 4);
    }
  }
  w.end_line();
}

// Adds with wraparound. Signed overflow is undefined in C++, and the deltas come straight from the
// stream, so the sum is formed in unsigned arithmetic.
SInt32 add32(SInt32 a, SInt32 b) { return SInt32(UInt32(a) + UInt32(b)); }

// Expands a run of points into one pnt line per point. The first is stored in full; the later ones
// are changes applied to p, which keeps the running state. Subcode bits 0 and 1 select 4-byte
// deltas for x and y, bits 2 and 3 say that tilt and bearing are stored.
bool write_packed_points(Writer& w, const SessionRecordHeader& h) {
  SInt16 n = 0;
  SInt32 p[6];
  if (read_session_item(&n, 2, kItemShorts) != kSessionItemRead) return false;
  if (read_session_item(p, 24, kItemLongs) != kSessionItemRead) return false;
  write_point(w, p);
  // n counts the first point too, so a count of 1 or less writes that point alone.
  for (SInt16 i = 1; i < n; ++i) {
    for (int axis = 0; axis < 2; ++axis) {
      if (h.subcode & (1 << axis)) {
        SInt32 d = 0;
        if (read_session_item(&d, 4, kItemLongs) != kSessionItemRead) return false;
        p[axis] = add32(p[axis], d);
      } else {
        SInt16 d = 0;
        if (read_session_item(&d, 2, kItemShorts) != kSessionItemRead) return false;
        // A short delta is in 1/256 units, and times 256 it becomes 16.16: -128 turns into -32768,
        // which is -0.5. Multiplying as unsigned keeps negative deltas well defined.
        p[axis] = add32(p[axis], SInt32(UInt32(SInt32(d)) * 256u));
      }
    }
    UInt8 bytes[2];
    if (read_session_item(bytes, 2, kItemRaw) != kSessionItemRead) return false;
    // The time step is an unsigned byte, so a packed point lies 0 to 255 time units after the one
    // before it.
    p[2] = add32(p[2], bytes[0]);
    // Byte 128 becomes 0x8000, or 0.5. 255 would give 0xFF00, just short of 1.0, so it is mapped
    // to exactly 0x10000, the value write_point leaves out.
    p[3] = bytes[1] == 255 ? 0x10000 : SInt32(bytes[1]) * 256;
    for (int k = 0; k < 2; ++k) {
      // With its bit clear, tilt or bearing keeps the value of the previous point and takes no
      // bytes.
      if (!(h.subcode & (4 << k))) continue;
      UInt16 v = 0;
      if (read_session_item(&v, 2, kItemShorts) != kSessionItemRead) return false;
      p[4 + k] = v == 0xFFFF ? 0x10000 : SInt32(v);
    }
    write_point(w, p);
  }
  return true;
}

// The seven stored shorts are in DateTimeRec order, year to day of week. They go through seconds
// because the date and time formatters take seconds.
bool write_time_stamp(Writer& w, const SessionRecordHeader& h) {
  SInt16 v[7];
  if (read_session_item(v, 14, kItemShorts) != kSessionItemRead) return false;
  DateTimeRec d{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
  UInt32 secs = 0;
  Date2Secs(&d, &secs);
  Str255 date, time;
  IUDateString(secs, abbrevDate, date);
  IUTimeString(secs, false, time);
  w.add("%s date %s time %s", h.opcode == op_start_time ? "start_time" : "end_time", cstr(date).c_str(),
        cstr(time).c_str());
  w.end_line();
  return true;
}

// Prints a slider or switch setting. The value is read before the command is looked at, so a
// parameter without a script command still uses up its bytes; it leaves no line and counts as
// success.
bool write_parameter(Writer& w, const SessionRecordHeader& h) {
  const ScriptCommand* c = script_parameter_command(h.opcode, h.subcode);
  if (h.opcode == op_slider_parameter) {
    Fixed v = 0;
    if (read_session_item(&v, 4, kItemLongs) != kSessionItemRead) return false;
    if (!c) return true;
    switch (c->unit) {
      case SliderUnit::Percent: w.add("%s %d percent", c->keyword, int(fixed_to_percent(v))); break;
      case SliderUnit::Degrees: w.add("%s %d degrees", c->keyword, int(fixed_to_degrees(v))); break;
      case SliderUnit::Plain: w.add("%s %10.5f", c->keyword, v / 65536.0); break;
    }
  } else {
    SInt16 v = 0;
    if (read_session_item(&v, 2, kItemShorts) != kSessionItemRead) return false;
    if (!c) return true;
    // A build command has no argument in the script, so the value just read is dropped.
    if (c->form == ScriptForm::Build) w.add("build");
    else if (c->form == ScriptForm::Switch) w.add("%s %s", c->keyword, v ? "checked" : "unchecked");
    else w.add("%s %d", c->keyword, v);
  }
  w.end_line();
  return true;
}

bool ok(SInt16 r) { return r == kSessionItemRead; }

// Writes three lines: the rectangle, then the 16 block values as two quads of eight. The reads all
// come first, so a failure adds no text.
bool write_distort(Writer& w) {
  SessionDistortBlock block{};
  SInt16 r[4], oversampled = 0;
  if (!ok(read_session_item(&block, 0, kItemDistort)) || !ok(read_session_item(r, 8, kItemShorts)) ||
      !ok(read_session_item(&oversampled, 2, kItemShorts)))
    return false;
  w.add("distort top %d left %d bottom %d right %d%s", r[0], r[1], r[2], r[3], oversampled ? " oversampled" : "");
  w.end_line();
  const double* v = block.values;
  w.add("quad1 p0X %8.3f p0Y %8.3f p1X %8.3f p1Y %8.3f p2X %8.3f p2Y %8.3f p3X %8.3f p3Y %8.3f", v[0], v[1], v[2],
        v[3], v[4], v[5], v[6], v[7]);
  w.end_line();
  w.add("quad2 p01X %8.3f p01Y %8.3f p12X %8.3f p12Y %8.3f p23X %8.3f p23Y %8.3f p30X %8.3f p30Y %8.3f", v[8], v[9],
        v[10], v[11], v[12], v[13], v[14], v[15]);
  w.end_line();
  return true;
}

// Writes a heading, one line per light and a closing line. Lights are read and printed in turn, so
// if a later one fails the earlier lines are already in the text.
bool write_lighting(Writer& w) {
  float head[4];
  SInt16 count = 0;
  if (!ok(read_session_item(head, 16, kItemFloats)) || !ok(read_session_item(&count, 2, kItemShorts))) return false;
  w.add("apply_lighting exposure %5.2f ambient red %5.2f green %5.2f blue %5.2f lights %d", head[0], head[1], head[2],
        head[3], count);
  w.end_line();
  for (SInt16 i = 0; i < count; ++i) {
    float l[8];
    UInt32 c = 0;
    if (!ok(read_session_item(l, 32, kItemFloats)) || !ok(read_session_item(&c, 4, kItemColors))) return false;
    w.add("  light x %5.2f y %5.2f dist %5.2f vx %5.2f vy %5.2f vz %5.2f spread %5.2f brightness %5.2f color red %d "
          "green %d blue %d",
          l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
    w.end_line();
  }
  w.add("end_lighting");
  w.end_line();
  return true;
}

// The data size comes first in the record but the data itself last, after the two names. A
// negative size is refused before it can be turned into an allocation size.
bool write_plugin(Writer& w) {
  SInt16 size = 0;
  Str255 plugin, filter;
  if (!ok(read_session_item(&size, 2, kItemShorts)) || !ok(read_session_pstring(plugin)) ||
      !ok(read_session_pstring(filter)) || size < 0)
    return false;
  std::vector<UInt8> data(static_cast<size_t>(size));
  if (size > 0 && !ok(read_session_item(data.data(), size, kItemRaw))) return false;
  w.add("plugin_filter \"%s\" \"%s\" size %d", cstr(plugin).c_str(), cstr(filter).c_str(), size);
  w.end_line();
  for (SInt16 i = 0; i < size; ++i) {
    if (i % 64 == 0) w.add("  hex_data  ");
    w.add("%2.2X", data[size_t(i)]);
    // Breaks the dump after 64 bytes and again after the last one: 130 bytes give lines of 64, 64
    // and 2. A size of 0 gives no hex lines.
    if (i % 64 == 63 || i == size - 1) w.end_line();
  }
  return true;
}

// An outline set, walked from its offset table with every offset checked
// against the set (the checks the outline-set reader makes).
struct SetWalk {
  const std::vector<SInt32>& v;  // the set's 32-bit values
  SInt64 words() const { return SInt64(v.size()); }
  // Checks a node and, recursively, its holes. A node is a point count, the byte offset of its
  // points, a hole count, the hole offsets and then the points at 8 bytes each. Holes must start
  // at or after the end of their parent's points, so offsets lead forward and cannot form a loop.
  // With one hole and 3 points at offset 12, the points start at 28 and end at 52, the floor for
  // the hole.
  bool node_ok(SInt64 offset, int depth, SInt64 floor) const {
    if (depth > 64 || offset < floor || offset % 4 != 0 || offset / 4 + 3 > words()) return false;
    const SInt64 at = offset / 4;
    const SInt64 stored = v[size_t(at)];
    // The top bit of the hole count is the inverted mark, not part of the number.
    const SInt64 holes = v[size_t(at + 2)] & 0x7FFFFFFF;
    const SInt64 points_at = v[size_t(at + 1)];
    if (stored < 1 || holes > words() - at - 3 || points_at != offset + 12 + 4 * holes) return false;
    // A point takes two values, so the room left is halved and compared with the count.
    if (stored > (words() - points_at / 4) / 2) return false;
    const SInt64 points_end = points_at + stored * 8;
    for (SInt64 k = 0; k < holes; ++k)
      if (!node_ok(v[size_t(at + 3 + k)], depth + 1, points_end)) return false;
    return true;
  }
  // Prints a node and nests its holes as complete frisket blocks between frisket_hole and
  // frisket_end_hole. It indexes without checks, so node_ok must have accepted the outline first.
  void write(Writer& w, SInt64 offset) const {
    const SInt64 at = offset / 4;
    const SInt32 stored = v[size_t(at)];
    const SInt32 holes = v[size_t(at + 2)] & 0x7FFFFFFF;
    w.add("frisket points %d holes %d%s", int(stored), int(holes), v[size_t(at + 2)] < 0 ? " inverted" : "");
    w.end_line();
    w.add("frisket_start_points");
    w.end_line();
    const SInt64 p = v[size_t(at + 1)] / 4;
    for (SInt32 i = 0; i < stored; ++i) {
      // "  fpnt x %7.2f y %7.2f"
      w.line += "  fpnt x ";
      append_fixed_2(w.line, v[size_t(p + 2 * i)], 7);
      w.line += " y ";
      append_fixed_2(w.line, v[size_t(p + 2 * i + 1)], 7);
      w.end_line();
    }
    w.add("frisket_end_points");
    w.end_line();
    for (SInt32 j = 0; j < holes; ++j) {
      w.add("frisket_hole %d", int(j));
      w.end_line();
      write(w, v[size_t(at + 3 + j)]);
      w.add("frisket_end_hole %d", int(j));
      w.end_line();
    }
    w.add("end_frisket");
    w.end_line();
  }
};

bool write_frisket(Writer& w, const SessionRecordHeader& h) {
  SInt64 total = h.length;
  // The bytes that are not outline data: 4 of header, 8 of rectangle and 4 of feather. A long
  // record stores its real length in 4 more, making 20. A length of 100 thus leaves a set of 84
  // bytes, or 21 values.
  SInt64 fixed_part = 16;
  if (h.length == kLongRecordLength) {
    SInt32 t = 0;
    if (!ok(read_session_item(&t, 4, kItemLongs))) return false;
    total = t;
    fixed_part = 20;
  }
  const SInt64 set_size = total - fixed_part;
  SInt16 r[4];
  Fixed feather = 0;
  if (!ok(read_session_item(r, 8, kItemShorts)) || !ok(read_session_item(&feather, 4, kItemLongs))) return false;
  // The set needs at least its tag and count, must consist of whole 32-bit values and may take up
  // to 1 GiB.
  if (set_size < 8 || set_size % 4 != 0 || set_size > 0x40000000) return false;
  std::vector<SInt32> v;
  try {
    // The size comes from the record, so a failed allocation is reported as a bad record and does
    // not escape as an exception.
    v.resize(size_t(set_size / 4));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // 32000 is a multiple of 4, so at / 4 is the exact index for the next piece; 70000 bytes arrive
  // as 32000, 32000 and 6000.
  for (SInt64 at = 0; at < set_size; at += 32000) {
    const SInt32 piece = SInt32(std::min<SInt64>(32000, set_size - at));
    if (!ok(read_session_item(&v[size_t(at / 4)], piece, kItemLongs))) return false;
  }
  if (v[0] != SInt32(FOURCC("QVKT"))) return false;
  const SInt64 count = v[1];
  if (count < 0 || count > SInt64(v.size()) - 2) return false;
  SetWalk walk{v};
  // The floor is the first byte after the tag, the count and the offset table. All outlines are
  // checked before the first line is written.
  for (SInt64 i = 0; i < count; ++i)
    if (!walk.node_ok(v[size_t(2 + i)], 0, 8 + 4 * count)) return false;
  w.add("frisket_selection top %d left %d bottom %d right %d count %d feather %7.2f", r[0], r[1], r[2], r[3],
        int(count), feather / 65536.0);
  w.end_line();
  for (SInt64 i = 0; i < count; ++i) walk.write(w, v[size_t(2 + i)]);
  w.add("frisket_selection_end");
  w.end_line();
  return true;
}

// Handles the records that need their own code and sends the rest through the command table, which
// also names the block forms.
bool write_record(Writer& w, const SessionRecordHeader& h) {
  const SInt32 length = h.length;
  switch (h.opcode) {
    case op_slider_parameter:
    case op_switch_parameter: return write_parameter(w, h);
    case op_stroke_point: {
      SInt32 p[6];
      if (read_session_item(p, 24, kItemLongs) != kSessionItemRead) return false;
      write_point(w, p);
      return true;
    }
    case op_packed_stroke_points: return write_packed_points(w, h);
    case op_start_time:
    case op_end_time: return write_time_stamp(w, h);
    case op_wet_paint:
      // The state is in the subcode, so there is no payload to read.
      w.add("wet_paint %s", h.subcode ? "on" : "off");
      w.end_line();
      return true;
    case op_equalize:
      if (length == 12) {
        // A record without the gamma width prints the one the effect holds.
        SInt16 v[4];
        // Length 12 is the 4-byte header plus four shorts. Other lengths of this opcode go on to
        // the command table.
        if (read_session_item(v, 8, kItemShorts) != kSessionItemRead) return false;
        w.add("equalize black_point %d white_point %d gamma %d gamma_width %d%s", v[1], v[2], v[3],
              equalize_levels.track_length, v[0] ? " entire_image" : "");
        w.end_line();
        return true;
      }
      break;
    default: break;
  }
  const ScriptCommand* c = script_command_for_record(h.opcode, h.subcode, length);
  // A record with no script command is skipped and leaves no line; the export goes on.
  if (!c) return skip_session_record(h);
  switch (c->form) {
    case ScriptForm::Frisket: return write_frisket(w, h);
    case ScriptForm::Distort: return write_distort(w);
    case ScriptForm::Lighting: return write_lighting(w);
    case ScriptForm::PluginData: return write_plugin(w);
    default: return write_fields(w, *c);
  }
}

}  // namespace

// Replaces *text with the script. On kDamaged it keeps the lines finished before the bad record,
// so callers must look at the result before using the text.
ScriptExportResult export_session_script(SInt16 id, SessionStreamKind kind, std::string* text) {
  text->clear();
  const SInt32 size = get_session_size(id);
  if (!open_session_stream(id, kind, nullptr) || !session_stream_holds_chunk()) {
    close_session_stream();
    return ScriptExportResult::kNoChunk;
  }
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::exporting_script);
  begin_progress(title);
  show_watch_cursor();
  Writer w{text, {}};
  ScriptExportResult result = ScriptExportResult::kWritten;
  for (;;) {
    SessionRecordHeader h{};
    const SInt16 r = read_session_header(&h);
    // The end of the stream counts as a proper finish only if the reader has not marked the
    // session damaged; otherwise the next test reports it.
    if (r == kSessionStreamEnded && !session_reader.damaged) break;
    if (r != kSessionItemRead) {
      result = ScriptExportResult::kDamaged;
      break;
    }
    if (size > 0) {
      // Scales progress to 0 through 65535: 50 bytes of 200 give 16383. The size > 0 test avoids a
      // division by zero.
      const double f = double(session_reader.bytes_read) * (65535.0 / double(size));
      update_progress(SInt32(f > 65535 ? 65535 : f));
    }
    // The header has already been read, so the record began that many bytes back. Long records are
    // exempt from the comparison because their header length is just a marker.
    const SInt32 start = session_reader.bytes_read - kRecordHeaderSize;
    // A record must take exactly the bytes its length gives.
    if (!write_record(w, h) ||
        (h.length != kLongRecordLength && session_reader.bytes_read - start != SInt32(h.length))) {
      result = ScriptExportResult::kDamaged;
      break;
    }
  }
  close_session_stream();
  end_progress();
  return result;
}
