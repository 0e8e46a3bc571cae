#include "color/video_legal_colors.h"

#include <algorithm>

#include "color/effect_commands.h"
#include "color/effect_dialog_loop.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "color/video_legal.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/memory_lending.h"
#include "shell/framework/popups.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"

SInt16 video_legal_system = kVideoSystemNtsc;

namespace {

enum : SInt16 { kItemPane = 3, kItemSystemTitle = 4, kItemSystem = 5 };
constexpr SInt16 kSystemMenu = 124;

struct VideoDialog {
  DialogPtr dialog = nullptr;
  PopupControl system_popup{};
  EffectTarget target;
};
VideoDialog g;

bool empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

bool valid_system(SInt16 s) { return s == kVideoSystemNtsc || s == kVideoSystemPal; }

// The limiter's tables and three rows, lent by the tile pool first.
Boolean build_tables_with_room(SInt16 system, SInt32 width) {
  lend_memory(SInt32(9 * 256 * sizeof(SInt16)) + 9 * std::max<SInt32>(width, 1));
  return build_video_legal_tables(system);
}

// The limiter keeps each pixel's mask byte.
void limit_row(UInt32* px, const UInt8*, SInt32 n, void*) { limit_to_video_legal(px, px, n); }

EffectChoice item_hit(DialogPtr, SInt16 item, EventRecord*, void*) {
  if (item == kItemSystem && popup_track_click(&g.system_popup)) {
    if (!valid_system(video_legal_system)) video_legal_system = kVideoSystemNtsc;
    popup_set_value(&g.system_popup);
    preview_invalidate();
  }
  return EffectChoice::keep_going;
}

// Dialog 105 until OK (true) or Cancel (the system put back).
bool ask_system(const EffectTarget& t) {
  g.dialog = open_effect_dialog(res::dialog::video_legal_colors);
  if (!g.dialog) return false;
  g.target = t;
  popup_list_init(g.dialog);
  const Rect pane = dialog_item_rect(g.dialog, kItemPane);
  const SInt16 restore = video_legal_system;
  bool ok = false;
  if (begin_preview(g.dialog, t.record, &t.rect, &pane)) {
    make_user_item(g.dialog, kItemPane, VL_USERITEMPROC);
    popup_attach(&g.system_popup, g.dialog, res::dialog::video_legal_colors, kItemSystem, kItemSystemTitle,
                 kSystemMenu, nullptr, &video_legal_system, nullptr, true);
    popup_fit_to_menu(&g.system_popup);
    popup_set_value(&g.system_popup);
    show_effect_dialog(g.dialog);
    EffectDialogHandlers h;
    h.item_hit = item_hit;
    ok = run_modeless_effect_dialog(g.dialog, h);
  }
  if (!ok) video_legal_system = restore;
  popup_list_dispose(g.dialog);
  close_effect_dialog(g.dialog);
  g.dialog = nullptr;
  return ok;
}

}  // namespace

Boolean apply_video_legal_colors(const EffectTarget& t, SInt16 system, Boolean preview) {
  if (!build_tables_with_room(system, t.rect.right - t.rect.left)) return false;
  EffectRows rows;
  if (!alloc_effect_rows(&rows, t.rect.right - t.rect.left)) {
    free_video_legal_tables();
    return false;
  }
  run_effect_rows(t, &rows, Coverage::uniform, limit_row, nullptr, res::message::making_video_legal, preview);
  free_effect_rows(&rows);
  free_video_legal_tables();
  return true;
}

void VL_USERITEMPROC(WindowPtr, SInt16 item) {
  if (item != kItemPane || !g.dialog) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  preview_fill();
  apply_video_legal_colors(g.target, video_legal_system, true);
  SetCursor(&qd.arrow);
  preview_draw();
}

void run_video_legal_colors(SInt16 replaying) {
  EffectTarget t;
  if (!find_effect_target(&t) || empty(t.rect)) return;
  if (!valid_system(video_legal_system)) video_legal_system = kVideoSystemNtsc;
  if (!replaying && !ask_system(t)) {
    invalidate_effect_selection(t.document);
    menus_changed();
    return;
  }
  // Tables and rows come first: without them nothing is recorded, saved or changed.
  if (!build_tables_with_room(video_legal_system, t.rect.right - t.rect.left)) return;
  EffectRows rows;
  if (!alloc_effect_rows(&rows, t.rect.right - t.rect.left)) {
    free_video_legal_tables();
    return;
  }
  record_enforce_video_legal(video_legal_system);
  save_effect_undo(t);
  run_effect_rows(t, &rows, Coverage::uniform, limit_row, nullptr, res::message::making_video_legal, false);
  free_effect_rows(&rows);
  free_video_legal_tables();
  finish_effect(t);
}

void replay_video_legal_colors(SInt16 system) {
  video_legal_system = valid_system(system) ? system : kVideoSystemNtsc;
  run_video_legal_colors(1);
}
