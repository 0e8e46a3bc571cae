// The preview pane of effect dialogs: a pane-sized 32-bit pixmap filled
// row by row from a scrollable part of the picture or a floater, drawn into
// the dialog and dragged with the hand. One preview at a time.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "shell/framework/hooks.h"

struct PictureRecord;

// How the pane reads its source; the picture model registers these at
// start-up. Unregistered, the pane shows white.
// A floater source's top-left in the picture; false for a picture.
extern AnswerHook<Boolean, PictureRecord*, Point*> preview_floater_origin;
// Reads count pixels of a picture source's row y from column x.
extern AnswerHook<Boolean, PictureRecord*, SInt32, SInt32, SInt32, UInt32*> preview_picture_row;
// The current picture's row as displayed into dst; with a floater and its
// processed row, that row stands in for the floater's own pixels.
extern AnswerHook<Boolean, SInt32, SInt32, SInt32, UInt32*, PictureRecord*, const UInt32*> preview_display_row;
// The display rows need a buffer of the current picture around their use.
extern AnswerHook<Boolean> preview_display_rows_begin;
extern HookList<> preview_display_rows_end;

struct PreviewRowState {
  SInt32 row = 0;     // source row and column of the next row written
  SInt32 column = 0;
  SInt32 width = 0;   // the pixmap's width
  UInt32* buffer = nullptr;  // a floater's composited row
};

extern DialogPtr preview_dialog;
extern PictureRecord* preview_source;  // none: the dialog has no preview
extern Rect preview_bounds;
extern Point preview_offset;  // v, h within the bounds
extern Rect preview_pane;
extern PixMapHandle preview_pixmap;
extern Boolean preview_hidden;
extern PreviewRowState preview_row_state;

constexpr SInt16 kHandCursor = 205;

bool begin_preview(DialogPtr dialog, PictureRecord* source, const Rect* bounds, const Rect* pane);
void preview_source_rect(PictureRecord** source, Rect* r);
void preview_fill();
UInt32* preview_begin_rows();
SInt32 preview_get_row(UInt32* row, SInt32 count);
void preview_put_row(UInt32* row, SInt32 rows_written);
void preview_draw();
void preview_invalidate();
void preview_set_cursor(const EventRecord* event);
void preview_drag(const EventRecord* event);
Boolean PREVIEW_FILTER(DialogPtr dialog, EventRecord* event, SInt16* item);
void end_preview();
