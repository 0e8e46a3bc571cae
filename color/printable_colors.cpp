/*
 * Replaces each colour of the effect target by what remains after a trip to inks and back. The
 * separation tables are loaded first, since the preview and the final run both convert through
 * them, and are released on every way out. The dialog, skipped on replay, comes next, then the row
 * buffers, and only then recording, undo and the change itself. g_target carries the target from
 * the dialog code to the procedure that draws the preview pane.
 */
#include "color/printable_colors.h"

#include <algorithm>

#include "color/effect_commands.h"
#include "color/effect_dialog_loop.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "color/model/separation_engine.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/memory_lending.h"
#include "shell/framework/messages.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"

namespace {

enum : SInt16 { kItemPane = 3 };

DialogPtr g_dialog = nullptr;
EffectTarget g_target;

bool empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Each pixel to inks and back through the ink row; its mask byte stays.
void printable_row(UInt32* px, const UInt8*, SInt32 n, void* data) {
  UInt32* inks = static_cast<UInt32*>(data);
  rgb_to_inks(px, inks, n);
  // The second conversion writes over its own input, so the ink row ends up holding RGB. Only its
  // low three bytes are taken.
  inks_to_rgb(inks, inks, n);
  for (SInt32 i = 0; i < n; ++i) px[i] = (px[i] & 0xFF000000u) | (inks[i] & 0x00FFFFFFu);
}

// The effect's rows and the row of inks they pass through.
struct PrintableRows {
  EffectRows rows;
  UInt32* inks = nullptr;
};

void free_printable_rows(PrintableRows* r) {
  free_effect_rows(&r->rows);
  if (r->inks) DisposePtr(reinterpret_cast<Ptr>(r->inks));
  r->inks = nullptr;
}

// False after the out-of-memory message, nothing held.
bool alloc_printable_rows(PrintableRows* r, SInt32 width) {
  lend_memory(13 * std::max<SInt32>(width, 1));
  if (!alloc_effect_rows(&r->rows, width)) return false;
  // Sized by the width the effect rows report, not by the argument.
  r->inks = reinterpret_cast<UInt32*>(NewPtr(Size(r->rows.width) * 4));
  if (r->inks) return true;
  free_printable_rows(r);
  show_message(res::message::out_of_memory);
  return false;
}

void run_printable_rows(const EffectTarget& t, PrintableRows* r, Boolean preview) {
  run_effect_rows(t, &r->rows, Coverage::uniform, printable_row, r->inks, res::message::making_printable, preview);
}

// Dialog 104 with its preview until OK (true) or Cancel.
bool ask_printable(const EffectTarget& t) {
  g_dialog = open_effect_dialog(res::dialog::printable_colors);
  if (!g_dialog) return false;
  // Set before the dialog is shown, because drawing the pane reads it.
  g_target = t;
  const Rect pane = dialog_item_rect(g_dialog, kItemPane);
  bool ok = false;
  if (begin_preview(g_dialog, t.record, &t.rect, &pane)) {
    make_user_item(g_dialog, kItemPane, EP_USERITEMPROC);
    show_effect_dialog(g_dialog);
    EffectDialogHandlers h;
    ok = run_modeless_effect_dialog(g_dialog, h);
  }
  close_effect_dialog(g_dialog);
  g_dialog = nullptr;
  return ok;
}

}  // namespace

// Leaves recording and undo to the caller, and expects the separation tables to be loaded already.
Boolean apply_printable_colors(const EffectTarget& t, Boolean preview) {
  PrintableRows rows;
  if (!alloc_printable_rows(&rows, t.rect.right - t.rect.left)) return false;
  run_printable_rows(t, &rows, preview);
  free_printable_rows(&rows);
  return true;
}

// Each drawing of the pane runs the whole conversion again with rows of its own. If they cannot be
// allocated, the cursor is still reset and the pane still drawn.
void EP_USERITEMPROC(WindowPtr, SInt16 item) {
  if (item != kItemPane || !g_dialog) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  preview_fill();
  apply_printable_colors(g_target, true);
  SetCursor(&qd.arrow);
  preview_draw();
}

void run_printable_colors(SInt16 replaying) {
  EffectTarget t;
  if (!find_effect_target(&t) || empty(t.rect)) return;
  // The tables are needed for the preview and for replay alike.
  Str255 name;
  separation_setup_name(name);
  Boolean loaded_here = false;
  // Every return from here on has to hand loaded_here to release_separation_tables, the failed
  // load included.
  if (!ensure_separation_tables(name, &loaded_here)) {
    release_separation_tables(loaded_here);
    show_message(res::message::out_of_memory);
    return;
  }
  if (!replaying && !ask_printable(t)) {
    // On Cancel nothing has been recorded or changed, so there is no undo to drop.
    release_separation_tables(loaded_here);
    invalidate_effect_selection(t.document);
    menus_changed();
    return;
  }
  // The rows come first: without them nothing is recorded, saved or changed.
  PrintableRows rows;
  if (!alloc_printable_rows(&rows, t.rect.right - t.rect.left)) {
    release_separation_tables(loaded_here);
    return;
  }
  record_enforce_printables();
  save_effect_undo(t);
  run_printable_rows(t, &rows, false);
  free_printable_rows(&rows);
  release_separation_tables(loaded_here);
  finish_effect(t);
}
