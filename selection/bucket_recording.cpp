// Hooks of the paint bucket and the colour-range selection.
#include "selection/selection_recording.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_recorder.h"

// Like the other hooks here, does nothing unless session hooks are active; otherwise it appends
// one record whose fields follow the argument order.
void record_paint_bucket_options(SInt16 what, SInt16 with, SInt16 direction) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_paint_bucket_options).s16(what).s16(with).s16(direction).append();
}

void record_paint_bucket_click(SInt16 x, SInt16 y) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_paint_bucket_click).s16(x).s16(y).append();
}

void record_paint_bucket_limit_rect(const Rect& limit) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_paint_bucket_limit_rect).rect(limit).append();
}

// The paint bucket passes the ranges as minimum and maximum of hue, then saturation, then value.
// The wrap flag is stored as exactly 0 or 1, ahead of the 256 hue bytes.
void record_seed_fill_data(const SInt16 ranges[6], Boolean hue_wraps, const UInt8 sampled_hues[256]) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder b(op_seed_fill_data);
  for (int i = 0; i < 6; ++i) b.s16(ranges[i]);
  b.u8(hue_wraps ? 1 : 0).raw(sampled_hues, 256).append();
}
