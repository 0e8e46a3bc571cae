/*
 * Adjusts brightness and contrast through a shared tone table. While the dialog is open, the
 * sliders write the two global values and rebuild the table, and the canvas is redrawn through it
 * with the pixels untouched. On OK, or in a replay, the table is run over the target's rows. The
 * values then return to zero, so that the canvas does not show the adjustment on top of pixels
 * that already contain it.
 */
#include "color/brightness_contrast.h"

#include <algorithm>

#include "color/effect_dialog_loop.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "color/tone_curves.h"
#include "color/tone_table.h"
#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/sliders.h"

Fixed brightness_value = 0;
Fixed contrast_value = 0;

namespace {

enum : SInt16 { kItemContrast = 3, kItemBrightness = 4, kItemReset = 5 };
// A fiftieth of 1.0 in 16.16: 65536 / 50 is 1310 in whole numbers, about 0.02.
constexpr Fixed kStep = 0x10000 / 50;

// Non-null only while the dialog and its two sliders exist; the reset and the canvas redraw both
// test it.
DialogPtr g_dialog = nullptr;
SliderControl g_contrast{}, g_brightness{};

void tone_map_row(UInt32* pixels, const UInt8*, SInt32 count, void*) {
  // Source and destination are the same row, so the pixels are mapped in place.
  map_row_through_tone_table(pixels, pixels, count);
}

// The canvas shows the table at once, also while a slider is dragged.
void show_on_canvas() {
  PictureRecord* doc = current_picture;
  if (!doc || !doc->window) return;
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  invalidate_effect_selection(doc);
  GrafPtr saved;
  GetPort(&saved);
  draw_canvas_rect(doc, &doc->selection_rect, nullptr);
  // Drawing may leave another port set. With the dialog open its port is made current, since
  // slider tracking goes on there; otherwise the caller's port returns.
  SetPort(g_dialog ? g_dialog : saved);
}

EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord* e, void*) {
  switch (item) {
    case kItemReset: reset_brightness_contrast(); break;
    case kItemContrast:
    case kItemBrightness: {
      SliderControl* s = item == kItemContrast ? &g_contrast : &g_brightness;
      GrafPtr saved;
      GetPort(&saved);
      SetPort(d);
      Point where;
      GetMouse(&where);
      // The slider gets the mouse position in the dialog's coordinates, hence the port switch
      // above. A press outside its active part does nothing.
      if (point_in_slider(where, s)) track_slider(s, where);
      SetPort(saved);
      break;
    }
    default: break;
  }
  return EffectChoice::keep_going;
}

// The sliders go before the dialog they were created in. Clearing g_dialog keeps a later reset
// from touching removed sliders.
void close_dialog() {
  remove_slider(&g_contrast);
  remove_slider(&g_brightness);
  DisposeDialog(g_dialog);
  g_dialog = nullptr;
  if (current_picture && current_picture->window) SetPort(current_picture->window);
}

// Dialog 2 until OK (true) or Cancel.
bool ask_values() {
  SetCursor(&qd.arrow);
  g_dialog = new_dialog_centred(res::dialog::brightness_contrast, nullptr, vx_in_front());
  if (!g_dialog) return false;
  SetPort(g_dialog);
  for (SInt16 item : {kItemContrast, kItemBrightness}) {
    make_user_item(g_dialog, item, CW_DRAW_ITEM_PROC);
    Rect r = dialog_item_rect(g_dialog, item);
    InsetRect(&r, 1, 1);
    // Each slider is given the address of its global value and the table builder as its callback,
    // so moving it takes effect without further code here.
    create_slider(item == kItemContrast ? &g_contrast : &g_brightness, &r, -kToneValueLimit, kToneValueLimit,
                  item == kItemContrast ? &contrast_value : &brightness_value, g_dialog,
                  build_brightness_contrast_table, nullptr, nullptr, kStep);
  }
  // Each session starts from zero whatever an earlier run left; this needs the sliders to exist
  // already and comes before the dialog is shown.
  reset_brightness_contrast();
  show_effect_dialog(g_dialog);
  EffectDialogHandlers h;
  h.item_hit = item_hit;
  const bool ok = run_modeless_effect_dialog(g_dialog, h);
  close_dialog();
  return ok;
}

}  // namespace

void CW_DRAW_ITEM_PROC(WindowPtr, SInt16 item) {
  if (item == kItemContrast) redraw_slider(&g_contrast);
  if (item == kItemBrightness) redraw_slider(&g_brightness);
}

// The clamp is written back to the globals, so replayed values beyond the limit are also recorded
// and applied in their limited form.
void build_brightness_contrast_table() {
  brightness_value = std::clamp(brightness_value, -kToneValueLimit, kToneValueLimit);
  contrast_value = std::clamp(contrast_value, -kToneValueLimit, kToneValueLimit);
  tone_table_changed(fill_brightness_contrast_table(brightness_value, contrast_value, tone_table));
  show_on_canvas();
}

void reset_brightness_contrast() {
  brightness_value = contrast_value = 0;
  // Without a dialog, as in a replay, only the values and the table are reset.
  if (g_dialog) {
    set_slider_value(&g_contrast, 0);
    set_slider_value(&g_brightness, 0);
  }
  build_brightness_contrast_table();
}

void apply_brightness_contrast() {
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  if (t.rect.bottom <= t.rect.top || t.rect.right <= t.rect.left) return;
  EffectRows rows;
  // The rows come first: without them nothing is recorded, saved or changed.
  if (!alloc_effect_rows(&rows, t.rect.right - t.rect.left)) return;
  record_brightness_contrast(brightness_value, contrast_value);
  // The undo copy must be taken before the first row is changed.
  save_effect_undo(t);
  run_effect_rows(t, &rows, Coverage::uniform, tone_map_row, nullptr, res::message::adjusting_brightness, false);
  free_effect_rows(&rows);
  finish_effect(t);
}

void run_brightness_contrast(Fixed brightness, Fixed contrast, SInt16 replaying) {
  if (!current_picture) return;
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  if (replaying) {
    brightness_value = brightness;
    contrast_value = contrast;
    // A replay skips the dialog, so the table must be built here before the rows are mapped
    // through it.
    build_brightness_contrast_table();
  } else if (!ask_values()) {
    menus_changed();
    // The dialog is already closed at this point; the reset removes the preview by redrawing the
    // canvas with zero values.
    reset_brightness_contrast();
    return;
  }
  apply_brightness_contrast();
  // Must follow the apply, which still needs the values for recording and the table for mapping.
  reset_brightness_contrast();
  invalidate_effect_selection(current_picture);
  menus_changed();
}
