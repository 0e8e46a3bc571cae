/*
 * Lights a picture as if it were a relief, taking heights from a chosen source and multiplying or
 * brightening the pixels by how each slope faces the light. The dialog and the final run share one
 * engine, apply_surface_relief: it prepares the light, finds the mean slope, then shades row by
 * row with the heights of the row above at hand. The preview stores the slope it measured in
 * surface_normalize, and the final run reuses it so that the result has the relief seen in the
 * preview. The settings are globals that the dialog edits directly and restores on Cancel.
 */
#include "color/surface_texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "color/effect_commands.h"
#include "color/effect_dialog_loop.h"
#include "color/effect_recording.h"
#include "color/effect_sliders.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/controls/controls.h"
#include "platform/osutils/fixmath.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/popups.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/slider_texts.h"

SInt16 surface_amount = 100;
SInt16 surface_light_direction = 1;
SInt16 surface_using = 1;
Boolean surface_shiny = true;
float surface_normalize = 0;
// Kept between calls: prepare_surface_lighting reads the weights left here and writes back
// rescaled ones.
SurfaceLighting surface_lighting;

namespace {

constexpr float kRootHalf = 0.70710678f;
constexpr SInt16 kUsingMenu = 111;
// Items 8 to 15 are the eight direction buttons, in the order of kDirections.
enum : SInt16 {
  kItemPreview = 3,
  kItemUsingTitle = 4,
  kItemUsing = 5,
  kItemAmount = 6,
  kItemShiny = 7,
  kItemFirstDirection = 8,
};

// (lx, ly): lx to the right, ly toward the top.
constexpr SInt8 kDirections[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// `y` is advanced by the row operation itself, so rows must arrive one at a time from top to
// bottom.
struct ShadeRun {
  const SurfaceLighting* lighting;
  ReliefRows* rows;
  SInt16 using_;
  Boolean shiny;
  SInt32 y, left;
};

void shade_row_op(UInt32* px, const UInt8*, SInt32 n, void* data) {
  ShadeRun& run = *static_cast<ShadeRun*>(data);
  ReliefRows& r = *run.rows;
  // The heights come from the row before its change; the first row is its own row above.
  fill_height_row(run.using_, px, run.y, run.left, n, r.scratch, r.heights);
  // Heights were read before the pixels change, so shading does not feed back into the relief. The
  // swap then turns this row's heights into the next row's `above` without copying.
  shade_surface_row(*run.lighting, r.heights, r.above, px, n, run.shiny);
  std::swap(r.heights, r.above);
  ++run.y;
}

}  // namespace

void prepare_surface_lighting(SurfaceLighting* l, SInt16 direction, Boolean shiny) {
  // A direction outside 0..7 is treated as 1, the upper right.
  const SInt16 d = direction >= 0 && direction <= 7 ? direction : 1;
  float lx = kDirections[d][0], ly = kDirections[d][1];
  // Diagonal entries have length 1.414 and are brought to 1, so all eight directions light equally
  // strongly.
  const float length = std::sqrt(lx * lx + ly * ly);
  lx /= length;
  ly /= length;
  // Both vectors have length 1. The first stands 45 degrees above the surface; the second is
  // steeper, with 0.25 + 0.75 = 1 for its squared parts, and serves the highlight.
  l->l1x = lx * kRootHalf;
  l->l1y = ly * kRootHalf;
  l->l1z = kRootHalf;
  l->l2x = lx * 0.5f;
  l->l2y = ly * 0.5f;
  l->l2z = std::sqrt(0.75f);
  if (shiny) {
    // Five squarings raise l2z to the 32nd power, the exponent shade_surface_row uses: 0.75^16 is
    // about 0.010. With both weights at 1, t is about 0.717 and each weight becomes about 1.394,
    // so a flat white pixel adds up to full brightness. Repeating the call with the same setting
    // divides by about 1 and changes nothing.
    float z32 = l->l2z;
    for (int i = 0; i < 5; ++i) z32 *= z32;
    const float t = l->specular_weight * z32 + l->l1z * l->diffuse_weight;
    l->specular_weight /= t;
    l->diffuse_weight /= t;
  } else {
    // Reduces to 1 / l1z, about 1.414, which cancels the light's 45 degree angle on flat ground.
    l->diffuse_weight /= l->l1z * l->diffuse_weight;
  }
}

void shade_surface_row(const SurfaceLighting& l, const float* h, const float* p, UInt32* px, SInt32 n,
                       Boolean shiny) {
  const float k = l.relief, dw = l.diffuse_weight, sw255 = l.specular_weight * 255.0f;
  // Each slope needs the height to the right, so the loop stops one short.
  for (SInt32 i = 0; i < n - 1; ++i) {
    // gx is positive where the ground falls to the right, gy where the row above is higher. The
    // surface normal is (gx, -gy, 1) over len, hence the minus sign in t.
    const float gx = k * (h[i] - h[i + 1]);
    const float gy = k * (p[i] - h[i]);
    const float len = std::sqrt(gx * gx + gy * gy + 1.0f);
    const float t = l.l1x * gx - l.l1y * gy;
    float d = t + l.l1z;
    // l2x and l2y are l1x and l1y times 0.7071, so t can be reused for the second light vector.
    float s = t * 0.7071067f + l.l2z;
    const UInt32 c = px[i];
    // Dividing by len would not change the signs, so the test comes before that work. When shiny,
    // a pixel still in the highlight goes on with its diffuse part at 0.
    if (d <= 0 && (!shiny || s <= 0)) {
      px[i] = c & 0xFF000000u;  // turned away: black, the mask kept
      continue;
    }
    const float inv = 1.0f / len;
    if (d < 0) d = 0;
    const float f = dw * d * inv;
    float highlight = 0;
    if (shiny) {
      if (s < 0) s = 0;
      float q = s * inv;
      q *= q; q *= q; q *= q; q *= q; q *= q;  // ^32
      highlight = sw255 * q + 0.5f;
    }
    // Only the upper end needs a limit, as all the terms are zero or more by now.
    const float r = std::min(255.0f, float((c >> 16) & 0xFF) * f + highlight);
    const float g = std::min(255.0f, float((c >> 8) & 0xFF) * f + highlight);
    const float b = std::min(255.0f, float(c & 0xFF) * f + highlight);
    px[i] = (c & 0xFF000000u) | (UInt32(r) << 16) | (UInt32(g) << 8) | UInt32(b);
  }
}

float apply_surface_relief(const EffectTarget& t, ReliefRows* rows, SInt16 amount, SInt16 direction, SInt16 u,
                           Boolean shiny, Boolean preview, float stored) {
  SurfaceLighting& l = surface_lighting;
  prepare_surface_lighting(&l, direction, shiny);
  // A `stored` value other than 0 skips the measuring pass.
  const float norm =
      stored != 0 ? stored
                  : measure_height_slope(t, u, rows, false, preview ? 0 : res::message::measuring_surface);
  // Scales the field so that its mean slope becomes 0.25 at 100 percent: norm 0.5 and amount 50
  // give 0.25 / 0.5 x 0.5 = 0.25. A flat field has norm 0 and takes plain 0.25, which avoids
  // dividing by zero.
  l.relief = (norm != 0 ? 0.25f / norm : 0.25f) * float(amount) / 100.0f;
  if (t.rect.bottom > t.rect.top && t.rect.right > t.rect.left) {
    // The first row is its own row above.
    const SInt32 n = std::min<SInt32>(t.rect.right - t.rect.left, rows->rows.width);
    // Done after measuring, which works through the same buffers, and before the run, which
    // expects `above` to be filled.
    tile_grid_read_row(&t.record->pixel_grid, t.rect.top, t.rect.left, n, rows->rows.row);
    fill_height_row(u, rows->rows.row, t.rect.top, t.rect.left, n, rows->scratch, rows->above);
  }
  ShadeRun run{&l, rows, u, shiny, t.rect.top, t.rect.left};
  run_effect_rows(t, &rows->rows, Coverage::uniform, shade_row_op, &run, res::message::applying_surface_texture,
                  preview);
  return norm;
}

namespace {

struct SurfaceDialog {
  DialogPtr dialog = nullptr;
  SliderControl amount{};
  Fixed amount_value = 0;
  PopupControl using_popup{};
  EffectTarget target;
  ReliefRows preview_rows;
};
// Global because the user item procedure receives only a window and an item number. A null
// `dialog` means that none is open.
SurfaceDialog g;

ControlHandle control(SInt16 item) { return reinterpret_cast<ControlHandle>(dialog_item_handle(g.dialog, item)); }

void set_controls() {
  SetCtlValue(control(kItemShiny), surface_shiny ? 1 : 0);
  for (SInt16 d = 0; d < 8; ++d) SetCtlValue(control(SInt16(kItemFirstDirection + d)), d == surface_light_direction);
}

// Turns the 16.16 slider value into a rounded percentage: 0x5555 gives 33, 0x10000 gives 100.
void take_amount() { surface_amount = SInt16(std::clamp<SInt32>((g.amount_value * 100 + 0x8000) >> 16, 0, 100)); }

EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord*, void*) {
  if (item == kItemAmount) {
    GrafPtr saved;
    GetPort(&saved);
    // GetMouse answers in the current port's coordinates, and the slider lies in the dialog's.
    SetPort(d);
    Point where;
    GetMouse(&where);
    if (point_in_slider(where, &g.amount)) {
      track_slider(&g.amount, where);
      take_amount();
      preview_invalidate();
    }
    SetPort(saved);
  } else if (item == kItemUsing) {
    if (popup_track_click(&g.using_popup)) {
      // The pop-up has written surface_using already. The choice is replaced if the document
      // cannot supply it, and the pop-up is then set to show what is really used.
      surface_using = available_height_source(g.target.document, surface_using);
      popup_set_value(&g.using_popup);
      preview_invalidate();
    }
  } else if (item == kItemShiny) {
    surface_shiny = !surface_shiny;
    set_controls();
    preview_invalidate();
  } else if (item >= kItemFirstDirection && item < kItemFirstDirection + 8) {
    surface_light_direction = SInt16(item - kItemFirstDirection);
    set_controls();
    preview_invalidate();
  }
  return EffectChoice::keep_going;
}

// The preview, slider and pop-ups are taken down while their dialog still exists. Clearing
// g.dialog keeps a late preview redraw from drawing.
void close_dialog() {
  end_preview();
  remove_slider(&g.amount);
  popup_list_dispose(g.dialog);
  DisposeDialog(g.dialog);
  g.dialog = nullptr;
  free_relief_rows(&g.preview_rows);
  if (current_picture && current_picture->window) SetPort(current_picture->window);
}

// Dialog 33 until OK (true) or Cancel (the settings put back).
bool ask_surface(const EffectTarget& t) {
  SetCursor(&qd.arrow);
  g.dialog = new_dialog_centred(res::dialog::surface_texture, nullptr, vx_in_front());
  if (!g.dialog) return false;
  g.target = t;
  SetPort(g.dialog);
  popup_list_init(g.dialog);
  make_user_item(g.dialog, kItemPreview, AS_USERITEMPROC);
  make_user_item(g.dialog, kItemAmount, AS_USERITEMPROC);
  const Rect pane = dialog_item_rect(g.dialog, kItemPreview);
  // The slider does not exist yet, so this path does its own teardown instead of calling
  // close_dialog. The caller sees the same false as for Cancel.
  if (!begin_preview(g.dialog, t.record, &t.rect, &pane) ||
      !alloc_relief_rows(&g.preview_rows, pane.right - pane.left)) {
    end_preview();
    popup_list_dispose(g.dialog);
    DisposeDialog(g.dialog);
    g.dialog = nullptr;
    return false;
  }
  const SInt16 titles[] = {res::slider_title::surface_amount};
  g.amount_value = effect_slider_fixed(surface_amount / 100.0);
  make_effect_slider(&g.amount, g.dialog, kItemAmount, titles[0], effect_slider_title_width(titles, 1), 0, 0x10000,
                     &g.amount_value, slider_text_percent, FixRatio(1, 100));
  popup_attach(&g.using_popup, g.dialog, res::dialog::surface_texture, kItemUsing, kItemUsingTitle, kUsingMenu,
               nullptr, &surface_using, nullptr, true);
  popup_fit_to_menu(&g.using_popup);
  if (MenuHandle m = g.using_popup.menu) {
    const bool clone = clone_source_picture != nullptr;
    for (SInt16 i : {kHeightCloneDifference, kHeightCloneLuminance}) clone ? EnableItem(m, i) : DisableItem(m, i);
    available_height_source(t.document, kHeightMask) == kHeightMask ? EnableItem(m, kHeightMask)
                                                                    : DisableItem(m, kHeightMask);
  }
  popup_set_value(&g.using_popup);
  set_controls();
  // Copies for Cancel, since the handlers write straight into the globals.
  const SInt16 amount = surface_amount, direction = surface_light_direction, using_ = surface_using;
  const Boolean shiny = surface_shiny;
  show_effect_dialog(g.dialog);
  EffectDialogHandlers h;
  h.item_hit = item_hit;
  const bool ok = run_modeless_effect_dialog(g.dialog, h);
  if (ok) {
    take_amount();
  } else {
    surface_amount = amount;
    surface_light_direction = direction;
    surface_using = using_;
    surface_shiny = shiny;
  }
  close_dialog();
  return ok;
}

}  // namespace

void AS_USERITEMPROC(WindowPtr, SInt16 item) {
  if (item == kItemAmount) {
    redraw_slider(&g.amount);
    return;
  }
  if (item != kItemPreview || !g.dialog) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  preview_fill();
  // A copy, so that pointing the record and rectangle at the preview leaves the real target in
  // g.target.
  EffectTarget pt = g.target;
  preview_source_rect(&pt.record, &pt.rect);
  // Passing 0 measures the slope anew at each redraw, as the source may have changed; the answer
  // is kept for the final run.
  surface_normalize = apply_surface_relief(pt, &g.preview_rows, surface_amount, surface_light_direction,
                                           surface_using, surface_shiny, true, 0);
  SetCursor(&qd.arrow);
  preview_draw();
}

void run_surface_texture(SInt16 replaying) {
  if (!current_picture) return;
  // Settled before the dialog or a replay uses it, since the earlier choice may not be available
  // in this picture.
  surface_using = available_height_source(current_picture, surface_using);
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  if (replaying) {
    // Settings from a session that the dialog never gives become the defaults.
    if (surface_amount < 0 || surface_amount > 100) surface_amount = 100;
    if (surface_light_direction < 0 || surface_light_direction > 7) surface_light_direction = 1;
  } else if (!ask_surface(t)) {
    menus_changed();
    return;
  }
  if (t.rect.bottom <= t.rect.top || t.rect.right <= t.rect.left) return;
  ReliefRows rows;
  // The rows come first: without them nothing is recorded, saved or changed.
  if (!alloc_relief_rows(&rows, t.rect.right - t.rect.left)) return;
  record_apply_surface_texture(surface_amount, surface_light_direction, surface_using, surface_shiny ? 1 : 0);
  save_effect_undo(t);
  // Uses the slope from the last preview; if that is 0, the engine measures the whole target.
  apply_surface_relief(t, &rows, surface_amount, surface_light_direction, surface_using, surface_shiny, false,
                       surface_normalize);
  free_relief_rows(&rows);
  finish_effect(t);
}
