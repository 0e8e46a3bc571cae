/*
 * Lets the user set a filter's one or three values while a preview shows the result.
 * convolution_dialog fills the shared state `g`, builds the preview and sliders, then loops until
 * the dialog is confirmed or cancelled. A slider move writes straight into the caller's setting
 * and invalidates the preview, and drawing the preview item runs the engine on those settings. If
 * the engine lacks memory, a flag dims OK and stops the redraws until the radius moves. On
 * leaving, the settings are either taken from the sliders or put back.
 */
#include "color/kernel_dialog.h"

#include <cmath>

#include "color/effect_dialog_loop.h"
#include "color/effect_sliders.h"
#include "color/kernel_filters.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/slider_texts.h"

namespace {

enum : SInt16 { kItemOk = 1, kItemPreview = 3, kItemRadius = 4, kItemSecond = 5, kItemThird = 6 };
// 16.16 fixed point in radians: 0x32440 is 205888 / 65536, about 3.1416, and 0x477 is 1143 /
// 65536, about 0.0174, one degree.
constexpr Fixed kPiFixed = 0x32440, kDegreeStep = 0x477;

struct KernelDialog {
  DialogPtr dialog = nullptr;
  SInt16 kind = 0;
  PictureRecord* record = nullptr;
  Rect rect{0, 0, 0, 0};
  Boolean limit = false;
  // The caller's own floats, not copies; entries past slider_count stay null and are drawn as 0.
  float* settings[3] = {nullptr, nullptr, nullptr};
  SliderControl sliders[3]{};
  // Each slider is given the address of its entry here, so `g` must not be reset while sliders
  // exist.
  Fixed values[3] = {0, 0, 0};
  SInt16 slider_count = 1;
  Boolean failed = false;
};
// The user item procedure receives just a window and an item number, so the dialog's state has to
// be reachable from file scope. One dialog at a time can use it.
KernelDialog g;

SInt16 dialog_id(SInt16 kind) {
  switch (kind) {
    case kKernelHighpass: return res::dialog::highpass;
    case kKernelSharpen: return res::dialog::sharpen;
    case kKernelMotionBlur: return res::dialog::motion_blur;
    default: return res::dialog::soften;
  }
}

struct SliderSpec {
  SInt16 title;
  Fixed min, max, step;
  void (*text)(Fixed, StringPtr);
};

// Fills all three entries whatever the kind; soften and highpass get motion blur's last two, which
// is harmless because readers stop at slider_count. The radius runs from 0x10000 (1.0) to 100 <<
// 16 (100.0) in steps of 0x8000 (0.5).
void slider_specs(SInt16 kind, SliderSpec out[3]) {
  out[0] = {res::slider_title::radius, 0x10000, 100 << 16, 0x8000, slider_text_two_decimals};
  if (kind == kKernelSharpen) {
    out[1] = {res::slider_title::highlight, 0, 0x10000, FixRatio(1, 100), slider_text_percent};
    out[2] = {res::slider_title::shadow, 0, 0x10000, FixRatio(1, 100), slider_text_percent};
  } else {
    out[1] = {res::slider_title::blur_angle, 0, kPiFixed, kDegreeStep, slider_text_degrees};
    out[2] = {res::slider_title::thinness, FixRatio(1, 100), 0x10000, FixRatio(1, 100), slider_text_percent};
  }
}

void set_ok_enabled(bool on) {
  HiliteControl(reinterpret_cast<ControlHandle>(dialog_item_handle(g.dialog, kItemOk)), on ? 0 : 255);
}

EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord*, void*) {
  const SInt16 i = SInt16(item - kItemRadius);
  if (i < 0 || i >= g.slider_count) return EffectChoice::keep_going;
  // The setting is updated at once because the preview reads the settings, not `values`: a slider
  // at 0x28000 stores 163840 / 65536 = 2.5.
  if (track_effect_slider(&g.sliders[i], d)) {
    *g.settings[i] = float(double(g.values[i]) / 65536.0);
    if (i == 0 && g.failed) {
      // A new radius may fit where the old one did not.
      g.failed = false;
      set_ok_enabled(true);
    }
    preview_invalidate();
  }
  return EffectChoice::keep_going;
}

// The sliders go before the dialog they sit in. Clearing g.dialog makes a later call of the item
// procedure return at once, and the port moves off the disposed dialog to the picture's window.
void close_dialog() {
  end_preview();
  for (SInt16 i = 0; i < g.slider_count; ++i) remove_slider(&g.sliders[i]);
  DisposeDialog(g.dialog);
  g.dialog = nullptr;
  if (current_picture && current_picture->window) SetPort(current_picture->window);
}

}  // namespace

Boolean convolution_preview_failed() { return g.failed; }

void LP_USERITEMPROC(WindowPtr, SInt16 item) {
  if (!g.dialog) return;
  if (item >= kItemRadius && item < kItemRadius + g.slider_count) {
    redraw_slider(&g.sliders[item - kItemRadius]);
    return;
  }
  // After a failure the preview is left alone, so the engine is not started again at each redraw
  // with a radius that did not fit.
  if (item != kItemPreview || g.failed) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  preview_fill();
  const float second = g.settings[1] ? *g.settings[1] : 0.0f, third = g.settings[2] ? *g.settings[2] : 0.0f;
  if (!apply_convolution(g.kind, g.record, g.rect, *g.settings[0], second, third, g.limit, true)) {
    g.failed = true;
    set_ok_enabled(false);
  }
  SetCursor(&qd.arrow);
  preview_draw();
}

SInt16 convolution_dialog(PictureRecord* record, const Rect& rect, SInt16 kind, float* radius, float* second,
                          float* third, Boolean limit) {
  SetCursor(&qd.arrow);
  // Clears the failure flag and the pointers left from the previous dialog.
  g = KernelDialog{};
  g.dialog = new_dialog_centred(dialog_id(kind), nullptr, vx_in_front());
  if (!g.dialog) return 0;
  g.kind = kind;
  g.record = record;
  g.rect = rect;
  g.limit = limit;
  g.settings[0] = radius;
  g.slider_count = (kind == kKernelSharpen || kind == kKernelMotionBlur) ? 3 : 1;
  if (g.slider_count == 3) {
    g.settings[1] = second;
    g.settings[2] = third;
  }
  SetPort(g.dialog);
  const Rect pane = dialog_item_rect(g.dialog, kItemPreview);
  if (!begin_preview(g.dialog, record, &rect, &pane)) {
    end_preview();
    DisposeDialog(g.dialog);
    g.dialog = nullptr;
    return 0;
  }
  make_user_item(g.dialog, kItemPreview, LP_USERITEMPROC);
  SliderSpec specs[3];
  slider_specs(kind, specs);
  SInt16 titles[3];
  for (SInt16 i = 0; i < g.slider_count; ++i) titles[i] = specs[i].title;
  const SInt16 title_width = effect_slider_title_width(titles, g.slider_count);
  // Copies taken before any slider can write through, since Cancel has no other record of the old
  // values.
  float remembered[3] = {0, 0, 0};
  for (SInt16 i = 0; i < g.slider_count; ++i) {
    remembered[i] = *g.settings[i];
    make_user_item(g.dialog, SInt16(kItemRadius + i), LP_USERITEMPROC);
    g.values[i] = effect_slider_fixed(*g.settings[i]);
    make_effect_slider(&g.sliders[i], g.dialog, SInt16(kItemRadius + i), specs[i].title, title_width, specs[i].min,
                       specs[i].max, &g.values[i], specs[i].text, specs[i].step);
  }
  show_effect_dialog(g.dialog);
  EffectDialogHandlers h;
  h.item_hit = item_hit;
  bool ok = false;
  // Return or Enter count as OK only while the preview had the memory it needed.
  while (run_modeless_effect_dialog(g.dialog, h)) {
    if (!g.failed) {
      ok = true;
      break;
    }
  }
  // OK converts every slider back from fixed point, even one never touched, so a setting may come
  // out rounded to a multiple of 1/65536.
  for (SInt16 i = 0; i < g.slider_count; ++i)
    *g.settings[i] = ok ? float(double(g.values[i]) / 65536.0) : remembered[i];
  close_dialog();
  return ok ? 1 : 0;
}
