/*
 * Replaces the top (mask) byte of every pixel of a picture or of its current floater with a value
 * from one of six sources, optionally inverted, and leaves the colour bits as they were.
 * run_generate_mask settles the source, lets the dialog edit the two global settings, takes the
 * row buffers, records the command, saves undo and then works row by row. Playback stores its
 * settings in the same globals and takes the same path without the dialog. apply_generate_mask
 * does just the row work, so undo, outlines and redrawing are left to its caller.
 */
#include "color/generate_mask.h"

#include <algorithm>
#include <cstdlib>

#include "brush/clone_source_spans.h"
#include "brush/clone_state.h"
#include "brush/paper_grain.h"
#include "color/effect_commands.h"
#include "color/effect_dialog_loop.h"
#include "color/effect_frame.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "selection/outline_commands.h"
#include "selection/selection_recording.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/memory_lending.h"
#include "shell/framework/messages.h"
#include "shell/framework/popups.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"

SInt16 generate_mask_source = kMaskFromImageLuminance;
Boolean generate_mask_inverted = false;

namespace {

enum : SInt16 { kItemSourceTitle = 3, kItemSource = 4, kItemInverted = 5 };
constexpr SInt16 kSourceMenu = 127;

bool clone_mask_available() {
  return clone_source_picture &&
         (has_selected_outline(clone_source_picture) || clone_source_picture->mask_made_otherwise);
}

SInt32 channel_difference(UInt32 a, UInt32 b) {
  return std::abs(SInt32((a >> 16) & 0xFF) - SInt32((b >> 16) & 0xFF)) +
         std::abs(SInt32((a >> 8) & 0xFF) - SInt32((b >> 8) & 0xFF)) + std::abs(SInt32(a & 0xFF) - SInt32(b & 0xFF));
}

// One row's source values.
void source_values(SInt16 source, const UInt32* row, UInt32* other, SInt32 y, SInt32 n, UInt8* out) {
  switch (source) {
    case kMaskFromPaperGrain: read_paper_run(y, 0, n, out); return;
    case kMaskFromCloneDifference:
      read_clone_source_span_filled(y, 0, n, other);
      // The three absolute channel differences add up to 0..765, and dividing by 3 brings that
      // into a byte: differences of 30, 60 and 0 give 90 / 3 = 30.
      for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(channel_difference(row[i], other[i]) / 3);
      return;
    case kMaskFromCloneMask:
      read_clone_source_span_filled(y, 0, n, other);
      for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(other[i] >> 24);
      return;
    case kMaskFromCloneLuminance:
      read_clone_source_span(y, 0, n, other);
      // The cast keeps only the low eight bits, so the sum must stay below 25600 or the value
      // wraps.
      for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(pixel_luminance_sum(other[i]) / 100);
      return;
    case kMaskFromPrimaryDifference:
      // The gain of 10 makes this a narrow match: the primary colour itself gives 0, a summed
      // difference of 12 gives 120, and 26 or more is held at 255.
      for (SInt32 i = 0; i < n; ++i)
        out[i] = UInt8(std::min<SInt32>(channel_difference(row[i], primary_color_rgb) * 10, 255));
      return;
    default:
      for (SInt32 i = 0; i < n; ++i) out[i] = UInt8(pixel_luminance_sum(row[i]) / 100);
      return;
  }
}

struct MaskDialog {
  DialogPtr dialog = nullptr;
  PopupControl source_popup{};
};
// Shared with the handlers, which ignore their context argument; its dialog pointer is null again
// once ask_source ends.
MaskDialog g;

void show_inverted() {
  SetCtlValue(reinterpret_cast<ControlHandle>(dialog_item_handle(g.dialog, kItemInverted)),
              generate_mask_inverted ? 1 : 0);
}

EffectChoice item_hit(DialogPtr, SInt16 item, EventRecord*, void*) {
  if (item == kItemSource && popup_track_click(&g.source_popup)) {
    // The popup was attached to generate_mask_source, so the choice is checked there and then
    // shown again in case it fell back to image luminance.
    generate_mask_source = available_mask_source(generate_mask_source);
    popup_set_value(&g.source_popup);
  } else if (item == kItemInverted) {
    generate_mask_inverted = !generate_mask_inverted;
    show_inverted();
  }
  return EffectChoice::keep_going;
}

void arrow_cursor(EventRecord*, void*) { SetCursor(&qd.arrow); }

// Dialog 118 until OK (true) or Cancel (source and flag put back).
bool ask_source() {
  g.dialog = open_effect_dialog(res::dialog::generate_mask);
  if (!g.dialog) return false;
  popup_list_init(g.dialog);
  popup_attach(&g.source_popup, g.dialog, res::dialog::generate_mask, kItemSource, kItemSourceTitle, kSourceMenu,
               nullptr, &generate_mask_source, nullptr, true);
  popup_fit_to_menu(&g.source_popup);
  if (MenuHandle m = g.source_popup.menu) {
    const bool clone = clone_source_picture != nullptr;
    for (SInt16 i : {kMaskFromCloneDifference, kMaskFromCloneLuminance}) clone ? EnableItem(m, i) : DisableItem(m, i);
    clone_mask_available() ? EnableItem(m, kMaskFromCloneMask) : DisableItem(m, kMaskFromCloneMask);
  }
  popup_set_value(&g.source_popup);
  show_inverted();
  // The handlers change the globals while the dialog is up, so the copies for Cancel have to be
  // taken before the loop starts.
  const SInt16 source = generate_mask_source;
  const Boolean inverted = generate_mask_inverted;
  show_effect_dialog(g.dialog);
  EffectDialogHandlers h;
  h.item_hit = item_hit;
  h.set_cursor = arrow_cursor;
  h.paper_allowed = true;
  const bool ok = run_modeless_effect_dialog(g.dialog, h);
  if (!ok) {
    generate_mask_source = source;
    generate_mask_inverted = inverted;
  }
  popup_list_dispose(g.dialog);
  close_effect_dialog(g.dialog);
  g.dialog = nullptr;
  return ok;
}

struct MaskRows {
  UInt32* row = nullptr;
  UInt32* other = nullptr;
  UInt8* values = nullptr;
};

void free_mask_rows(MaskRows* r) {
  if (r->row) DisposePtr(reinterpret_cast<Ptr>(r->row));
  if (r->other) DisposePtr(reinterpret_cast<Ptr>(r->other));
  if (r->values) DisposePtr(reinterpret_cast<Ptr>(r->values));
  *r = MaskRows{};
}

// False after the out-of-memory message, nothing held.
bool alloc_mask_rows(MaskRows* r, SInt32 width) {
  const Size n = std::max<SInt32>(width, 1);
  // Two 4-byte rows and one byte row make 9 bytes a pixel: 7200 bytes for a width of 800.
  lend_memory(SInt32(n * 9));
  r->row = reinterpret_cast<UInt32*>(NewPtr(n * 4));
  r->other = reinterpret_cast<UInt32*>(NewPtr(n * 4));
  r->values = reinterpret_cast<UInt8*>(NewPtr(n));
  if (r->row && r->other && r->values) return true;
  free_mask_rows(r);
  show_message(res::message::out_of_memory);
  return false;
}

void run_mask_rows(PictureRecord* record, MaskRows* r, SInt16 source, Boolean inverted) {
  if (watch_cursor) SetCursor(*watch_cursor);
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::generating_mask);
  begin_progress(title);
  const SInt32 n = record->width;
  for (SInt32 y = 0; y < record->height; ++y) {
    tile_grid_read_row(&record->pixel_grid, y, 0, n, r->row);
    source_values(source, r->row, r->other, y, n, r->values);
    for (SInt32 i = 0; i < n; ++i) {
      const UInt32 v = inverted ? 255u - r->values[i] : r->values[i];
      // With colour bits 336699 and a value of 30, inversion gives 225 and the pixel becomes
      // 0xE1336699.
      r->row[i] = (r->row[i] & 0x00FFFFFFu) | (v << 24);
    }
    tile_grid_write_row(&record->pixel_grid, y, 0, n, r->row);
    // A 16.16 fraction of the height, 16384 for row 150 of 600; the shift is done in 64 bits so
    // that a large row number cannot overflow it.
    update_progress(SInt32((SInt64(y) << 16) / record->height));
  }
  end_progress();
  SetCursor(&qd.arrow);
}

}  // namespace

// Out-of-range numbers and clone sources that cannot run come back as image luminance. With a
// clone source that has neither a selected outline nor a mask made otherwise, kMaskFromCloneMask
// falls back while the other two clone sources stay.
SInt16 available_mask_source(SInt16 source) {
  if (source < kMaskFromPaperGrain || source > kMaskFromPrimaryDifference) return kMaskFromImageLuminance;
  const bool clone_based = source == kMaskFromCloneDifference || source == kMaskFromCloneMask ||
                           source == kMaskFromCloneLuminance;
  if (clone_based && !clone_source_picture) return kMaskFromImageLuminance;
  if (source == kMaskFromCloneMask && !clone_mask_available()) return kMaskFromImageLuminance;
  return source;
}

// A null record also gives false, without a message. The two global settings are neither read nor
// changed.
Boolean apply_generate_mask(PictureRecord* record, SInt16 source, Boolean inverted) {
  MaskRows rows;
  if (!record || !alloc_mask_rows(&rows, record->width)) return false;
  run_mask_rows(record, &rows, available_mask_source(source), inverted);
  free_mask_rows(&rows);
  return true;
}

void run_generate_mask(SInt16 replaying) {
  PictureRecord* doc = current_picture;
  if (!doc) return;
  PictureRecord* floater = doc->current_floater;
  if (floater && floater->is_group) return;
  // Settled before the dialog opens so that the popup starts on a source that can run, and so that
  // playback records the source really used.
  generate_mask_source = available_mask_source(generate_mask_source);
  if (!replaying && !ask_source()) {
    menus_changed();
    return;
  }
  PictureRecord* record = floater ? floater : doc;
  // The rows come first: without them nothing is recorded, saved or changed.
  MaskRows rows;
  if (!alloc_mask_rows(&rows, record->width)) return;
  record_generate_mask(generate_mask_source, generate_mask_inverted ? 1 : 0);
  if (floater) {
    save_floater_for_undo_with_mode(doc, true);
    save_friskets_for_undo(doc);
    run_mask_rows(floater, &rows, generate_mask_source, generate_mask_inverted);
    invalidate_effect_selection(doc);
    // The mask no longer follows from the floater's outlines, so they are dropped and the flag
    // marks it as having another origin.
    free_outline_list(&floater->outlines);
    floater->mask_made_otherwise = true;
  } else {
    const Rect whole = {0, 0, doc->height, doc->width};
    save_rect_for_undo_with_mode(doc, &whole, true);
    save_friskets_for_undo(doc);
    refresh_mask_area();
    deselect_all_outlines(doc);
    run_mask_rows(doc, &rows, generate_mask_source, generate_mask_inverted);
    invalidate_image_rect(doc, &whole);
    // With the outlines deselected, this flag is what makes available_height_source and
    // clone_mask_available accept the new mask.
    doc->mask_made_otherwise = true;
  }
  free_mask_rows(&rows);
  doc->changed = true;
  menus_changed();
  DrawMenuBar();
}

// Any non-zero inverted value counts as on. A recorded source that cannot run at playback is
// turned into image luminance by run_generate_mask.
void replay_generate_mask(SInt16 source, SInt16 inverted) {
  generate_mask_source = source;
  generate_mask_inverted = inverted != 0;
  run_generate_mask(1);
}
