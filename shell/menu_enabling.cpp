/*
 * Enables, disables and checks menu items from a snapshot of the program's state. An update
 * applies the rules common to all states first, then one of two sets depending on whether a
 * document is open, and last the limits that override them, so the order matters. The zoom item's
 * mark is carried from one update to the next in a global. While playback or the colour range
 * runs, updates do nothing and the menus keep the state they had.
 */
#include "shell/menu_enabling.h"

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/menus/menus.h"
#include "shell/framework/app_menus.h"
#include "shell/menu_state.h"

// The scale item that carries the check mark, or 0 for none. It must follow the mark, because the
// next update uses it to find the item to uncheck.
SInt16 checked_scale_item = 0;

namespace {

// Item numbers of the program's menus.
enum : SInt16 {
  // The numbers must match the menu's layout, as a wrong one would silently enable another
  // command.
  kFileNew = 1, kFileOpen = 2, kFileClone = 3, kFileClose = 4, kFileSave = 6, kFileSaveAs = 7, kFileRevert = 8,
  kFileAcquire = 10, kFileExport = 11, kFileTwainAcquire = 13, kFileTwainSource = 14, kFileResize = 16,
  kFilePrint = 20, kFileQuit = 22,
};
enum : SInt16 {
  kEditCut = 4, kEditCopy = 5, kEditPaste = 6, kEditPasteNew = 7, kEditClear = 8, kEditSelectAll = 10,
  kEditSelectNone = 11, kEditFrisket = 12, kEditDrop = 13, kEditColourRange = 14, kEditGenerateMask = 15,
  kEditPreferences = 17,
};
// The filter groups follow one another from item 11, and the state supplies how many there are.
enum : SInt16 { kEffectsFill = 4, kEffectsFirstFilterGroup = 11 };
enum : SInt16 { kBrushesSaveBrush = 1, kBrushesDeleteVariant = 3 };
enum : SInt16 {
  kCanvasDry = 6, kCanvasWet = 7, kCanvasTracing = 9, kCanvasAnnotations = 12, kCanvasCapturePaper = 14,
  kCanvasCloneSource = 16, kCanvasPickColours = 20, kCanvasAnnotate = 22,
};
// Items 4 to 7 are consecutive, and without_document disables them as one range.
enum : SInt16 {
  kStrokeRecord = 4, kStrokePlayback = 5, kStrokeStopPlayback = 6, kStrokeAutoPlayback = 7,
  kStrokeRecordSession = 9, kStrokeStopRecording = 11,
};
// Zoom levels -8 to 8 become items 1 to 17, with level 0 at item 9.
constexpr SInt16 kScaleItemOffset = 9;  // scale item = zoom level + 9

// Item 0 stands for the whole menu, as in the Menu Manager. A null menu is skipped, so callers can
// pass the result of GetMHandle untested.
void item(MenuHandle menu, SInt16 n, bool on) {
  if (!menu) return;
  if (on) EnableItem(menu, n);
  else DisableItem(menu, n);
}

// The mark is set whether or not the item is enabled, so a disabled item can also be unchecked.
void item_checked(MenuHandle menu, SInt16 n, bool on, bool checked) {
  item(menu, n, on);
  if (menu) CheckItem(menu, n, checked);
}

// Items first..last of a menu.
void items(MenuHandle menu, SInt16 first, SInt16 last, bool on) {
  for (SInt16 n = first; n <= last; ++n) item(menu, n, on);
}

// The effect group submenus 11-14 and the Fill item.
void effect_groups(bool on) {
  items(GetMHandle(11), 1, 6, on);
  items(GetMHandle(12), 1, 5, on);
  item(effects_menu, kEffectsFill, on);
  items(GetMHandle(13), 1, 5, on);
  items(GetMHandle(14), 1, 4, on);
}

void filter_group_items(const MenuState& s, bool on) {
  // With three groups the range is items 11 to 13.
  if (s.filter_category_items > 0)
    items(effects_menu, kEffectsFirstFilterGroup, SInt16(kEffectsFirstFilterGroup + s.filter_category_items - 1), on);
}

void uncheck_scale() {
  if (checked_scale_item != 0 && scale_menu) CheckItem(scale_menu, checked_scale_item, false);
  // Forgotten even when the scale menu is missing, so that no later update tries to uncheck it.
  checked_scale_item = 0;
}

void without_document() {
  for (SInt16 n : {kFileClone, kFileRevert, kFileClose, kFileSave, kFileSaveAs, kFileExport, kFileResize, kFilePrint})
    item(file_menu, n, false);
  for (SInt16 n : {kEditCut, kEditCopy, kEditPaste, kEditClear, kEditSelectAll, kEditSelectNone, kEditDrop,
                   kEditColourRange, kEditGenerateMask})
    item(edit_menu, n, false);
  // Disabling item 0 takes out the whole menu, including the two repeat items, which have no rule
  // of their own.
  item(effects_menu, 0, false);
  effect_groups(false);
  items(GetMHandle(15), 1, 6, false);
  uncheck_scale();
  item(brushes_menu, kBrushesSaveBrush, false);
  item(canvas_menu, kCanvasDry, false);
  // The marks are cleared as well, so that none is left over from a document that has closed.
  for (SInt16 n : {kCanvasWet, kCanvasTracing, kCanvasAnnotations}) item_checked(canvas_menu, n, false, false);
  items(stroke_menu, kStrokeRecord, kStrokeAutoPlayback, false);
  for (SInt16 n : {kCanvasCapturePaper, kCanvasCloneSource, kCanvasPickColours, kCanvasAnnotate})
    item(canvas_menu, n, false);
}

void with_document(const MenuState& s) {
  item(file_menu, kFileClone, true);
  item(file_menu, kFileClose, true);
  // Revert needs both unsaved changes and a file to go back to; a new picture that has no file
  // cannot be reverted.
  item(file_menu, kFileRevert, s.changed && s.has_file);
  item(file_menu, kFileSave, s.changed);
  item(file_menu, kFileSaveAs, true);
  item(file_menu, kFileExport, s.export_plugins);
  item(file_menu, kFilePrint, true);
  item(file_menu, kFileResize, true);

  item(edit_menu, kEditSelectNone, s.can_deselect);
  item(edit_menu, kEditDrop, s.floater);
  item(edit_menu, kEditColourRange, !s.floater);
  item(edit_menu, kEditGenerateMask, !s.group);
  item(edit_menu, kEditCut, s.selection);
  item(edit_menu, kEditCopy, s.selection);
  // A group can be cut or copied but not cleared.
  item(edit_menu, kEditClear, s.selection && !s.group);

  // Effects do not work on a group, so the menu and its submenus are all turned off.
  if (s.group) {
    item(effects_menu, 0, false);
    effect_groups(false);
    filter_group_items(s, false);
    items(GetMHandle(15), 1, 6, false);
  } else {
    // The menu has to be turned on again here, as an earlier update may have disabled it for a
    // group or for want of a document.
    item(effects_menu, 0, true);
    effect_groups(true);
    filter_group_items(s, s.filter_plugins);
    MenuHandle esoterica = GetMHandle(15);
    item(esoterica, 1, true);
    item(esoterica, 2, !s.floater);  // the point table is taken from the picture itself
    items(esoterica, 3, 6, true);
  }

  // At zoom level 2 the item is 11. If item 9 was checked before, it is unchecked first, so one
  // scale item at a time carries the mark. An unchanged level skips the unchecking.
  const SInt16 scale = SInt16(s.zoom_level + kScaleItemOffset);
  if (checked_scale_item != 0 && checked_scale_item != scale && scale_menu)
    CheckItem(scale_menu, checked_scale_item, false);
  if (scale_menu) CheckItem(scale_menu, scale, true);
  checked_scale_item = scale;

  item(edit_menu, kEditSelectAll, true);
  item(brushes_menu, kBrushesSaveBrush, true);
  // Always on: it is the way to turn the layer on, as well as off.
  item_checked(canvas_menu, kCanvasWet, true, s.wet_layer_on);
  item(canvas_menu, kCanvasDry, s.wet_layer_painted);
  // When tracing is not possible the mark is cleared too, whatever tracing_on says.
  if (s.tracing_possible) item_checked(canvas_menu, kCanvasTracing, true, s.tracing_on);
  else item_checked(canvas_menu, kCanvasTracing, false, false);
  item_checked(canvas_menu, kCanvasAnnotations, true, s.show_annotations);
  // These are the conditions capture_paper_command tests for itself, so the item is not offered
  // where the command would do nothing.
  item(canvas_menu, kCanvasCapturePaper, s.selection && s.rectangular && !s.floater);

  // A pending stroke mode blocks recording and both kinds of playback. With a recorded stroke, a
  // selection and neither mode active, items 4, 5 and 7 are on and Stop is off; once the source
  // mode is on, Playback goes off and Stop comes on.
  item(stroke_menu, kStrokeRecord, !s.stroke_mode_pending);
  item(stroke_menu, kStrokePlayback, !s.stroke_source_mode && !s.stroke_mode_pending && s.stroke_recorded);
  item(stroke_menu, kStrokeAutoPlayback, !s.stroke_mode_pending && s.stroke_recorded && s.selection);
  item(stroke_menu, kStrokeStopPlayback, s.stroke_source_mode);
  for (SInt16 n : {kCanvasCloneSource, kCanvasPickColours, kCanvasAnnotate}) item(canvas_menu, n, true);
}

}  // namespace

void apply_menu_rules(const MenuState& s) {
  // Returns before anything is touched or drawn, so menus that were disabled for the duration stay
  // disabled.
  if (s.playback_running || s.colour_range_running) return;
  // Turns the menus on again after disable_all_menus. Effects is not in this list because the
  // document rules decide it.
  for (MenuHandle m : {apple_menu, file_menu, edit_menu, canvas_menu, window_menu, stroke_menu}) item(m, 0, true);
  item(file_menu, kFileNew, true);
  item(file_menu, kFileOpen, true);
  item(file_menu, kFileAcquire, s.acquire_plugins);
  item(file_menu, kFileTwainAcquire, s.twain_found);
  item(file_menu, kFileTwainSource, s.twain_found);
  item(file_menu, kFileSave, true);
  item(file_menu, kFileQuit, true);
  item(edit_menu, kEditPreferences, true);
  item(edit_menu, kEditFrisket, s.frisket_can_be_selection);
  item(edit_menu, kEditCut, false);
  item(brushes_menu, kBrushesDeleteVariant, s.variants);

  if (s.document) with_document(s);
  else without_document();

  item(stroke_menu, kStrokeRecordSession, !s.session_recording);
  item(stroke_menu, kStrokeStopRecording, s.session_recording);
  // Must come after the document rules, which enable these two items along with the rest of their
  // submenus.
  if (!s.has_fpu) {
    item(GetMHandle(13), 3, false);  // lighting
    item(GetMHandle(15), 4, false);  // blobs
  }
  // Titles that were enabled or disabled do not change on screen until the menu bar is redrawn.
  DrawMenuBar();
}

void update_menu_items() { apply_menu_rules(current_menu_state()); }

// Only the menus as a whole are disabled; their items keep their own states. A later
// update_menu_items turns the menus on again.
void disable_all_menus() {
  for (MenuHandle m : {apple_menu, file_menu, edit_menu, effects_menu, canvas_menu, window_menu, stroke_menu})
    item(m, 0, false);
  DrawMenuBar();
}

Boolean frisket_can_be_selection() {
  PictureRecord* p = current_picture;
  // A null link means the list head was not set up, so it is tested before list_is_empty looks at
  // the list.
  if (!p || !p->outlines.next || list_is_empty(&p->outlines)) return false;
  return !p->frisket_display_on || p->mask_tint_on;
}
