// Colour overlay (dialog 17): the primary colour laid over the target as a
// dye or a hiding paint; the colour palette takes clicks while the dialog
// is open, so the colour can be changed with the preview showing it.
#include "color/color_palette.h"
#include "color/coverage_dialog.h"
#include "color/effect_commands.h"
#include "color/effect_recording.h"
#include "color/model/painting_colours.h"
#include "color/overlay_dye_screen.h"
#include "picture/picture_globals.h"
#include "platform/controls/controls.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"

void CO_USERITEMPROC(WindowPtr dialog, SInt16 item);

namespace {

enum : SInt16 { kItemOpacity = 4, kItemLabel = 5, kItemUsing = 6, kItemDye = 7, kItemHiding = 8 };
constexpr SInt16 kUsingMenu = 121;

// Derives both radios from overlay_model, 0 for dye and 1 for hiding, so they can't both be on. It
// is the dialog's setup hook and runs again after a radio is clicked.
void set_radios(DialogPtr d) {
  SetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle(d, kItemDye)), overlay_model == 0);
  SetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle(d, kItemHiding)), overlay_model == 1);
}

// The radios write overlay_model at once, so the preview can follow the choice before the dialog
// is accepted. Hits on other items change nothing here.
EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord*, void*) {
  if (item == kItemDye || item == kItemHiding) {
    overlay_model = item == kItemDye ? 0 : 1;
    set_radios(d);
    preview_invalidate();
  }
  return EffectChoice::keep_going;
}

// A mouse-down in the colour palette goes to the palette.
Boolean palette_click(EventRecord* e, void*) {
  if (e->what != mouseDown || !color_palette_window) return false;
  WindowPtr w = nullptr;
  if (FindWindow(e->where, &w) != inContent || w != color_palette_window) return false;
  // A click can leave the primary colour alone, as when Option stores it into a cell, so the
  // preview is redone only if the value differs afterwards.
  const UInt32 before = primary_color;
  GrafPtr saved;
  GetPort(&saved);
  // GlobalToLocal converts for the current port, so the palette must be made current first. The
  // previous port is put back once the click is handled.
  SetPort(w);
  Point local = e->where;
  GlobalToLocal(&local);
  color_palette_click(color_palette_object, e, local);
  SetPort(saved);
  if (primary_color != before) preview_invalidate();
  return true;
}

void preview(const EffectTarget& t) { apply_color_overlay(t, nullptr, true); }
void record() { record_color_overlay(overlay_opacity, overlay_using, overlay_model); }
void apply(const EffectTarget& t, EffectRows* rows) { apply_color_overlay(t, rows, false); }

}  // namespace

void CO_USERITEMPROC(WindowPtr, SInt16 item) { draw_coverage_dialog_item(item); }

void run_color_overlay(SInt16 replaying) {
  EffectTarget t;
  if (!begin_coverage_command(replaying, clamp_overlay_settings, &overlay_using, Coverage::uniform, &t)) return;
  if (!replaying) {
    CoverageDialogSpec s;
    s.dialog_id = res::dialog::color_overlay;
    s.sliders[0] = CoverageSlider{kItemOpacity, res::slider_title::overlay_opacity, 0, 0x10000, FixRatio(1, 100),
                                  &overlay_opacity};
    s.slider_count = 1;
    s.popup_item = kItemUsing;
    s.label_item = kItemLabel;
    s.menu_id = kUsingMenu;
    s.using_ = &overlay_using;
    s.first_entry = Coverage::uniform;
    s.item_proc = CO_USERITEMPROC;
    s.preview = preview;
    s.item_hit = item_hit;
    s.outside_event = palette_click;
    s.setup = set_radios;
    // item_hit changes overlay_model while the dialog is open, so the value from before is kept
    // here and put back if the dialog does not end in acceptance.
    const SInt16 model = overlay_model;
    const bool ok = run_coverage_dialog(s, t);
    if (!ok) {
      overlay_model = model;
      menus_changed();
      return;
    }
  }
  // A replay comes straight here with the settings already in the overlay globals; an interactive
  // run gets here only after the dialog returned true.
  finish_coverage_command(t, record, apply);
}
