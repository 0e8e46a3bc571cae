// The Window menu: showing each palette, hiding all of them, the screen
// mode, and the open documents, one of which becomes current.
#include <string>

#include "brush/brush_controls_palette.h"
#include "brush/brush_size_palette.h"
#include "brush/expression_palette.h"
#include "brush/looks_palette.h"
#include "brush/sample_stroke_pad_create.h"
#include "color/color_palette.h"
#include "color/color_set_window.h"
#include "picture/floater_palette.h"
#include "picture/floater_palette_create.h"
#include "picture/portfolio_palette.h"
#include "picture/picture_record.h"
#include "platform/wm/windows.h"
#include "selection/fill_palette.h"
#include "selection/frisket_palette_create.h"
#include "selection/outline_commands.h"
#include "picture/picture_recording.h"
#include "shell/app_startup.h"
#include "shell/document_frame.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/palette_visibility.h"
#include "shell/window_menu.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr SInt16 kHidePalettesItem = 16;
constexpr SInt16 kScreenModeItem = 19;

// Items 1 to 14 in menu order.
constexpr UInt32 kPaletteClasses[14] = {
    kClassToolPalette,         kClassBrushPalette,      kClassColourPalette,      kClassBrushSizePalette,
    kClassBrushControlsPalette, kClassPaperPalette,     kClassExpressionPalette,  kClassSampleStrokePad,
    kClassFrisketPalette,      kClassPaintBucketPalette, kClassLooksPalette,      kClassColourSetWindow,
    kClassFloaterListPalette,  kClassFloaterLibraryPalette,
};

WindowObject* palette_object(UInt32 class_bit) {
  if (!window_object_list) return nullptr;
  for (ListHead* n = window_object_list->next; n != window_object_list; n = n->next) {
    auto* o = reinterpret_cast<WindowObject*>(n);
    if (has_class_bit(o, class_bit) && o->show) return o;
  }
  return nullptr;
}

// The maker of each palette, in menu order: a palette start-up could not
// make is asked for again, so the choice names what is missing. The tool,
// brush and paper palettes always exist once start-up is done.
using PaletteMaker = void (*)();
constexpr PaletteMaker kPaletteMakers[14] = {
    nullptr,                  nullptr,                 create_color_palette,     create_brush_size_palette,
    create_brush_controls_palette, nullptr,            open_expression_palette,  create_sample_stroke_pad,
    create_frisket_palette,   create_fill_palette,     create_looks_palette,     open_color_set_window,
    open_floater_palette,     open_portfolio_palette,
};

void show_palette(SInt16 item) {
  const UInt32 class_bit = kPaletteClasses[item - 1];
  WindowObject* o = palette_object(class_bit);
  if (!o && kPaletteMakers[item - 1]) {
    kPaletteMakers[item - 1]();
    o = palette_object(class_bit);
  }
  if (o) o->show(o);
}

}  // namespace

void window_menu_command(SInt16 item) {
  if (item >= 1 && item <= 14) {
    show_palette(item);
  } else if (item == kHidePalettesItem) {
    if (palettes_hidden)
      show_hidden_palettes();
    else
      hide_all_palettes();
    update_hide_palettes_item();
  } else if (item == kScreenModeItem) {
    if (!current_picture) return;
    if (full_screen_mode)
      leave_maximised_view();
    else
      enter_maximised_view();
  } else if (document_menu_first_item > 0 && item >= document_menu_first_item) {
    choose_window_menu_document(item);
  }
}

void make_document_current(PictureRecord* picture) {
  if (!picture || picture == current_picture || !picture->window) return;
  WindowPtr window = picture->window;
  finish_tool_interaction();
  bring_document_to_front(window);
  if (WindowPtr old = current_picture_window) {
    HiliteWindow(old, false);
    draw_document_window_frame(old);
  }
  HiliteWindow(window, true);
  current_picture_window = window;
  current_picture = picture;
  draw_document_window_frame(window);
  end_text_mode(picture);
  document_change_refresh();
  record_change_file(picture->file_name);
}
