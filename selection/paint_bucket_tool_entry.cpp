// The paint bucket's entry: its click and drags are the bucket's, Command
// alone is the dropper's.
#include "platform/quickdraw/cursors.h"
#include "selection/paint_bucket.h"
#include "selection/tool_entries.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/program_env.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"

namespace {

bool bucket_tool_mouse_down(const EventRecord*, const EventRecord* at, PictureRecord*) {
  return bucket_mouse_down(at);
}

// The bucket's cursor is the colour one start-up loaded.
void bucket_cursor(const EventRecord*, Point, PictureRecord*) {
  document_cursor_id = 200;
  if (color_cursor) SetCCursor(color_cursor);
}

const InteractionMode kBucketModes[] = {
    {kModePaintBucketDrag, [] { return bucket_range_drag_active || bucket_rect_drag_active; }, bucket_mouse_drag,
     bucket_mouse_up},
};

const ToolEntry kBucketEntry = {kToolPaintBucket, bucket_tool_mouse_down, bucket_cursor, kBucketModes, 1, true,
                                OtherDocumentClick::kDropperOnCommand};

}  // namespace

void register_paint_bucket_tool_entry() { register_tool_entry(&kBucketEntry); }
