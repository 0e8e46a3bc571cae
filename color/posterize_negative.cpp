/*
 * Posterizes the effect target through a 256-entry lookup table, or inverts its colours, both row
 * by row through the shared effect engine. An interactive posterize first runs a dialog that
 * changes posterize_levels and redraws a preview as the user types; a replay skips it. Both
 * commands then record, save undo, change the pixels and finish, in that order. Preview and final
 * run share g_table, which is rebuilt before each use.
 */
#include "color/posterize_negative.h"

#include <algorithm>

#include "color/effect_commands.h"
#include "color/effect_dialog_loop.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/intl.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/program_hooks.h"

SInt16 posterize_levels = 8;

namespace {

enum : SInt16 { kItemPane = 3, kItemLevels = 4 };
constexpr SInt16 kMinLevels = 2, kMaxLevels = 128;

DialogPtr g_dialog = nullptr;
UInt8 g_table[256];

void posterize_row(UInt32* px, const UInt8*, SInt32 n, void* data) {
  const UInt8* t = static_cast<const UInt8*>(data);
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 p = px[i];
    px[i] = (p & 0xFF000000u) | (UInt32(t[(p >> 16) & 0xFF]) << 16) | (UInt32(t[(p >> 8) & 0xFF]) << 8) |
            t[p & 0xFF];
  }
}

void negative_row(UInt32* px, const UInt8*, SInt32 n, void*) {
  // XOR with 255 turns each channel c into 255 - c and leaves the mask byte alone; a second run
  // brings the colours back.
  for (SInt32 i = 0; i < n; ++i) px[i] ^= 0x00FFFFFFu;
}

bool empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// The engine over the target, into the pixels (with undo and recording
// done by the caller first) or into the preview's rows.
Boolean run_rows(EffectRowOp op, void* data, SInt16 title, Boolean preview) {
  EffectTarget t;
  if (!find_effect_target(&t) || empty(t.rect)) return false;
  EffectRows rows;
  if (!alloc_effect_rows(&rows, t.rect.right - t.rect.left)) return false;
  run_effect_rows(t, &rows, Coverage::uniform, op, data, title, preview);
  free_effect_rows(&rows);
  return true;
}

// Answers -1 unless the field holds one to four digits, which rules out signs, blanks and numbers
// too big for the SInt16 casts.
SInt32 field_value() {
  Str255 text;
  text[0] = 0;
  GetIText(dialog_item_handle(g_dialog, kItemLevels), text);
  if (text[0] == 0) return -1;
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] < '0' || text[i] > '9') return -1;
  if (text[0] > 4) return -1;
  SInt32 v = 0;
  StringToNum(text, &v);
  return v;
}

void show_field(SInt16 levels) {
  Str255 text;
  NumToString(levels, text);
  SetIText(dialog_item_handle(g_dialog, kItemLevels), text);
  SelIText(g_dialog, kItemLevels, 0, 32767);
}

void refresh_preview() {
  apply_posterize(posterize_levels, true);
  preview_draw();
}

// Takes each edit as it is typed but ignores values out of range: on the way to 16, the lone 1
// changes nothing and 16 redraws the preview.
EffectChoice item_hit(DialogPtr, SInt16 item, EventRecord*, void*) {
  if (item == kItemLevels) {
    const SInt32 v = field_value();
    if (v >= kMinLevels && v <= kMaxLevels && v != posterize_levels) {
      posterize_levels = SInt16(v);
      refresh_preview();
    }
  }
  return EffectChoice::keep_going;
}

// Dialog 68 until a valid OK (true) or Cancel.
bool ask_levels(const EffectTarget& t) {
  SetCursor(&qd.arrow);
  g_dialog = new_dialog_centred(res::dialog::posterize, nullptr, vx_in_front());
  if (!g_dialog) return false;
  SetPort(g_dialog);
  const Rect pane = dialog_item_rect(g_dialog, kItemPane);
  bool ok = false;
  // A preview that cannot start leaves ok false, which the caller treats as Cancel.
  if (begin_preview(g_dialog, t.record, &t.rect, &pane)) {
    make_user_item(g_dialog, kItemPane, PO_USERITEMPROC);
    SInt16 restore = posterize_levels;
    show_field(posterize_levels);
    apply_posterize(posterize_levels, true);
    show_effect_dialog(g_dialog);
    EffectDialogHandlers h;
    h.item_hit = item_hit;
    for (;;) {
      if (!run_modeless_effect_dialog(g_dialog, h)) {
        // Edits went straight into posterize_levels, so Cancel has to put the old value back.
        posterize_levels = restore;
        break;
      }
      const SInt32 v = field_value();
      if (v >= kMinLevels && v <= kMaxLevels) {
        posterize_levels = SInt16(v);
        ok = true;
        break;
      }
      // A rejected OK: the kept value goes back into the field and counts as the one to restore.
      show_field(posterize_levels);
      restore = posterize_levels;
    }
  }
  end_preview();
  DisposeDialog(g_dialog);
  g_dialog = nullptr;
  if (current_picture && current_picture->window) SetPort(current_picture->window);
  return ok;
}

}  // namespace

void build_posterize_table(UInt8* table, SInt16 levels) {
  levels = std::clamp<SInt16>(levels, kMinLevels, kMaxLevels);
  // The value's band, 0 to levels - 1, is stretched to 0..255 in whole numbers. With 8 levels, 100
  // falls in band 800 / 256 = 3 and becomes 765 / 7 = 109; 255 falls in band 7 and stays 255. The
  // clamp keeps the divisor at 1 or more.
  for (SInt32 i = 0; i < 256; ++i) table[i] = UInt8(((levels * i) / 256 * 255) / (levels - 1));
}

Boolean apply_posterize(SInt16 levels, Boolean preview) {
  build_posterize_table(g_table, levels);
  return run_rows(posterize_row, g_table, res::message::posterizing, preview);
}

Boolean apply_negative() { return run_rows(negative_row, nullptr, res::message::making_negative, false); }

void PO_USERITEMPROC(WindowPtr, SInt16 item) {
  if (item == kItemPane) preview_draw();
}

void run_posterize(SInt16 replaying) {
  EffectTarget t;
  if (!find_effect_target(&t) || empty(t.rect)) return;
  if (!replaying && !ask_levels(t)) {
    invalidate_effect_selection(t.document);
    menus_changed();
    return;
  }
  record_posterize(posterize_levels);
  // Has to precede the engine, while the pixels are still unchanged.
  save_effect_undo(t);
  apply_posterize(posterize_levels, false);
  finish_effect(t);
}

// Takes the interactive path without the dialog; the replayed level stays set and is what the next
// dialog starts from.
void replay_posterize(SInt16 levels) {
  posterize_levels = std::clamp<SInt16>(levels, kMinLevels, kMaxLevels);
  run_posterize(1);
}

void run_negative(SInt16) {
  EffectTarget t;
  if (!find_effect_target(&t) || empty(t.rect)) return;
  record_negative();
  save_effect_undo(t);
  apply_negative();
  finish_effect(t);
}
