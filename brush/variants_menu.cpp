#include "brush/variants_menu.h"

#include <cstring>
#include <vector>

#include "brush/brush_library_state.h"
#include "brush/brush_methods.h"
#include "brush/brush_palette.h"
#include "brush/brush_variant.h"
#include "brush/dab_table.h"
#include "brush/res_file_scope.h"
#include "brush/resource_listing.h"
#include "brush/variant_store.h"
#include "brush/brush_recording.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/popups.h"
#include "shell/framework/sort.h"
#include "shell/framework/strings.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"

MenuHandle variants_menu = nullptr;

namespace {

const unsigned char kVariantsTitle[] = "\x08Variants";
// Every item is appended as this and then renamed with SetItem, so that
// characters AppendMenu would read as commands stay part of the name.
const unsigned char kPlaceholder[] = "\x01x";

Boolean id_greater(const void* a, const void* b) {
  return *static_cast<const SInt16*>(a) > *static_cast<const SInt16*>(b);
}

// The record of a variant id, or none when it is missing or too short to be one.
Handle variant_record(SInt16 id) {
  Handle h = Get1Resource(kVariantType, id);
  if (!h) return nullptr;
  if (!*h || GetHandleSize(h) < kVariantRecordSize) {
    ReleaseResource(h);
    return nullptr;
  }
  return h;
}

// Sets or clears the last-used bit of a stored variant and writes it.
void write_last_used(SInt16 id, bool on) {
  ResFileScope scope;
  UseResFile(brush_library_file);
  Handle h = variant_record(id);
  if (!h) return;
  uint8_t* p = reinterpret_cast<uint8_t*>(*h);
  const UInt16 flags = read_variant_flags(p);
  const UInt16 wanted = on ? UInt16(flags | kVariantLastUsed) : UInt16(flags & ~kVariantLastUsed);
  if (wanted != flags) {
    write_variant_flags(wanted, p);
    ChangedResource(h);
    WriteResource(h);
  }
}

}  // namespace

void build_variants_menu() {
  if (variants_menu) {
    DeleteMenu(kVariantsMenuId);
    DisposeMenu(variants_menu);
  }
  variants_menu = NewMenu(kVariantsMenuId, kVariantsTitle);
  variant_count = 0;
  current_variant = 0;

  SInt16 ids[kMaxVariants + 1];
  SInt16 found = 0;
  if (brush_library_file > 0) {
    ResFileScope scope;
    UseResFile(brush_library_file);
    // The names first, without reading the records.
    std::vector<SInt16> matching;
    for (const ListedResource& r : list_resources(kVariantType))
      if (equal_pstrings(r.name, current_brush_name)) matching.push_back(r.id);
    sort_items(matching.data(), SInt32(matching.size()), sizeof(SInt16), id_greater);

    // The menu holds 32 variants: the lowest ids that are readable records.
    SInt16 checked = 0;
    for (SInt16 id : matching) {
      if (found == kMaxVariants) break;
      Handle h = variant_record(id);
      if (!h) continue;
      const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
      Str63 name;
      read_variant_name(p, name);
      const bool last_used = (read_variant_flags(p) & kVariantLastUsed) != 0;
      ReleaseResource(h);
      ids[found++] = id;
      AppendMenu(variants_menu, kPlaceholder);
      SetItem(variants_menu, found, name);
      if (last_used) {
        CheckItem(variants_menu, found, true);
        checked = found;
      }
    }
    for (SInt16 i = 0; i < found; ++i) variant_ids[i] = ids[i];
    variant_count = found;
    current_variant = checked ? checked : SInt16(found > 0 ? 1 : 0);
  }

  InsertMenu(variants_menu, -1);
  variants_popup.menu = variants_menu;
  if (variants_popup.dialog) {
    // The marks stay as the records have them (two flagged records both show one).
    if (variant_count > 0) popup_fit_to_menu(&variants_popup);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(variants_popup.dialog);
    InvalRect(&variants_popup.box);
    SetPort(saved);
  }
  menus_changed();
}

void load_variant_settings() {
  if (variant_count <= 0 || current_variant < 1 || current_variant > variant_count || brush_library_file <= 0) return;
  bool packed;
  {
    ResFileScope scope;
    UseResFile(brush_library_file);
    SetResLoad(false);
    Handle h = Get1Resource(kPackedDabType, variant_ids[current_variant - 1]);
    SetResLoad(true);
    packed = h != nullptr;
    if (h) ReleaseResource(h);
  }
  if (packed) {
    load_dab_table();
  } else {
    load_current_variant();
    save_dab_table();
  }
  // The dab routines follow the loaded method at once, whether or not the
  // brush controls are there to reload.
  select_dab_method();
  refresh_brush_palette_sliders();
}

void select_variant(SInt16 previous_item) {
  if (variant_count <= 0) return;
  if (previous_item > 0 && previous_item <= variant_count && previous_item != current_variant)
    write_last_used(variant_ids[previous_item - 1], false);
  if (current_variant >= 1 && current_variant <= variant_count) write_last_used(variant_ids[current_variant - 1], true);
  UpdateResFile(brush_library_file);
  load_variant_settings();
  show_brush_name();
  refresh_method_popup();
  tool_chosen(kToolBrush);
  if (session_recording) {
    Str255 item;
    GetItem(variants_menu, current_variant, item);
    record_variant(brush_library_name, current_brush_name, item);
  }
}
