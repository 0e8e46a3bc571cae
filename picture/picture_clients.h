// What the picture model tells the folders above it. Each is registered at
// start-up by the folder that does the work (the shell's document windows,
// the selection's outline drawing and mask); with nothing registered the
// model goes on without it.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/wm/windows.h"
#include "shell/framework/hooks.h"
#include "shell/framework/lists.h"

struct PictureRecord;

// ---- Document windows (the shell) ----
// Gives a picture made here its document window; false when none could be made.
extern AnswerHook<Boolean, PictureRecord*> document_window_opener;
// The current document's window, title and palettes follow its picture again.
extern HookList<> document_changed;
// The window's scroll bars follow the picture's scroll position again.
extern HookList<WindowPtr> scroll_bars_changed;
// The current document is shown at this zoom level (centred on the event's
// point when one is given).
extern HookList<SInt16, const EventRecord*> view_scale_chosen;
// The cursor over the canvas follows the painting state again.
extern HookList<> painting_cursor_changed;

// ---- Outlines and the mask (the selection) ----
// The frisket palette's draw and display modes for the current picture.
extern HookList<SInt16> frisket_draw_mode_chosen;
extern HookList<SInt16> frisket_display_mode_chosen;
// Draws a picture's outlines offset by (dh, dv) window pixels; false when
// an interruptible draw was cut short.
extern AnswerHook<Boolean, PictureRecord*, SInt16, SInt16, Boolean> outlines_drawn;
// Draws outlines, or a rectangle, offset by a fixed-point amount in XOR.
extern HookList<ListHead*, Fixed, Fixed> outlines_drawn_offset;
extern HookList<const Rect*, Fixed, Fixed> bounds_drawn_offset;
// The picture's mask is made again from its outlines (undo exchanged them).
extern HookList<PictureRecord*> mask_rebuilt_from_outlines;
// The document window's frame (its status cells) is drawn again.
extern HookList<WindowPtr> document_frame_changed;
// The current floater without outlines or mask gets a selected rectangle
// outline covering it, rasterised into its mask.
extern HookList<PictureRecord*> item_rect_outline_needed;
