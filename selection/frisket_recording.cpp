// Hooks of the frisket commands: the selected outlines, the palette's modes
// and the mask generated from the picture.
#include <algorithm>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "selection/mask_render.h"
#include "selection/model/outline_set.h"
#include "selection/selection_recording.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_recorder.h"

namespace {
constexpr SInt32 kShortFrisketLimit = 32767;
constexpr SInt32 kSetStep = 32000;
}  // namespace

// Runs after the outlines are rasterised, because the rectangle it stores is the one that step
// left in mask_changed_rect. Nothing is recorded without active hooks and a current picture.
void record_frisket_selection() {
  if (!session_hooks_active() || !current_picture) return;
  PictureRecord* pic = current_picture;
  Handle set = build_outline_set(&pic->outlines, true);
  if (!set) {
    // Playback would lose this selection: say so rather than record less.
    vx_log("session", "frisket selection not recorded: no memory for its outline set");
    show_session_message(res::message::out_of_memory);
    return;
  }
  SInt32 setSize = SInt32(GetHandleSize(set));
  const Rect& r = mask_changed_rect;
  UInt8 head[24];
  SInt32 n = 0;
  head[n++] = UInt8(op_frisket_selection);
  head[n++] = 0;
  // The length counts the whole record: 2 opcode, 2 length, 8 rectangle and 4 radius bytes make
  // 16, and the long form's extra four-byte length makes 20. A 100-byte set gives 116 in one word;
  // a 40,000-byte set gives the marker and then 40,020.
  if (16 + setSize > kShortFrisketLimit) {
    put_be16(head + n, kLongRecordLength);
    put_be32(head + n + 2, UInt32(20 + setSize));
    n += 6;
  } else {
    put_be16(head + n, UInt16(16 + setSize));
    n += 2;
  }
  for (SInt16 v : {r.top, r.left, r.bottom, r.right}) {
    put_be16(head + n, UInt16(v));
    n += 2;
  }
  // An unfeathered picture stores radius 0, so the field keeps its place in the record.
  put_be32(head + n, UInt32(pic->is_feathered ? pic->feather_radius_fixed : 0));
  n += 4;
  append_session_bytes(head, n);
  // Locked because *set is read again for each piece, and the block must stay put during the
  // appends.
  HLock(set);
  // A 70,000-byte set goes out as 32,000, 32,000 and 6,000 bytes; the loop ends early once the
  // chunk is no longer open.
  for (SInt32 at = 0; at < setSize && session_chunk_open(); at += kSetStep)
    append_session_item(*set + at, std::min(kSetStep, setSize - at), kItemLongs);
  DisposeHandle(set);
}

void record_clear_friskets() { record_plain_command(op_clear_friskets); }

void record_frisket_draw_mode(SInt16 mode) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_frisket_draw_mode).s16(mode).append();
}

void record_frisket_display_mode(SInt16 mode) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_frisket_display_mode).s16(mode).append();
}

void record_generate_mask(SInt16 source, SInt16 inverted) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_generate_mask).s16(source).s16(inverted).append();
}
