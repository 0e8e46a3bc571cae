/*
 * Reads a text script line by line and turns its command lines into session records. The main loop
 * looks up the first word of a line and hands the command found to read_command, which picks a
 * parser by the command's form; the table-driven forms go through read_fields. The parsers share
 * one Reader, moving its cursor along the line, and the first error set in it ends the loop. The
 * token classes and the keyword table must be ready before the first line is read. Nothing here
 * takes back records appended before a failing line.
 */
#include "session/script_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fileio/file_streams.h"
#include "platform/base/bigendian.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/osutils/intl.h"
#include "platform/quickdraw/cursors.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_opcodes.h"
#include "session/recording/session_recorder.h"
#include "session/script_commands.h"
#include "session/script_line_reader.h"
#include "shell/framework/messages.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/progress.h"
#include "shell/framework/strings.h"
#include "shell/framework/text_tokenizer.h"

ScriptReadError last_script_error{};

using namespace script_reading;

namespace {

// Holds one parsed field until the whole line has proved good. Which member counts depends on the
// kind: d for Float and Extended, r for Rect, s for Text and i for the other kinds that store a
// value.
struct FieldValue {
  SInt32 i = 0;
  double d = 0;
  SInt16 r[4] = {};
  Str255 s = {};
};

bool parse_field(Reader& rd, const ScriptField& f, FieldValue& v) {
  using K = ScriptFieldKind;
  switch (f.kind) {
    case K::Short: {
      SInt16 s = 0;
      if (!rd.parse_short(f.keyword, &s, f.minimum, f.maximum)) return false;
      v.i = s;
      return true;
    }
    case K::Long: return rd.parse_long(f.keyword, &v.i, f.minimum, f.maximum);
    case K::Fixed: return rd.parse_fixed(f.keyword, &v.i, f.minimum, f.maximum);
    case K::Float:
    case K::Extended: return rd.parse_double(f.keyword, &v.d, f.minimum, f.maximum);
    case K::Colour: {
      char words[64];
      std::strncpy(words, f.keyword, sizeof words - 1);
      words[sizeof words - 1] = 0;
      UInt32 colour = 0;
      char* save = nullptr;
      // The words are taken in line order and each component shifts the earlier ones up a byte, so
      // 255, 128, 0 becomes 0x00FF8000. The copy is needed because strtok_r writes into its text.
      for (char* w = strtok_r(words, " ", &save); w; w = strtok_r(nullptr, " ", &save)) {
        SInt16 c = 0;
        if (!rd.parse_short(w, &c, 0, 255)) return false;
        colour = (colour << 8) | UInt32(c);
      }
      v.i = SInt32(colour);
      return true;
    }
    case K::Rect: {
      static const char* const names[4] = {"top", "left", "bottom", "right"};
      for (int k = 0; k < 4; ++k)
        if (!rd.parse_short(names[k], &v.r[k], f.minimum, f.maximum)) return false;
      return true;
    }
    case K::Text: return rd.parse_quoted(v.s);
    case K::Flag8:
    case K::Flag16:
      v.i = rd.accept_optional(f.keyword) ? 1 : 0;
      return !rd.failed();
    case K::Word: return rd.expect_keyword(f.keyword);
    case K::Choice: {
      char words[64];
      std::strncpy(words, f.keyword, sizeof words - 1);
      words[sizeof words - 1] = 0;
      // The keyword of a Choice must hold a space between its two words, as the split relies on
      // finding one.
      char* second = std::strchr(words, ' ');
      *second++ = 0;
      // When the first word is absent the cursor is put back, so the second word is tried at the
      // same place.
      if (rd.accept_optional(words)) {
        v.i = 1;
        return true;
      }
      if (rd.failed() || !rd.expect_keyword(second)) return false;
      v.i = 0;
      return true;
    }
    case K::Line: return rd.read_block_line(f.keyword);
  }
  return false;
}

// The kind alone fixes how wide the item is in the record, so a change here must be matched in
// parse_field, which fills the member read here.
void put_field(SessionRecordBuilder& b, const ScriptField& f, const FieldValue& v) {
  using K = ScriptFieldKind;
  switch (f.kind) {
    case K::Short:
    case K::Flag16:
    case K::Choice: b.s16(SInt16(v.i)); break;
    case K::Long:
    case K::Fixed: b.s32(v.i); break;
    case K::Float: b.f32(float(v.d)); break;
    case K::Extended: b.real(v.d); break;
    case K::Colour: b.color(UInt32(v.i)); break;
    case K::Rect: b.s16(v.r[0]).s16(v.r[1]).s16(v.r[2]).s16(v.r[3]); break;
    case K::Text: b.pstring(v.s); break;
    case K::Flag8: b.u8(UInt8(v.i)); break;
    case K::Word:
    case K::Line: break;
  }
}

// Works in two passes because the order on the line and the order in the record may differ: first
// every field is parsed in line order, then the values are written in slot order. The record is
// appended only at the end, so a faulty line adds nothing.
bool read_fields(Reader& rd, const ScriptCommand& c) {
  std::vector<FieldValue> values(c.fields.size());
  for (size_t k = 0; k < c.fields.size(); ++k) {
    const ScriptField& f = c.fields[k];
    // A Line field replaces the text in the reader, so anything left over on the current line has
    // to be caught before it is read.
    if (f.kind == ScriptFieldKind::Line && c.end_check && !rd.expect_end()) return false;
    if (!parse_field(rd, f, values[k])) return false;
  }
  if (c.end_check && !rd.expect_end()) return false;
  SessionRecordBuilder b(c.opcode, c.subcode);
  // Slot -1 matches no pass, so such a field is parsed but not stored. A slot must be below the
  // number of fields to be reached at all.
  for (SInt8 slot = 0; slot < SInt8(c.fields.size()); ++slot)
    for (size_t k = 0; k < c.fields.size(); ++k)
      if (c.fields[k].slot == slot) put_field(b, c.fields[k], values[k]);
  if (c.form == ScriptForm::SeedFill) {
    // Hues inside the range get 1; with wraps, those outside it.
    UInt8 table[256] = {};
    // These positions rely on the command listing its low hue, high hue and wrap flag as fields 1,
    // 2 and 3. The values index the table unchecked, so the field ranges must keep them within
    // 0..255.
    const SInt32 lo = values[1].i, hi = values[2].i;
    // With 10 and 20, the plain form marks 10 to 20, and the wrapped form marks 0 to 9 and 20 to
    // 255.
    if (values[3].i) {
      for (SInt32 h = 0; h < 256; ++h) table[h] = (h < lo || h >= hi) ? 1 : 0;
    } else {
      for (SInt32 h = lo; h <= hi; ++h) table[h] = 1;
    }
    b.raw(table, 256);
  }
  b.append();
  return true;
}

bool read_point(Reader& rd) {
  // These are the values a short line leaves in the record: prs is 1.0, tlt and brg are 0.
  Fixed x = 0, y = 0, prs = 0x10000, tlt = 0, brg = 0;
  SInt32 time = 0;
  if (!rd.parse_fixed("x", &x, 0, -1) || !rd.parse_fixed("y", &y, 0, -1) || !rd.parse_long("time", &time, 0, -1))
    return false;
  // prs may stand alone after the time, but once tlt is given brg must follow it and end the line.
  if (!rd.at_end()) {
    if (!rd.parse_fixed("prs", &prs, 0, 1)) return false;
    if (!rd.at_end()) {
      if (!rd.parse_fixed("tlt", &tlt, 0, 1) || !rd.parse_fixed("brg", &brg, 0, 1) || !rd.expect_end()) return false;
    }
  }
  // Each point is its own record: the packed form rounds positions to 1/256.
  // Built in place, as the builder would, for the thousands of lines a stroke has.
  UInt8 record[28] = {UInt8(op_stroke_point), 0, 0, 28};
  const SInt32 values[6] = {x, y, time, prs, tlt, brg};
  // Four header bytes and six 32-bit values make the 28 bytes stated in the header's length.
  for (int k = 0; k < 6; ++k) put_be32(record + 4 + 4 * k, UInt32(values[k]));
  append_session_bytes(record, sizeof record);
  return true;
}

// Both conversions fill the same date record, so the date must come before the time and neither
// may clear it. The day of the week is not read as a field of its own; it is taken from that
// record.
bool read_time_stamp(Reader& rd, SInt16 opcode) {
  if (!rd.expect_keyword("date")) return false;
  LongDateRec ld{};
  DateCacheRecord cache{};
  InitDateCache(&cache);
  // The conversions take a length rather than a zero-ended string, so the text is measured up to
  // the line end and the cursor is then moved on by the count they used.
  const auto rest = [&rd] {
    const char* e = rd.cur;
    while (*e && *e != '\r') ++e;
    return SInt32(e - rd.cur);
  };
  const SInt16 bad = SInt16(0x8000 | 0x0800 | 0x0400);
  SInt32 used = 0;
  if (String2Date(rd.cur, rest(), &cache, &used, &ld) & bad) return rd.fail(kBadDate);
  rd.cur += used;
  if (!rd.expect_keyword("time")) return false;
  used = 0;
  if (String2Time(rd.cur, rest(), &cache, &used, &ld) & bad) return rd.fail(kBadTime);
  rd.cur += used;
  if (!rd.expect_end()) return false;
  SessionRecordBuilder(opcode)
      .s16(ld.ld.year).s16(ld.ld.month).s16(ld.ld.day).s16(ld.ld.hour).s16(ld.ld.minute).s16(ld.ld.second)
      .s16(ld.ld.dayOfWeek).append();
  return true;
}

bool read_slider(Reader& rd, const ScriptCommand& c) {
  Fixed value = 0;
  if (c.unit == SliderUnit::Plain) {
    if (!rd.parse_fixed(nullptr, &value, 0, -1)) return false;
  } else {
    SInt32 v = 0;
    if (!rd.parse_long(nullptr, &v, 0, -1)) return false;
    if (c.unit == SliderUnit::Percent) {
      if (v < 0) return rd.fail(kNegativePercent);
      // This conversion serves only as a range check: 3276800 percent would be 32768.0, which
      // 16.16 cannot hold. The stored value comes from percent_to_fixed on the next line.
      if (!real_to_fixed(double(v) / 100.0, &value)) return rd.fail(kAboveMaximum);
      value = percent_to_fixed(v);
      if (!rd.expect_keyword("percent")) return false;
    } else {
      // The whole part of a 16.16 value is a signed 16-bit number, which sets these limits for
      // degrees.
      if (v < -32768) return rd.fail(kBelowMinimum);
      if (v > 32767) return rd.fail(kAboveMaximum);
      value = degrees_to_fixed(v);
      if (!rd.expect_keyword("degrees")) return false;
    }
  }
  if (!rd.expect_end()) return false;
  SessionRecordBuilder(op_slider_parameter, c.subcode).fixed(value).append();
  return true;
}

// The three forms make the same record and differ only in where the value comes from. Build reads
// nothing, so its value stays 0.
bool read_switch(Reader& rd, const ScriptCommand& c) {
  SInt16 value = 0;
  if (c.form == ScriptForm::Switch) {
    char word[32] = {};
    if (rd.at_end() || !rd.word_next()) return rd.fail(kBadSwitch);
    rd.take_word(word, sizeof word);
    if (std::strcmp(word, "checked") == 0) value = 1;
    else if (std::strcmp(word, "unchecked") != 0) return rd.fail(kBadSwitch);
  } else if (c.form == ScriptForm::Number) {
    rd.skip();
    if (!scan_short(&rd.cur, &value)) return rd.fail(kNotNumber);
  }
  if (c.end_check && !rd.expect_end()) return false;
  SessionRecordBuilder(op_switch_parameter, c.subcode).s16(value).append();
  return true;
}

bool read_command(Reader& rd, const ScriptCommand& c) {
  switch (c.form) {
    case ScriptForm::Fields:
    case ScriptForm::SeedFill: return read_fields(rd, c);
    case ScriptForm::StrokePoint: return read_point(rd);
    case ScriptForm::TimeStamp: return read_time_stamp(rd, c.opcode);
    case ScriptForm::WetPaint: {
      const bool on = rd.accept_optional("on");
      const bool off = !rd.failed() && rd.accept_optional("off");
      if (rd.failed() || !rd.expect_end()) return false;
      // A bare command counts as on: only `off` without `on` before it records 0.
      record_command_with_subcode(op_wet_paint, off && !on ? 0 : 1);
      return true;
    }
    case ScriptForm::Slider: return read_slider(rd, c);
    case ScriptForm::Switch:
    case ScriptForm::Number:
    case ScriptForm::Build: return read_switch(rd, c);
    case ScriptForm::Frisket: return read_frisket_selection(rd);
    case ScriptForm::Distort: return read_distort(rd);
    case ScriptForm::Lighting: return read_lighting(rd);
    case ScriptForm::PluginData: return read_plugin_filter(rd);
  }
  return false;
}

void report(const Reader& rd) {
  Str255 text, number;
  GetIndString(text, res::string_list::script_error, rd.error);
  NumToString(rd.line_number, number);
  ParamText(text, number, last_script_error.expected, last_script_error.found);
  stop_alert(res::alert::script_error);
}

}  // namespace

// Failing to get the buffer or to open the file returns false with the error code still 0 and
// shows no alert. Past that point all ways out of the loop meet at the same clean-up, so a new
// exit inside it must use break, not return.
Boolean read_session_script(ConstStringPtr file_name, SInt16 volume) {
  // Cleared first so that the alert cannot show the expected and found words of an earlier import.
  last_script_error = ScriptReadError{};
  if (!acquire_io_buffer(kIoBufferBytes)) return false;
  SInt16 ref = 0;
  if (FSOpen(file_name, volume, &ref) != noErr) {
    release_io_buffer();
    return false;
  }
  Reader rd;
  stream_bind_file(rd.stream, ref, volume);
  const SInt32 length = stream_open_read(rd.stream, 0, 1, 0);
  init_token_classes();
  load_command_keywords();
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::importing_script);
  begin_progress(title);
  show_watch_cursor();
  bool complete = false;
  while (!rd.failed()) {
    const SInt16 r = rd.read_line();
    if (r == 2) {
      complete = true;
      break;
    }
    if (r == -1) {
      rd.fail(kLineTooLong);
      break;
    }
    if (rd.stream->sticky_error != noErr && rd.stream->sticky_error != eofErr) {
      rd.fail(kBlockEnded);
      break;
    }
    if (length > 0) {
      // Progress runs from 0 to 65535 over the file: at byte 500 of 1000 it is 32767. An unknown
      // or zero length skips it, which also avoids dividing by zero.
      const double f = double(stream_tell(rd.stream)) * (65535.0 / double(length));
      update_progress(SInt32(f > 65535 ? 65535 : f));
    }
    if (!rd.at_end()) {
      if (!rd.word_next()) {
        rd.fail(kNoWord);
        break;
      }
      char word[256];
      rd.take_word(word, sizeof word);
      SInt16 code = 0;
      if (!lookup_command_keyword(word, &code)) {
        rd.fail(kUnknownCommand);
        break;
      }
      // The result is not needed here, since a failure is held in rd.error and ends the loop. A
      // block command reads its further lines inside this call, so the next read_line starts after
      // the block.
      if (const ScriptCommand* c = script_command_by_code(code)) read_command(rd, *c);
    }
    // A last line without its end was read like any other.
    if (r == 1 && !rd.failed()) {
      complete = true;
      break;
    }
  }
  end_progress();
  FSClose(ref);
  release_io_buffer();
  free_command_keywords();
  if (complete) return true;
  last_script_error.code = rd.error;
  last_script_error.line = rd.line_number;
  if (rd.error > 0) report(rd);
  return false;
}
