// Hooks of the brush engine, the colour tools and the paper palette.
#include "resources/resource_ids.h"
#include "session/recording/record_builder.h"
#include "brush/brush_recording.h"
#include "session/recording/session_names.h"
#include "session/recording/session_recorder.h"

namespace {
// String list 3: the default brush library (item 2, portable name item 1),
// the paper libraries (items 41, 43 ... 63 after their portable names).
}  // namespace

void record_variant(ConstStringPtr library, ConstStringPtr brush, ConstStringPtr variant) {
  if (!session_hooks_active()) return;
  Str255 portable;
  portable_library_name(library, res::file_name::brushes_portable, res::file_name::brushes_portable, portable);
  SessionRecordBuilder(op_variant).pstring(portable).pstring(brush).pstring(variant).append();
}

void record_long_parameter(BrushParameterId id, Fixed value) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_slider_parameter, SInt16(id)).fixed(value).append();
}

void record_short_parameter(BrushParameterId id, SInt16 value) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_switch_parameter, SInt16(id)).s16(value).append();
}

void record_delay(SInt16 seconds) { record_short_parameter(BrushParameterId::delay, seconds); }

void record_color(SInt16 which, UInt32 colour) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_color, which ? 1 : 0).color(colour).append();
}

void record_texture(ConstStringPtr library, ConstStringPtr paper) {
  if (!session_hooks_active()) return;
  Str255 portable;
  portable_library_name(library, res::file_name::first_paper_library, res::file_name::last_paper_library, portable);
  SessionRecordBuilder(op_texture).pstring(portable).pstring(paper).append();
}

void record_grain_position(SInt16 oper, SInt16 row, SInt16 column) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_grain_position).s16(oper).s16(row).s16(column).append();
}

void record_stroke_record() { record_plain_command(op_stroke_record); }
void record_stroke_start_playback() { record_plain_command(op_stroke_start_playback); }
void record_stroke_stop_playback() { record_plain_command(op_stroke_stop_playback); }

void record_stroke_playback(Fixed x, Fixed y, Boolean centred) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_stroke_playback).fixed(x).fixed(y).u8(centred ? 1 : 0).append();
}

void record_auto_playback(SInt32 count) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_auto_playback).s32(count).append();
}

void record_auto_clone(SInt32 count) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_auto_clone).s32(count).append();
}
