/*
 * Runs effect dialogs that share one plan: up to two sliders, a coverage popup and a preview, all
 * described by a CoverageDialogSpec. run_coverage_dialog loads the caller's values into the shared
 * state g, builds the controls and enters the modeless loop, where item_hit writes each change
 * straight to the caller's variables so the preview can use it; cancelling puts the old values
 * back. begin_coverage_command and finish_coverage_command serve the command around it, the first
 * checking coverage and target, the second recording, saving undo and applying.
 */
#include "color/coverage_dialog.h"

#include "brush/clone_source_spans.h"
#include "color/effect_sliders.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/popups.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/slider_texts.h"

namespace {

// There is one State, so one such dialog at a time. The slider controls are given the addresses of
// values, and spec points to the caller's object, which must last until run_coverage_dialog
// returns.
struct State {
  const CoverageDialogSpec* spec = nullptr;
  DialogPtr dialog = nullptr;
  EffectTarget target;
  SliderControl sliders[2]{};
  Fixed values[2] = {0, 0};
  PopupControl popup{};
};
State g;

// Menu entries count from 1, so the coverage equal to first is entry 1. fall_back_coverage does
// the reverse.
SInt16 entry_of(Coverage c, Coverage first) { return SInt16(SInt16(c) - SInt16(first) + 1); }

EffectChoice item_hit(DialogPtr d, SInt16 item, EventRecord* e, void* data) {
  const CoverageDialogSpec& s = *g.spec;
  for (SInt16 i = 0; i < s.slider_count; ++i) {
    if (item != s.sliders[i].item) continue;
    // 16.16 to double: 32768 becomes 0.5.
    if (track_effect_slider(&g.sliders[i], d)) {
      *s.sliders[i].value = double(g.values[i]) / 65536.0;
      preview_invalidate();
    }
    return EffectChoice::keep_going;
  }
  if (item == s.popup_item) {
    if (popup_track_click(&g.popup)) {
      // An unavailable choice is replaced by paper grain before the popup is set again, so the
      // popup and the preview agree on what is used.
      fall_back_coverage(g.target.document, s.using_, s.first_entry);
      popup_set_value(&g.popup);
      preview_invalidate();
    }
    return EffectChoice::keep_going;
  }
  return s.item_hit ? s.item_hit(d, item, e, data) : EffectChoice::keep_going;
}

void enable_sources(PictureRecord* doc) {
  MenuHandle m = g.popup.menu;
  if (!m) return;
  const SInt16 clone = entry_of(Coverage::clone_luminance, g.spec->first_entry);
  const SInt16 mask = entry_of(Coverage::mask, g.spec->first_entry);
  clone_source_picture ? EnableItem(m, clone) : DisableItem(m, clone);
  available_coverage(doc, Coverage::mask) == Coverage::mask ? EnableItem(m, mask) : DisableItem(m, mask);
}

}  // namespace

void fall_back_coverage(PictureRecord* doc, SInt16* using_, Coverage first) {
  // If first has the value 3, entry 2 stands for the coverage with value 4.
  const Coverage wanted = Coverage(*using_ - 1 + SInt16(first));
  if (available_coverage(doc, wanted) != wanted) *using_ = entry_of(Coverage::paper_grain, first);
}

DialogPtr coverage_dialog() { return g.dialog; }

Boolean begin_coverage_command(SInt16 replaying, void (*clamp)(), SInt16* using_, Coverage first, EffectTarget* t) {
  if (!current_picture) return false;
  // Clamping precedes the fallback so that the coverage is checked as clamped. An empty target
  // rectangle gives false, just like no target.
  if (replaying) clamp();
  fall_back_coverage(current_picture, using_, first);
  return find_effect_target(t) && t->rect.bottom > t->rect.top && t->rect.right > t->rect.left;
}

void finish_coverage_command(const EffectTarget& t, void (*record)(),
                             void (*apply)(const EffectTarget& target, EffectRows* rows)) {
  EffectRows rows;
  // The rows are allocated before anything is recorded, so running out of memory leaves no record,
  // no undo and an unchanged picture.
  if (!alloc_effect_rows(&rows, t.rect.right - t.rect.left)) return;
  record();
  // Undo has to be saved while the picture still holds its old pixels.
  save_effect_undo(t);
  apply(t, &rows);
  free_effect_rows(&rows);
  finish_effect(t);
}

void draw_coverage_dialog_item(SInt16 item) {
  if (!g.dialog) return;
  const CoverageDialogSpec& s = *g.spec;
  for (SInt16 i = 0; i < s.slider_count; ++i)
    if (item == s.sliders[i].item) {
      redraw_slider(&g.sliders[i]);
      return;
    }
  if (item == s.preview_item) {
    if (watch_cursor) SetCursor(*watch_cursor);
    preview_fill();
    // The preview gets a copy, so fields it changes do not reach g.target, which later redraws
    // start from.
    EffectTarget pt = g.target;
    s.preview(pt);
    SetCursor(&qd.arrow);
    preview_draw();
    return;
  }
  if (s.draw_item) s.draw_item(g.dialog, item);
}

Boolean run_coverage_dialog(const CoverageDialogSpec& s, const EffectTarget& t) {
  SetCursor(&qd.arrow);
  g = State{};
  g.spec = &s;
  g.target = t;
  g.dialog = new_dialog_centred(s.dialog_id, nullptr, vx_in_front());
  if (!g.dialog) return false;
  SetPort(g.dialog);
  popup_list_init(g.dialog);
  make_user_item(g.dialog, s.preview_item, s.item_proc);
  // A 0 marks an unused slot.
  for (SInt16 item : s.own_user_items)
    if (item) make_user_item(g.dialog, item, s.item_proc);
  const Rect pane = dialog_item_rect(g.dialog, s.preview_item);
  if (!begin_preview(g.dialog, t.record, &t.rect, &pane)) {
    // Undoes the steps so far and clears g, so coverage_dialog() returns null again.
    end_preview();
    popup_list_dispose(g.dialog);
    DisposeDialog(g.dialog);
    g = State{};
    return false;
  }
  SInt16 titles[2];
  for (SInt16 i = 0; i < s.slider_count; ++i) titles[i] = s.sliders[i].title;
  // Titles are measured together so that the sliders share one title width.
  const SInt16 title_width = effect_slider_title_width(titles, s.slider_count);
  double remembered[2] = {0, 0};
  for (SInt16 i = 0; i < s.slider_count; ++i) {
    const CoverageSlider& c = s.sliders[i];
    // The original double is kept because a value turned into 16.16 and back may differ slightly;
    // cancelling restores it exactly.
    remembered[i] = *c.value;
    make_user_item(g.dialog, c.item, s.item_proc);
    g.values[i] = effect_slider_fixed(*c.value);
    make_effect_slider(&g.sliders[i], g.dialog, c.item, c.title, title_width, c.min, c.max, &g.values[i],
                       slider_text_percent, c.step);
  }
  // Kept for cancelling, since the popup works directly on the caller's variable.
  const SInt16 using_ = *s.using_;
  popup_attach(&g.popup, g.dialog, s.dialog_id, s.popup_item, s.label_item, s.menu_id, nullptr, s.using_, nullptr,
               true);
  popup_fit_to_menu(&g.popup);
  // Needs the menu from popup_attach and runs before the dialog is shown, so unavailable sources
  // are dimmed from the start.
  enable_sources(t.document);
  popup_set_value(&g.popup);
  if (s.setup) s.setup(g.dialog);
  show_effect_dialog(g.dialog);
  EffectDialogHandlers h;
  h.item_hit = item_hit;
  h.outside_event = s.outside_event;
  h.paper_allowed = true;
  const bool ok = run_modeless_effect_dialog(g.dialog, h);
  for (SInt16 i = 0; i < s.slider_count; ++i)
    *s.sliders[i].value = ok ? double(g.values[i]) / 65536.0 : remembered[i];
  if (!ok) *s.using_ = using_;
  // The preview, sliders and popups belong to the dialog, so they go before it is disposed of; g
  // is cleared last because the removals still use it.
  end_preview();
  for (SInt16 i = 0; i < s.slider_count; ++i) remove_slider(&g.sliders[i]);
  popup_list_dispose(g.dialog);
  DisposeDialog(g.dialog);
  g = State{};
  // The dialog's port is gone, so drawing returns to the picture's window if there is one.
  if (current_picture && current_picture->window) SetPort(current_picture->window);
  return ok;
}
