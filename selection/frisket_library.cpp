/*
 * Keeps named friskets as resources in a library file and moves them to and from the current
 * picture. Opening a library sets the file, name and volume that the rest share; while the file is
 * negative, listing, saving, loading and removing leave library and picture untouched. Saving
 * packs the picture's outlines into a block and adds it as a resource. Loading copies an item,
 * clears the old mask, appends the outlines and rasterizes them into a new one. Code that switches
 * the current resource file puts the earlier one back, unless that file has just been closed.
 */
#include "selection/frisket_library.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/rects.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/model/outline_set.h"
#include "selection/outline_commands.h"
#include "selection/selection_recording.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"
#include "shell/framework/strings.h"

SInt16 frisket_library_file = -1;
Str255 frisket_library_name = {0};
SInt16 frisket_library_volume = 0;

namespace {

constexpr SInt16 kNameOk = 1, kNameCancel = 2, kNameField = 3;
constexpr SInt16 kReplaceAnswer = 1;

Handle item_handle(DialogPtr d, SInt16 item) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect box;
  GetDItem(d, item, &type, &h, &box);
  return h;
}

// The item of that name in the library, not loaded; none when missing.
Handle find_item(ConstStringPtr name, bool load) {
  if (frisket_library_file < 0 || name[0] == 0) return nullptr;
  const SInt16 saved = CurResFile();
  UseResFile(frisket_library_file);
  // Loading is a global switch, so it is turned back on straight after the lookup. With it off,
  // the handle stands for the item without its data, which is enough to test for it or remove it.
  SetResLoad(load);
  Handle h = Get1NamedResource(kFrisketItemType, name);
  SetResLoad(true);
  UseResFile(saved);
  return h;
}

// Asks for the name of the frisket to save; false when cancelled.
bool ask_frisket_name(StringPtr name) {
  DialogPtr d = new_dialog_centred(res::dialog::frisket_name, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return false;
  Str255 preset;
  GetIndString(preset, res::string_list::message, res::message::untitled);
  SetIText(item_handle(d, kNameField), preset);
  SelIText(d, kNameField, 0, 32767);
  ShowWindow(d);
  show_arrow_cursor();
  frame_default_button(d);
  bool chosen = false;
  for (;;) {
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    if (item == kNameCancel) break;
    if (item != kNameOk) continue;
    GetIText(item_handle(d, kNameField), name);
    if (name[0] == 0) {
      SysBeep(1);  // an item needs a name to be found again
      continue;
    }
    chosen = true;
    break;
  }
  DisposDialog(d);
  if (name[0] > kFrisketNameLimit) name[0] = kFrisketNameLimit;
  return chosen;
}

void clear_old_mask(PictureRecord* pic) {
  // An outline mask is refilled just within its bounds, one made otherwise over the whole picture.
  // The bounds grow by one pixel for the redraw, after the refill.
  if (pic->mask_from_outlines) {
    Rect r = pic->mask_bounds;
    refill_mask_rect(pic, &r, false);
    InsetRect(&r, -1, -1);
    invalidate_image_rect(pic, &r);
  } else if (pic->mask_made_otherwise) {
    Rect r = {0, 0, pic->height, pic->width};
    refill_mask_rect(pic, &r, false);
    invalidate_image_rect(pic, &r);
  }
  pic->mask_from_outlines = false;
  pic->mask_made_otherwise = false;
}

// An older item: a bare array of points whose last equals the first.
OutlineRecord* outline_from_point_array(Handle block) {
  const SInt32 size = GetHandleSize(block);
  // Points take 8 bytes, and 32 is the least that holds three corners and the closing point. A
  // block of 40 bytes holds 5 points, so count is 4.
  if (size < 32 || size % 8 != 0) return nullptr;
  const SInt32 count = size / 8 - 1;
  OutlineRecord* o = new_outline(count + 1);
  if (!o) return nullptr;
  // The closing point is made from the first whatever the array holds.
  if (!set_outline_points(o, reinterpret_cast<const OutlinePoint*>(*block), count)) {
    free_outline_tree(o);
    return nullptr;
  }
  o->flags = kOutlineSelected;
  update_outline_bounds(o);
  return o;
}

}  // namespace

Boolean open_frisket_library(ConstStringPtr name, SInt16 volume) {
  const SInt16 saved = CurResFile();
  const SInt16 previous = frisket_library_file;
  // The new file is opened before the previous one is closed, so a failure leaves the earlier
  // library in use.
  const SInt16 file = OpenRFPerm(name, volume, fsRdWrPerm);
  if (file == -1) {
    UseResFile(saved);
    show_message_naming(res::message::library_not_opened_again, name);
    return false;
  }
  // The settings file stays open for the program's lifetime.
  const bool closePrevious = previous > 0 && previous != settings_resource_file && previous != file;
  // Opening a file that is already open can return the same reference, hence the test against file
  // above; closing it would close the new library too.
  if (closePrevious) CloseResFile(previous);
  // If the file to go back to was the one just closed, the new library takes its place.
  UseResFile(closePrevious && saved == previous ? file : saved);
  frisket_library_file = file;
  frisket_library_volume = volume;
  copy_pstring(frisket_library_name, name);
  return true;
}

void current_frisket_library(SInt16* file, SInt16* volume) {
  if (file) *file = frisket_library_file;
  if (volume) *volume = frisket_library_volume;
}

bool frisket_name_before(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes compare as signed, so 0x80 and above sort before plain letters: 0x8A is -118, less
    // than 65 for A. Case counts too, Z (90) coming before a (97).
    const SInt8 x = SInt8(a[i]), y = SInt8(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::vector<std::string> frisket_library_names() {
  std::vector<std::string> names;
  if (frisket_library_file < 0) return names;
  const SInt16 saved = CurResFile();
  UseResFile(frisket_library_file);
  // With loading off, names are read without bringing in the items' data.
  SetResLoad(false);
  const SInt16 count = Count1Resources(kFrisketItemType);
  for (SInt16 i = 1; i <= count; ++i) {
    Handle h = Get1IndResource(kFrisketItemType, i);
    if (!h) continue;
    SInt16 id = 0;
    ResType type = 0;
    Str255 name;
    name[0] = 0;
    GetResInfo(h, &id, &type, name);
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  SetResLoad(true);
  UseResFile(saved);
  std::sort(names.begin(), names.end(), frisket_name_before);
  return names;
}

void save_frisket_to_library() {
  PictureRecord* pic = current_picture;
  if (!pic || frisket_library_file < 0) return;
  Str255 name;
  if (!ask_frisket_name(name)) return;
  Handle old = find_item(name, false);
  if (old) {
    ParamText(name, nullptr, nullptr, nullptr);
    if (caution_alert(res::alert::frisket_name_taken) != kReplaceAnswer) return;
  }
  Handle block = build_outline_set(&pic->outlines, true);
  if (!block) {
    show_message(res::message::out_of_memory);
    return;
  }
  show_watch_cursor();
  const SInt16 saved = CurResFile();
  UseResFile(frisket_library_file);
  // The new item is in place before the old one goes, so a failure loses neither.
  AddResource(block, kFrisketItemType, Unique1ID(kFrisketItemType), name);
  OSErr err = ResError();
  if (err == noErr) {
    WriteResource(block);
    err = ResError();
    // AddResource has handed the block to the file, so it must be taken out again before
    // DisposeHandle may free it.
    if (err != noErr) RemoveResource(block);
  }
  if (err != noErr) {
    DisposeHandle(block);
    UseResFile(saved);
    show_arrow_cursor();
    show_message(res::message::file_not_written_disk_full);
    return;
  }
  // Removed by handle, since two items bear the name at this moment.
  if (old) RemoveResource(old);
  UpdateResFile(frisket_library_file);
  // Kept at once, as later Resource Manager calls replace the error.
  err = ResError();
  ReleaseResource(block);
  UseResFile(saved);
  FlushVol(nullptr, frisket_library_volume);
  show_arrow_cursor();
  if (err != noErr) show_message(res::message::file_not_written_disk_full);
}

void load_frisket_from_library(ConstStringPtr name) {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  Handle item = find_item(name, true);
  if (!item) return;
  // A private copy is made before the old mask is touched, so a missing item or lack of memory
  // leaves the picture unchanged.
  Handle block = NewHandle(GetHandleSize(item));
  if (!block) {
    ReleaseResource(item);
    show_message(res::message::out_of_memory);
    return;
  }
  std::memcpy(*block, *item, size_t(GetHandleSize(item)));
  ReleaseResource(item);
  clear_old_mask(pic);
  // The first four bytes tell the two formats apart; the size is tested first so that a shorter
  // block is not read past its end.
  const bool is_set = GetHandleSize(block) >= 4 && *reinterpret_cast<SInt32*>(*block) == kOutlineSetMagic;
  // Emptied so that an earlier area does not end up in mask_bounds if nothing gets rasterized.
  mask_changed_rect = Rect{0, 0, 0, 0};
  if (is_set) {
    // The tail is remembered because a changed tail shows that the parse added outlines; without
    // one there is nothing new to rasterize or record.
    ListHead* last = pic->outlines.prev;
    parse_outline_set(&pic->outlines, block, true);
    if (pic->outlines.prev != last) {
      rasterize_selected_outlines(&pic->outlines);
      if (session_recording) record_frisket_selection();
    }
  } else if (OutlineRecord* o = outline_from_point_array(block)) {
    append_outline(&pic->outlines, o);
    rasterize_outline(o);
  }
  DisposeHandle(block);
  pic->mask_from_outlines = true;
  pic->mask_bounds = mask_changed_rect;
  pic->outlines_changed = false;
  Rect r = pic->mask_bounds;
  InsetRect(&r, -1, -1);
  invalidate_image_rect(pic, &r);
  show_arrow_cursor();
  update_frisket_palette_buttons();
}

void remove_frisket_from_library(ConstStringPtr name) {
  Handle h = find_item(name, false);
  if (h) {
    // A name that is not found changes nothing in the file. UpdateResFile writes the removal to
    // disk.
    const SInt16 saved = CurResFile();
    UseResFile(frisket_library_file);
    RemoveResource(h);
    UpdateResFile(frisket_library_file);
    UseResFile(saved);
  }
  show_arrow_cursor();
}
