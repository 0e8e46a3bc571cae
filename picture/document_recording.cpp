// Hooks of the session bookkeeping and of the document commands.
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/osutils/osutils.h"
#include "session/recording/record_builder.h"
#include "picture/picture_recording.h"
#include "session/recording/session_recorder.h"




void record_new_picture(SInt16 width, SInt16 height, double resolution, SInt16 width_unit, SInt16 height_unit,
                        SInt16 resolution_unit, UInt32 paper_colour) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_new)
      .s16(width).s16(height).real(resolution).s16(width_unit).s16(height_unit).s16(resolution_unit)
      .color(paper_colour).append();
}

void record_undo() { record_plain_command(op_undo); }

void record_cut() { record_plain_command(op_cut); }

void record_copy() { record_plain_command(op_copy); }

void record_paste() { record_plain_command(op_paste); }

void record_paste_into_new_picture() { record_plain_command(op_paste_into_new_picture); }

void record_clear() { record_plain_command(op_clear); }

void record_fill() { record_plain_command(op_fill); }

void record_delete() { record_plain_command(op_delete); }

void record_close() { record_plain_command(op_close); }

void record_clone() { record_plain_command(op_clone); }

void record_dry() { record_plain_command(op_dry); }

void record_open(ConstStringPtr name) { record_string_command(op_open, name); }

void record_clone_open(ConstStringPtr name) { record_string_command(op_clone_open, name); }

void record_change_file(ConstStringPtr title) { record_string_command(op_change_file, title); }

void record_set_clone_source(ConstStringPtr title) { record_string_command(op_set_clone_source, title); }

void record_new_tool(SInt16 tool) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_new_tool).s16(tool).append();
}

void record_wet_paint() {
  if (!session_hooks_active() || !current_picture) return;
  record_command_with_subcode(op_wet_paint, current_picture->wet_layer_on ? 1 : 0);
}

void record_annotation(Point source, Point destination) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_annotation).s16(source.h).s16(source.v).s16(destination.h).s16(destination.v).append();
}

void record_grid_paper(const GridPaperValues& g) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_grid_paper)
      .f32(g.offset_x).f32(g.offset_y).f32(g.spacing_x).f32(g.spacing_y).f32(g.thickness)
      .color(g.colour).color(g.background_colour)
      .s16(g.kind).s16(g.x_unit).s16(g.y_unit).s16(g.thickness_unit)
      .u8(g.transparent ? 1 : 0).append();
}
