/*
 * Runs a modal dialog that edits the speed and pressure response through four sliders. The sliders
 * work on copies in g_values, which reach the program's settings only on OK. A press in the test
 * area samples a stroke, paints it as coloured dots and gathers its statistics, from which
 * propose_stylus_values works out new slider values. The pressure tables are derived from the
 * settings, so they are rebuilt whenever the pressure settings change here.
 */
#include "brush/stylus_tracking_dialog.h"

#include <cmath>
#include <cstring>

#include "brush/expression_sources.h"
#include "brush/sampling.h"
#include "color/model/colour_maths.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/slider_texts.h"
#include "shell/framework/sliders.h"

namespace {

constexpr SInt16 kItemOK = 1, kItemCancel = 2, kItemTestArea = 3;
constexpr Fixed kOne = 0x10000;

// Null while no dialog is open; the draw procedure compares its window with this.
DialogPtr g_dialog = nullptr;
// Indexed by dialog item number, 1 to 7, so entry 0 stays unused.
Rect g_rects[8];
// The working copies the sliders are bound to, in item order 4-7.
Fixed g_values[4];
SliderControl g_sliders[4];

// One row per slider, in the order of g_values; title is an index into the slider title string
// list.
struct SliderSpec {
  SInt16 title;
  Fixed min, max, step;
};
const SliderSpec kSliders[4] = {
    {13, 0x199A, 100 * kOne, kOne},
    {14, -4 * kOne, 4 * kOne, FixRatio(1, 10)},
    {20, 0x28F, kOne, FixRatio(1, 100)},
    {21, -4 * kOne, 4 * kOne, FixRatio(1, 10)},
};

// Speed, in pixels per tick, picks the hue: 37.5 gives 127 and 75 gives 255, while results of 256
// or more fall back to hue 0. Pressure sets the radius, 5 pixels at 1.0 and 2 at 0.4.
void paint_dot(Fixed x, Fixed y, Fixed speed, Fixed pressure) {
  const Fixed hue16 = FixDiv(speed, 75 * kOne) / 257;
  const UInt32 hue = hue16 < 256 ? UInt32(hue16) : 0;
  const UInt32 rgb = hls_to_rgb((hue << 24) | (0xFFu << 16) | (0x80u << 8));
  const RGBColor c{UInt16(((rgb >> 16) & 0xFF) * 257), UInt16(((rgb >> 8) & 0xFF) * 257), UInt16((rgb & 0xFF) * 257)};
  RGBForeColor(&c);
  const Fixed r = 5 * pressure;
  const Rect oval{SInt16(FixRound(y - r)), SInt16(FixRound(x - r)), SInt16(FixRound(y + r) + 1),
                  SInt16(FixRound(x + r) + 1)};
  PaintOval(&oval);
}

void draw_test_area() {
  const Rect& r = g_rects[kItemTestArea];
  EraseRect(&r);
  FrameRect(&r);
  Str255 text;
  GetIndString(text, res::string_list::message, res::message::sample);
  const SInt16 w = StringWidth(text);
  MoveTo(SInt16((r.left + r.right - w) / 2), SInt16((r.top + r.bottom - 9) / 2));
  DrawString(text);
}

}  // namespace

StylusProposal propose_stylus_values(const StylusStrokeStats& s) {
  StylusProposal p;
  // With no samples the means would divide by zero; the default proposal leaves the sliders alone.
  if (s.count == 0) return p;
  const double mean_speed = s.speed_sum / s.count, mean_pressure = s.pressure_sum / s.count;
  // A power beyond the sliders' range is limited as a double, before it could overflow 16.16.
  auto power = [](double mean, double max) {
    // Solves (mean / max) ^ v = 0.5. A mean of 10 with a maximum of 40 gives v = 0.5, since the
    // root of 0.25 is one half. A ratio of 0.9 gives about 6.6, which is cut to 4.
    double v = std::log(0.5) / std::log(mean / max);
    if (!(v == v)) v = 0;  // NaN
    v = std::fmin(std::fmax(v, -4.0), 4.0);
    return Fixed(std::trunc(v * 65536.0 + 0.5));
  };
  // An equal mean and maximum would make the logarithm below zero and the division meaningless.
  if (s.max_speed / 65536.0 != mean_speed && s.max_speed > 0) {
    p.velocity = true;
    p.velocity_scale = s.max_speed;
    p.velocity_power = power(mean_speed, s.max_speed / 65536.0);
  }
  if (s.max_pressure / 65536.0 != mean_pressure && s.max_pressure > 0) {
    p.pressure = true;
    p.pressure_sensitivity = s.max_pressure;
    p.pressure_power = power(mean_pressure, s.max_pressure / 65536.0);
  }
  return p;
}

// The sums are kept as doubles in whole units, because a long stroke would overflow a 16.16 total.
void add_stylus_sample(StylusStrokeStats* s, Fixed speed, Fixed pressure) {
  if (speed > s->max_speed) s->max_speed = speed;
  if (pressure > s->max_pressure) s->max_pressure = pressure;
  s->speed_sum += speed / 65536.0;
  s->pressure_sum += pressure / 65536.0;
  ++s->count;
}

void SCA_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item) {
  if (dialog != g_dialog) return;
  SetPort(dialog);
  if (item == kItemTestArea) draw_test_area();
  else if (item >= 4 && item <= 7) redraw_slider(&g_sliders[item - 4]);
}

namespace {

void test_stroke() {
  // Only the live settings are set aside; the slider copies in g_values are not touched by the
  // neutral values used during the test.
  const Fixed saved_sensitivity = pressure_sensitivity, saved_power = pressure_power;
  pressure_sensitivity = pressure_power = kOne;
  build_pressure_tables(true);  // linear pressure while testing
  SetPort(g_dialog);
  start_sampling();
  draw_test_area();
  Point origin{0, 0};
  GlobalToLocal(&origin);
  StylusStrokeStats stats;
  bool have_previous = false;
  Fixed px = 0, py = 0;
  SInt32 pt = 0;
  while (StillDown()) {
    Fixed x, y, pressure, tilt, bearing;
    SInt32 time;
    while (read_sample(&x, &y, &pressure, &time, &tilt, &bearing)) {
      x += Fixed(origin.h) * kOne;
      y += Fixed(origin.v) * kOne;
      // The first sample only supplies the starting position and time, as a speed needs two
      // samples.
      if (!have_previous) {
        px = x, py = y, pt = time;
        have_previous = true;
        continue;
      }
      // Dividing by zero ticks is avoided, and the previous point stays, so the next speed is
      // measured from there.
      if (time == pt) continue;  // no time passed: no speed
      // 30 pixels covered in 2 ticks give a speed of 15.
      const Fixed speed = FixDiv(fixed_hypot(x - px, y - py), Fixed(time - pt) * kOne);
      if (speed >= 0) {
        add_stylus_sample(&stats, speed, pressure);
        const Point at{SInt16(FixRound(y)), SInt16(FixRound(x))};
        // Samples outside the test area still count in the statistics but leave no dot.
        if (PtInRect(at, &g_rects[kItemTestArea])) paint_dot(x, y, speed, pressure);
      }
      px = x, py = y, pt = time;
    }
  }
  pause_sampling();
  stop_sampling();
  pressure_sensitivity = saved_sensitivity;
  pressure_power = saved_power;
  // The tables still hold the linear response, so restoring the two settings alone would not be
  // enough.
  build_pressure_tables(true);
  // The dots left their own colour as the port's foreground.
  ForeColor(blackColor);
  const StylusProposal p = propose_stylus_values(stats);
  if (p.velocity) {
    set_slider_value(&g_sliders[0], p.velocity_scale);
    set_slider_value(&g_sliders[1], p.velocity_power);
  }
  if (p.pressure) {
    set_slider_value(&g_sliders[2], p.pressure_sensitivity);
    set_slider_value(&g_sliders[3], p.pressure_power);
  }
}

void close_dialog() {
  // The sliders were created on this dialog, so they are removed while it still exists.
  for (SliderControl& s : g_sliders) remove_slider(&s);
  DisposeDialog(g_dialog);
  g_dialog = nullptr;
}

}  // namespace

void run_stylus_tracking_dialog() {
  SetCursor(&qd.arrow);
  g_dialog = new_dialog_centred(res::dialog::stylus_tracking, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!g_dialog) return;
  SetPort(g_dialog);
  for (SInt16 i = 1; i <= 7; ++i) g_rects[i] = dialog_item_rect(g_dialog, i);
  for (SInt16 i = 3; i <= 7; ++i) make_user_item(g_dialog, i, SCA_USER_ITEM_DRAW_PROC);
  g_values[0] = velocity_scale;
  g_values[1] = velocity_power;
  g_values[2] = pressure_sensitivity;
  g_values[3] = pressure_power;
  // Cleared first, so that after the loop it holds the widest of these four titles, which becomes
  // the space left of each slider.
  widest_label_width = 0;
  for (const SliderSpec& s : kSliders) track_widest_string(res::string_list::slider_title, s.title, 3, 9);
  const SInt16 title_width = widest_label_width;
  // The text is a Pascal string with its length byte in front; its width is reserved to the right
  // of each slider for the value.
  const SInt16 value_width = string_width_in_font(reinterpret_cast<ConstStringPtr>("\x05" "99.00"), 4, 9);
  for (int i = 0; i < 4; ++i) {
    Rect r = g_rects[4 + i];
    r.left = SInt16(r.left + title_width);
    r.right = SInt16(r.right - value_width);
    InsetRect(&r, 0, 1);
    Str255 t;
    GetIndString(t, res::string_list::slider_title, kSliders[i].title);
    char title[64];
    std::memcpy(title, t + 1, t[0]);
    title[t[0]] = 0;
    create_slider(&g_sliders[i], &r, kSliders[i].min, kSliders[i].max, &g_values[i], g_dialog, nullptr, title,
                  slider_text_two_decimals, kSliders[i].step);
  }
  // The window appears after the sliders are set up, because its item drawing uses them.
  ShowWindow(g_dialog);
  frame_default_button(g_dialog);
  for (;;) {
    SInt16 hit = 0;
    run_modal_dialog(nullptr, &hit);
    if (hit == kItemOK) {
      // Cancel skips this copy and so leaves the settings as they were.
      velocity_scale = g_values[0];
      velocity_power = g_values[1];
      pressure_sensitivity = g_values[2];
      pressure_power = g_values[3];
      build_pressure_tables(true);
      close_dialog();
      return;
    }
    if (hit == kItemCancel) {
      close_dialog();
      return;
    }
    if (hit == kItemTestArea) {
      test_stroke();
    } else if (hit >= 4 && hit <= 7) {
      SetPort(g_dialog);
      Point where;
      GetMouse(&where);
      if (point_in_slider(where, &g_sliders[hit - 4])) track_slider(&g_sliders[hit - 4], where);
    }
  }
}
