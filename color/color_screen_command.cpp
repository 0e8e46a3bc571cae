// The three-colour screen (dialog 44): every pixel becomes one of three
// colours by its luminance plus a coverage byte. A click on a swatch asks
// the colour picker for its colour.
#include "color/coverage_dialog.h"
#include "color/effect_commands.h"
#include "color/effect_recording.h"
#include "color/overlay_dye_screen.h"
#include "picture/picture_globals.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"

void GS_USERITEMPROC(WindowPtr dialog, SInt16 item);

namespace {

enum : SInt16 { kItemFirstSwatch = 4, kItemThreshold1 = 7, kItemThreshold2 = 8, kItemLabel = 9, kItemUsing = 10 };
constexpr SInt16 kUsingMenu = 123;

// Makes the same call as apply with the same settings, but with no EffectRows and a true last
// argument.
void preview(const EffectTarget& t) {
  apply_color_screen(t, nullptr, screen_threshold1, screen_threshold2, screen_colors, screen_using, true);
}

void record() {
  record_apply_screen(screen_colors[0], screen_colors[1], screen_colors[2], screen_threshold1, screen_threshold2,
                      screen_using);
}
void apply(const EffectTarget& t, EffectRows* rows) {
  apply_color_screen(t, rows, screen_threshold1, screen_threshold2, screen_colors, screen_using, false);
}

void draw_swatch(DialogPtr d, SInt16 item) {
  // Items 4, 5 and 6 are swatches 0, 1 and 2; another item is ignored.
  const SInt16 k = SInt16(item - kItemFirstSwatch);
  if (k < 0 || k > 2) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(d);
  Rect r = dialog_item_rect(d, item);
  FrameRect(&r);
  InsetRect(&r, 1, 1);
  const UInt32 c = screen_colors[k];
  RGBColor rgb;
  // Times 257 spreads 8 bits over 16 so that both ends match: 0x80 becomes 0x8080 and 0xFF becomes
  // 0xFFFF. Times 256 would leave white at 0xFF00.
  rgb.red = UInt16(((c >> 16) & 0xFF) * 257);
  rgb.green = UInt16(((c >> 8) & 0xFF) * 257);
  rgb.blue = UInt16((c & 0xFF) * 257);
  RGBForeColor(&rgb);
  PaintRect(&r);
  // Back to black, so later drawing in the dialog does not take the swatch colour.
  ForeColor(blackColor);
  SetPort(saved);
}

// A swatch click: the picker starts from the swatch; a confirmed colour is taken at once.
EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord*, void*) {
  const SInt16 k = SInt16(item - kItemFirstSwatch);
  if (k < 0 || k > 2) return EffectChoice::keep_going;
  const UInt32 c = screen_colors[k];
  RGBColor in, out;
  in.red = UInt16(((c >> 16) & 0xFF) * 257);
  in.green = UInt16(((c >> 8) & 0xFF) * 257);
  in.blue = UInt16((c & 0xFF) * 257);
  Str255 prompt;
  prompt[0] = 0;
  GetIndString(prompt, res::string_list::message, res::message::screen_color_prompt);
  if (GetColor(Point{0, 0}, prompt, &in, &out)) {
    // Division by 257 undoes the widening exactly and rounds other values down: 0x8080 gives 128,
    // 40000 gives 155. A cancelled picker leaves the swatch as it was.
    screen_colors[k] = (UInt32(out.red / 257) << 16) | (UInt32(out.green / 257) << 8) | UInt32(out.blue / 257);
    draw_swatch(d, item);
    frame_default_button(d);
    preview_invalidate();
  }
  return EffectChoice::keep_going;
}

}  // namespace

void GS_USERITEMPROC(WindowPtr, SInt16 item) { draw_coverage_dialog_item(item); }

// Replaying skips the dialog and goes straight to finish_coverage_command with the screen settings
// as they stand. Otherwise the dialog works on those same globals through the pointers in the
// spec, so preview, record and apply read the chosen values without being handed them.
void run_color_screen(SInt16 replaying) {
  EffectTarget t;
  if (!begin_coverage_command(replaying, clamp_screen_settings, &screen_using, Coverage::paper_grain, &t)) return;
  if (!replaying) {
    CoverageDialogSpec s;
    s.dialog_id = res::dialog::color_screen;
    // Thresholds are 16.16 fixed point: the range 0 to 2 << 16 is 0.0 to 2.0, and a step of 1/256
    // is 256 units, which makes 512 steps.
    const Fixed step = FixRatio(1, 256);
    s.sliders[0] = CoverageSlider{kItemThreshold1, res::slider_title::screen_threshold1, 0, 2 << 16, step,
                                  &screen_threshold1};
    s.sliders[1] = CoverageSlider{kItemThreshold2, res::slider_title::screen_threshold2, 0, 2 << 16, step,
                                  &screen_threshold2};
    s.slider_count = 2;
    s.popup_item = kItemUsing;
    s.label_item = kItemLabel;
    s.menu_id = kUsingMenu;
    s.using_ = &screen_using;
    s.first_entry = Coverage::paper_grain;
    s.item_proc = GS_USERITEMPROC;
    s.preview = preview;
    s.item_hit = item_hit;
    s.draw_item = draw_swatch;
    s.own_user_items[0] = kItemFirstSwatch;
    s.own_user_items[1] = kItemFirstSwatch + 1;
    s.own_user_items[2] = kItemFirstSwatch + 2;
    // item_hit stores a confirmed colour in screen_colors at once, so the old colours are copied
    // here and put back when the dialog returns false.
    UInt32 colors[3] = {screen_colors[0], screen_colors[1], screen_colors[2]};
    if (!run_coverage_dialog(s, t)) {
      for (int i = 0; i < 3; ++i) screen_colors[i] = colors[i];
      menus_changed();
      return;
    }
  }
  finish_coverage_command(t, record, apply);
}
