#include "brush/brush_palette.h"

#include "platform/base/pending.h"

WindowPtr brush_palette_window = nullptr;
WindowObject* brush_palette_object = nullptr;
ListHandle brush_list = nullptr;
SInt16 brush_count = 0;
SInt16 current_brush_index = 0;
PopupControl method_popup{};
PopupControl variants_popup{};
const SInt16 method_menu_order[kMethodMenuItems] = {3,  6,  21, 9,  10, -1, 1,  2,  4,  5,  7,  8,  -1,
                                                     15, 19, 20, 16, 17, 26, 25, 27, -1, 29, 28, 30, 31,
                                                     32, -1, 13, 11, 14, 12, 18, -1, 22, 24, 23};

void create_brush_palette() { VX_PENDING("brush palette"); }
void build_brush_list() { VX_PENDING("brush palette"); }
void rebuild_brush_list() { VX_PENDING("brush palette"); }
void show_brush_name() { VX_PENDING("brush palette"); }
SInt16 method_menu_item(SInt16 method) {
  for (int i = 0; i < kMethodMenuItems; ++i)
    if (method_menu_order[i] == method) return SInt16(i + 1);
  return 0;
}
void refresh_method_popup() { VX_PENDING("brush palette"); }
void brush_palette_item_hit(WindowObject*, SInt16, EventRecord*) { VX_PENDING("brush palette"); }
void brush_palette_zoom(WindowObject*, Boolean) { VX_PENDING("brush palette"); }
void BP_LIST_PROC(SInt16, Boolean, Rect*, Cell, SInt16, SInt16, ListHandle) { VX_PENDING("brush palette"); }
void BP_DRAW_ITEM_PROC(WindowPtr, SInt16) { VX_PENDING("brush palette"); }
void draw_brush_cell(ConstStringPtr, const Rect*, Boolean) { VX_PENDING("brush palette"); }
void invert_frame_rect(const Rect*) { VX_PENDING("palette frames"); }
void get_palette_size(SInt16, Boolean, SInt16* w, SInt16* h) { VX_PENDING("palette sizes"); *w = *h = 100; }
void draw_cell_name(ConstStringPtr, SInt16, SInt16, SInt16) { VX_PENDING("cell names"); }
