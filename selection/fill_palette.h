// The paint bucket options palette, made once at start-up: the fill kind
// (a row of five illustrated cells), what to fill with, the gradation
// direction with its preview, the mask threshold and the colour lock.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/quickdraw/qdtypes.h"

struct WindowObject;

enum : SInt16 {
  kFillItemKinds = 1,
  kFillItemKindName = 2,
  kFillItemDirection0 = 3,  // to 10: direction = item - 3
  kFillItemPreview = 11,
  kFillItemWithPrimary = 12,  // to 14: fill with = item - 11
  kFillItemThreshold = 15,
  kFillItemLockSwatch = 16,
  kFillItemLock = 17,
  kFillItemTakePrimary = 18,
  kFillItemCount = 18,
};

extern DialogPtr fill_palette_window;  // none until created (or when it could not be)

void create_fill_palette();
// Session playback's options: the palette shows what it sets.
void set_fill_options(SInt16 what, SInt16 with, SInt16 direction);
// The threshold slider's 16.16 value (0..1.0); the fill uses value / 257.
void set_fill_threshold_value(Fixed value);
// Recomputes the gradation preview and invalidates it (when the palette is open).
void refresh_fill_palette();
void fill_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void select_fill_kind_cell();
void show_fill_kind_name();
// The preview colour of column j, row i of a w x h preview for a direction.
UInt32 fill_preview_colour(SInt16 direction, SInt32 j, SInt32 i, SInt32 w, SInt32 h);

void FP_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 data_offset,
                  SInt16 data_length, ListHandle list);
void SF_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
