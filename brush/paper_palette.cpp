#include "brush/paper_palette.h"

#include "platform/base/pending.h"
#include "shell/sliders.h"

WindowPtr paper_palette_window = nullptr;
WindowObject* paper_palette_object = nullptr;
ListHandle paper_list = nullptr;
SInt16 paper_count = 0;
SInt16 current_paper_index = 0;
Str63 paper_name_to_select = {0};
SliderControl paper_scale_slider{};

void open_paper_palette() { VX_PENDING("paper palette"); }
void rebuild_paper_palette(Boolean) { VX_PENDING("paper palette"); }
void build_paper_list(Boolean) { VX_PENDING("paper palette"); }
void select_paper_by_name(ConstStringPtr) { VX_PENDING("paper palette"); }
void set_current_paper_name(ConstStringPtr) { VX_PENDING("paper palette"); }
void select_paper_cell() { VX_PENDING("paper palette"); }
void paper_palette_item_hit(WindowObject*, SInt16, EventRecord*) { VX_PENDING("paper palette"); }
void paper_palette_zoom(WindowObject*, Boolean) { VX_PENDING("paper palette"); }
Boolean run_paper_options_dialog(SInt16*, SInt16*, SInt16*) { VX_PENDING("grain position dialog"); return false; }
void toggle_paper_invert() { VX_PENDING("paper palette"); }
void set_random_grain(Boolean) { VX_PENDING("paper palette"); }
void PP_LIST_PROC(SInt16, Boolean, Rect*, Cell, SInt16, SInt16, ListHandle) { VX_PENDING("paper palette"); }
void PP_DRAW_ITEM_PROC(WindowPtr, SInt16) { VX_PENDING("paper palette"); }
void draw_paper_cell(ConstStringPtr, const Rect*, Boolean) { VX_PENDING("paper palette"); }
void tile_picture_into_rect(PixMapHandle, const Rect*, GrafPtr) { VX_PENDING("paper samples"); }
PicHandle make_paper_picture() { VX_PENDING("paper samples"); return nullptr; }
