#include "brush/brush_library.h"
#include "brush/dab_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "brush/brush_library_state.h"
#include "brush/brush_palette.h"
#include "brush/brush_variant.h"
#include "brush/icon_windows.h"
#include "shell/framework/list_palette.h"
#include "brush/name_field.h"
#include "brush/brush_library_files.h"
#include "brush/res_file_scope.h"
#include "brush/variants_menu.h"
#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/program_env.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"

namespace {

Boolean has_variants() { return Count1Resources(kVariantType) > 0; }

void list3_item(Str255 out, SInt16 index) {
  out[0] = 0;
  GetIndString(out, res::string_list::file_name, index);
}

// Cell of the brush list holding `name`, -1 when none does.
SInt16 brush_cell_of(ConstStringPtr name) {
  for (SInt16 i = 0; brush_list && i < brush_count; ++i) {
    Str255 text;
    cell_row_name(brush_list, i, text);
    if (equal_pstrings(text, name)) return i;
  }
  return -1;
}

void make_brush_current(SInt16 index) {
  if (!brush_list || index < 0 || index >= brush_count) return;
  Cell c{0, 0};
  while (LGetSelect(true, &c, brush_list)) {
    LSetSelect(false, c, brush_list);
    if (!LNextCell(true, false, &c, brush_list)) break;
  }
  LSetSelect(true, Cell{0, index}, brush_list);
  current_brush_index = index;
  Str255 text;
  cell_row_name(brush_list, index, text);
  copy_pstring(current_brush_name, text, sizeof(Str63));
  build_variants_menu();
}

Boolean ask_name(SInt16 dialog_id, StringPtr name) {
  DialogPtr d = show_dialog_centred(dialog_id, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  Handle h = show_name_field(d, name);
  SInt16 hit = 0;
  do run_modal_dialog(nullptr, &hit);
  while (hit != 1 && hit != 2);
  if (hit == 1) read_name_field(h, name);
  DisposeDialog(d);
  return hit == 1;
}

}  // namespace

Boolean open_brush_library(ConstStringPtr file_name, SInt16 volume) {
  const LibrarySlot slot{&brush_library_file, brush_library_name, &brush_library_volume};
  if (!open_library_file(file_name, volume, slot, has_variants, res::message::nothing_to_show))
    return false;
  mark_icon_window(kIconWindowBrush, false, nullptr);
  vx_log("brush", "library " + std::string(reinterpret_cast<const char*>(file_name + 1), file_name[0]));
  return true;
}

Boolean select_brush_by_names(ConstStringPtr library_name, ConstStringPtr brush_name, ConstStringPtr variant_name) {
  Str255 library;
  copy_pstring(library, library_name);
  Str255 portable;
  list3_item(portable, 1);
  if (portable[0] && equal_pstrings(library, portable)) list3_item(library, 2);

  Boolean ok = true;
  // Only a library of the program folder: a name with a path would open any file.
  if (!is_bare_file_name(library)) {
    show_message(res::message::library_lost);
    return false;
  }
  if (!equal_pstrings(library, brush_library_name)) {
    if (!open_brush_library(library, program_folder_volume)) {
      // The previous library is still the open one.
      show_message(res::message::library_lost);
      return false;
    }
    rebuild_brush_list();
  }

  SInt16 index = brush_cell_of(brush_name);
  if (index < 0) {
    show_message(res::message::brush_missing);
    ok = false;
    index = 0;
  }
  if (index != current_brush_index || !equal_pstrings(current_brush_name, brush_name)) make_brush_current(index);

  SInt16 item = 0;
  for (SInt16 i = 1; variants_menu && i <= variant_count; ++i) {
    Str255 text;
    GetItem(variants_menu, i, text);
    if (equal_pstrings(text, variant_name)) {
      item = i;
      break;
    }
  }
  if (item == 0) {
    ok = false;
    item = SInt16(variant_count > 0 ? 1 : 0);
  }
  current_variant = item;
  load_variant_settings();
  show_brush_name();
  if (variants_popup.dialog) popup_set_value(&variants_popup);
  refresh_method_popup();
  tool_chosen(kToolBrush);
  Str255 variant;
  variant[0] = 0;
  if (variants_menu && item > 0) GetItem(variants_menu, item, variant);
  mark_icon_window_by_names(kIconWindowBrush, brush_library_name, current_brush_name, variant);
  return ok;
}

void delete_variant(ConstStringPtr variant_name) {
  if (variant_count <= 0 || current_variant < 1 || current_variant > variant_count) return;
  ResFileScope scope;
  UseResFile(brush_library_file);
  const SInt16 id = variant_ids[current_variant - 1];
  Handle h = Get1Resource(kVariantType, id);
  if (!h) return;
  // A built-in variant stays: the library's own set is what a user goes back to.
  if (id < kFirstUserVariantId) {
    ReleaseResource(h);
    show_message_naming(res::message::built_in_variant_unchangeable, nullptr, variant_name);
    return;
  }
  param_text_message(res::message::delete_variant_question, variant_name, current_brush_name);
  if (caution_alert(res::alert::delete_variant) != 1) {
    ReleaseResource(h);
    return;
  }
  RemoveResource(h);
  DisposeHandle(h);
  // Its packed table goes too: a variant saved later under this id must not load it.
  remove_packed_dab_table(id);
  UpdateResFile(brush_library_file);
  build_variants_menu();
  if (variant_count > 0) {
    for (SInt16 i = 1; i <= variant_count; ++i) CheckItem(variants_menu, i, i == 1);
    current_variant = 1;
    Handle first = Get1Resource(kVariantType, variant_ids[0]);
    if (first && *first && GetHandleSize(first) >= kVariantRecordSize) {
      uint8_t* p = reinterpret_cast<uint8_t*>(*first);
      write_variant_flags(UInt16(read_variant_flags(p) | kVariantLastUsed), p);
      ChangedResource(first);
      WriteResource(first);
    }
    select_variant(-1);
  }
}

Boolean ask_variant_name(StringPtr name) { return ask_name(res::dialog::brush_name, name); }
Boolean ask_item_name(StringPtr name) { return ask_name(res::dialog::item_name, name); }
