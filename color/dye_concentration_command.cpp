// Dye concentration (dialog 18): the target's colours made denser or
// lighter, from the minimum factor at coverage 0 to the maximum at 255.
#include "color/coverage_dialog.h"
#include "color/effect_commands.h"
#include "color/effect_recording.h"
#include "color/overlay_dye_screen.h"
#include "picture/picture_globals.h"
#include "platform/osutils/fixmath.h"
#include "resources/resource_ids.h"
#include "shell/framework/program_hooks.h"

void DC_USERITEMPROC(WindowPtr dialog, SInt16 item);

namespace {

enum : SInt16 { kItemMaximum = 4, kItemMinimum = 5, kItemLabel = 6, kItemUsing = 7 };
constexpr SInt16 kUsingMenu = 122;

// No rows are passed: the command's own are made in finish_coverage_command, after the dialog has
// closed.
void preview(const EffectTarget& t) { apply_dye_concentration(t, nullptr, true); }
void record() { record_adjust_dye_concentration(dye_maximum, dye_minimum, dye_using); }
void apply(const EffectTarget& t, EffectRows* rows) { apply_dye_concentration(t, rows, false); }

}  // namespace

void DC_USERITEMPROC(WindowPtr, SInt16 item) { draw_coverage_dialog_item(item); }

// A replay skips the dialog and goes straight from the start to the finish, with dye_maximum,
// dye_minimum and dye_using as its input. Interactively the dialog edits the same three through
// pointers, so record and the engine read them from one place either way.
void run_dye_concentration(SInt16 replaying) {
  EffectTarget t;
  if (!begin_coverage_command(replaying, clamp_dye_settings, &dye_using, Coverage::uniform, &t)) return;
  if (!replaying) {
    CoverageDialogSpec s;
    s.dialog_id = res::dialog::dye_concentration;
    // The range is Fixed, 0 to 8 << 16, which is a factor of 0.0 to 8.0 in steps of about 0.01;
    // the value behind the pointer is a double.
    s.sliders[0] = CoverageSlider{kItemMaximum, res::slider_title::dye_maximum, 0, 8 << 16, FixRatio(1, 100),
                                  &dye_maximum};
    s.sliders[1] = CoverageSlider{kItemMinimum, res::slider_title::dye_minimum, 0, 8 << 16, FixRatio(1, 100),
                                  &dye_minimum};
    s.slider_count = 2;
    s.popup_item = kItemUsing;
    s.label_item = kItemLabel;
    s.menu_id = kUsingMenu;
    s.using_ = &dye_using;
    // Must be the entry given to begin_coverage_command above, since both number dye_using from
    // it.
    s.first_entry = Coverage::uniform;
    s.item_proc = DC_USERITEMPROC;
    s.preview = preview;
    // Leaving here on Cancel means that nothing has been recorded or saved for undo.
    if (!run_coverage_dialog(s, t)) {
      menus_changed();
      return;
    }
  }
  finish_coverage_command(t, record, apply);
}
