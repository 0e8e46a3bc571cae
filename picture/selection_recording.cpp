// Hooks of the selection, frisket and transform commands.
#include <algorithm>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "selection/model/outline_set.h"
#include "session/recording/record_builder.h"
#include "picture/picture_recording.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_recorder.h"


// The rectangle stored is whatever selection_rect holds at the call, so callers set it first;
// end_selection_drag works out its final rectangle before calling here.
void record_rectangle_selection() {
  if (!session_hooks_active() || !current_picture) return;
  SessionRecordBuilder(op_rectangle_selection).rect(current_picture->selection_rect).append();
}



void record_deselect() { record_plain_command(op_deselect); }



// A picture is required because its selection rectangle goes into the record beside the mapping.
// The mapping must hold kDistortValues doubles, since that many are copied.
void record_distort(const double mapping[kDistortValues], SInt16 oversampled) {
  if (!session_hooks_active() || !current_picture) return;
  SessionDistortBlock block = {};
  std::copy(mapping, mapping + kDistortValues, block.values);
  SessionRecordBuilder(op_distort).distort(block).rect(current_picture->selection_rect).s16(oversampled).append();
}

// Only the argument is recorded, so unlike the rectangle and distort hooks this one does not need
// a current picture.
void record_rotate(float angle) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_rotate).f32(angle).append();
}

void record_scale_selection(float x, float y) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_scale_selection).f32(x).f32(y).append();
}

