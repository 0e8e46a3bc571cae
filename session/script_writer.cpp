#include "session/script_writer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/pending.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/session_opcodes.h"
#include "session/script_commands.h"
#include "session/session_library.h"
#include "session/session_reader.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/progress.h"

namespace {

struct Writer {
  std::string* out;
  std::string line;

  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char buffer[512];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    if (n > 0) line.append(buffer, size_t(n < int(sizeof buffer) ? n : int(sizeof buffer) - 1));
  }
  void end_line() {
    out->append(line);
    out->append("\r\n");
    line.clear();
  }
};

std::string cstr(ConstStringPtr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

struct FieldValue {
  SInt32 i = 0;
  double d = 0;
  SInt16 r[4] = {};
  Str255 s = {};
};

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
    case K::Line: return true;
  }
  return false;
}

void value_text(Writer& w, const ScriptField& f, double v) {
  w.add(" ");
  w.add(f.format, v);
}

void write_field(Writer& w, const ScriptField& f, const FieldValue& v) {
  using K = ScriptFieldKind;
  if (f.keyword && (f.kind == K::Short || f.kind == K::Long || f.kind == K::Fixed || f.kind == K::Float ||
                    f.kind == K::Extended))
    w.add(" %s", f.keyword);
  switch (f.kind) {
    case K::Short:
    case K::Long: w.add(" "); w.add(f.format, int(v.i)); break;
    case K::Fixed: value_text(w, f, v.i / 65536.0); break;
    case K::Float:
    case K::Extended: value_text(w, f, v.d); break;
    case K::Colour: {
      char words[64];
      std::strncpy(words, f.keyword, sizeof words - 1);
      words[sizeof words - 1] = 0;
      int shift = 16;
      char* save = nullptr;
      for (char* k = strtok_r(words, " ", &save); k; k = strtok_r(nullptr, " ", &save), shift -= 8)
        w.add(" %s %d", k, int((UInt32(v.i) >> shift) & 0xFF));
      break;
    }
    case K::Rect: w.add(" top %d left %d bottom %d right %d", v.r[0], v.r[1], v.r[2], v.r[3]); break;
    case K::Text: w.add(" \"%s\"", cstr(v.s).c_str()); break;
    case K::Flag8:
    case K::Flag16:
      if (v.i) w.add(" %s", f.keyword);
      break;
    case K::Word: w.add(" %s", f.keyword); break;
    case K::Choice: {
      const char* space = std::strchr(f.keyword, ' ');
      if (v.i) w.add(" %.*s", int(space - f.keyword), f.keyword);
      else w.add(" %s", space + 1);
      break;
    }
    case K::Line:
      w.end_line();
      w.add("%s", f.keyword);
      break;
  }
}

// A paper library's stored name is written as the name scripts know it by.
void map_library_name(StringPtr name) {
  for (SInt16 i = 40; i <= 62; i += 2) {
    Str255 item;
    GetIndString(item, res::string_list::file_name, i);
    if (item[0] == name[0] && std::memcmp(item + 1, name + 1, name[0]) == 0) {
      GetIndString(name, res::string_list::file_name, SInt16(i + 1));
      return;
    }
  }
}

bool write_fields(Writer& w, const ScriptCommand& c) {
  std::vector<FieldValue> values(c.fields.size());
  for (SInt8 slot = 0; slot < SInt8(c.fields.size()); ++slot)
    for (size_t k = 0; k < c.fields.size(); ++k)
      if (c.fields[k].slot == slot && !read_field(c.fields[k], values[k])) return false;
  if (c.form == ScriptForm::SeedFill && read_session_item(nullptr, 256, kItemRaw) != kSessionItemRead) return false;
  if (c.opcode == op_texture) map_library_name(values[0].s);
  w.add("%s", c.keyword);
  for (size_t k = 0; k < c.fields.size(); ++k) write_field(w, c.fields[k], values[k]);
  w.end_line();
  return true;
}

void write_point(Writer& w, const SInt32 p[6]) {
  w.add("pnt x %7.2f y %7.2f time %ld", p[0] / 65536.0, p[1] / 65536.0, long(p[2]));
  // The long form whenever tilt or bearing is set, so they survive.
  if (p[3] == 0x10000 && p[4] == 0 && p[5] == 0) {
  } else if (p[4] != 0 || p[5] != 0) {
    w.add(" prs %4.2f tlt %4.2f brg %4.2f", p[3] / 65536.0, p[4] / 65536.0, p[5] / 65536.0);
  } else {
    w.add(" prs %4.2f", p[3] / 65536.0);
  }
  w.end_line();
}

SInt32 add32(SInt32 a, SInt32 b) { return SInt32(UInt32(a) + UInt32(b)); }

bool write_packed_points(Writer& w, const SessionRecordHeader& h) {
  SInt16 n = 0;
  SInt32 p[6];
  if (read_session_item(&n, 2, kItemShorts) != kSessionItemRead) return false;
  if (read_session_item(p, 24, kItemLongs) != kSessionItemRead) return false;
  write_point(w, p);
  for (SInt16 i = 1; i < n; ++i) {
    for (int axis = 0; axis < 2; ++axis) {
      if (h.subcode & (1 << axis)) {
        SInt32 d = 0;
        if (read_session_item(&d, 4, kItemLongs) != kSessionItemRead) return false;
        p[axis] = add32(p[axis], d);
      } else {
        SInt16 d = 0;
        if (read_session_item(&d, 2, kItemShorts) != kSessionItemRead) return false;
        p[axis] = add32(p[axis], SInt32(UInt32(SInt32(d)) * 256u));
      }
    }
    UInt8 bytes[2];
    if (read_session_item(bytes, 2, kItemRaw) != kSessionItemRead) return false;
    p[2] = add32(p[2], bytes[0]);
    p[3] = bytes[1] == 255 ? 0x10000 : SInt32(bytes[1]) * 256;
    for (int k = 0; k < 2; ++k) {
      if (!(h.subcode & (4 << k))) continue;
      UInt16 v = 0;
      if (read_session_item(&v, 2, kItemShorts) != kSessionItemRead) return false;
      p[4 + k] = v == 0xFFFF ? 0x10000 : SInt32(v);
    }
    write_point(w, p);
  }
  return true;
}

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
    if (c->form == ScriptForm::Build) w.add("build");
    else if (c->form == ScriptForm::Switch) w.add("%s %s", c->keyword, v ? "checked" : "unchecked");
    else w.add("%s %d", c->keyword, v);
  }
  w.end_line();
  return true;
}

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
      w.add("wet_paint %s", h.subcode ? "on" : "off");
      w.end_line();
      return true;
    case op_equalize:
      if (length < 14) {
        VX_PENDING("a short equalize record takes the effect's current gamma width");
        return skip_session_record(h);
      }
      break;
    default: break;
  }
  const ScriptCommand* c = script_command_for_record(h.opcode, h.subcode, length);
  if (!c) return skip_session_record(h);
  if (c->form != ScriptForm::Fields && c->form != ScriptForm::SeedFill) {
    VX_PENDING("exporting outline sets, distortions, lighting and plug-in data as script lines");
    return skip_session_record(h);
  }
  return write_fields(w, *c);
}

}  // namespace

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
    if (r == kSessionStreamEnded && !session_reader.damaged) break;
    if (r != kSessionItemRead) {
      result = ScriptExportResult::kDamaged;
      break;
    }
    if (size > 0) {
      const double f = double(session_reader.bytes_read) * (65535.0 / double(size));
      update_progress(SInt32(f > 65535 ? 65535 : f));
    }
    if (!write_record(w, h)) {
      result = ScriptExportResult::kDamaged;
      break;
    }
  }
  close_session_stream();
  end_progress();
  return result;
}
