/*
 * Keeps palette colour blocks as named resources in the settings file and reads them back. A list
 * position or a name is first turned into a resource id, so loading ends in one routine that
 * decodes the block into current_color_block. The id list mirrors the file and is rebuilt after a
 * write or a delete; list_color_presets has to run before positions mean anything. Routines check
 * settings_resource_file before making it current for searches limited to one file.
 */
#include "color/color_presets.h"

#include <algorithm>
#include <cstring>

#include "color/model/color_block.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"
#include "shell/framework/record_fields.h"
#include "shell/framework/strings.h"
#include "shell/framework/volumes.h"

std::vector<SInt16> color_preset_ids;
SInt16 preset_position = 1;
Str255 current_preset_name = {0};
void (*color_cells_changed)() = nullptr;

namespace {

constexpr OSType kPresetType = FOURCC("ARPL");

// Runs with the settings file current and puts the previous file back.
struct InSettingsFile {
  SInt16 saved;
  InSettingsFile() : saved(CurResFile()) { UseResFile(settings_resource_file); }
  ~InSettingsFile() { UseResFile(saved); }
};

std::vector<UInt8> name_of(Handle h) {
  SInt16 id;
  ResType type;
  Str255 name;
  // The length byte is zeroed first, so a handle GetResInfo cannot describe yields an empty name.
  name[0] = 0;
  GetResInfo(h, &id, &type, name);
  return std::vector<UInt8>(name + 1, name + 1 + name[0]);
}

// Looks in the current resource file, so an InSettingsFile must be alive. Loading is off during
// the search: the handle serves for identity, info and removal, not for reading data.
Handle named_preset(ConstStringPtr name) {
  SetResLoad(false);
  Handle h = Get1NamedResource(kPresetType, name);
  // SetResLoad is a global switch; left off, later Get1Resource calls would return handles without
  // data.
  SetResLoad(true);
  return h;
}

}  // namespace

void list_color_presets() {
  color_preset_ids.clear();
  if (settings_resource_file <= 0) return;
  InSettingsFile in;
  const SInt16 n = Count1Resources(kPresetType);
  for (SInt16 i = 1; i <= n; ++i) {
    SetResLoad(false);
    Handle h = Get1IndResource(kPresetType, i);
    SetResLoad(true);
    if (!h) continue;
    SInt16 id;
    ResType type;
    GetResInfo(h, &id, &type, nullptr);
    color_preset_ids.push_back(id);
  }
  // Positions are indexes into this order: ids 130, 128, 129 get positions 3, 1, 2.
  std::sort(color_preset_ids.begin(), color_preset_ids.end());
}

SInt16 color_preset_count() { return SInt16(color_preset_ids.size()); }

Boolean load_color_preset_by_id(SInt16 id) {
  if (settings_resource_file <= 0 || !current_color_block) return false;
  Handle h;
  {
    InSettingsFile in;
    h = Get1Resource(kPresetType, id);
  }
  if (!h) return false;
  ColorCell cells[kColorCellCount];
  // A preset of another size is not a colour block: it is not loaded.
  const bool whole =
      decode_color_block(reinterpret_cast<const UInt8*>(*h), SInt32(GetHandleSize(h)), ByteOrder::kMachine, cells);
  // Name and cells are copied out before ReleaseResource, which makes the handle invalid.
  const std::vector<UInt8> name = name_of(h);
  ReleaseResource(h);
  if (!whole) return false;
  std::copy(cells, cells + kColorCellCount, current_color_block);
  current_preset_name[0] = UInt8(name.size());
  std::copy(name.begin(), name.end(), current_preset_name + 1);
  // An id missing from the list still loads, but preset_position keeps its old value. With ids
  // 128, 130, 135 in the list, loading 130 gives position 2.
  const auto at = std::find(color_preset_ids.begin(), color_preset_ids.end(), id);
  if (at != color_preset_ids.end()) preset_position = SInt16(at - color_preset_ids.begin() + 1);
  return true;
}

Boolean load_color_preset(SInt16 position) {
  if (position < 1 || position > color_preset_count()) return false;
  return load_color_preset_by_id(color_preset_ids[size_t(position - 1)]);
}

Boolean load_named_color_preset(ConstStringPtr name) {
  if (settings_resource_file <= 0) return false;
  SInt16 id;
  {
    InSettingsFile in;
    Handle h = named_preset(name);
    if (!h) return false;
    ResType type;
    GetResInfo(h, &id, &type, nullptr);
  }
  if (!load_color_preset_by_id(id)) return false;
  // Loading by id or by position does not call this hook, so a caller there has to see to the
  // redraw.
  if (color_cells_changed) color_cells_changed();
  return true;
}

std::vector<std::vector<UInt8>> color_preset_names() {
  std::vector<std::vector<UInt8>> names;
  if (settings_resource_file <= 0) return names;
  InSettingsFile in;
  const SInt16 n = Count1Resources(kPresetType);
  for (SInt16 i = 1; i <= n; ++i) {
    SetResLoad(false);
    Handle h = Get1IndResource(kPresetType, i);
    SetResLoad(true);
    if (h) names.push_back(name_of(h));
  }
  // Byte by byte; a name that is the start of another comes first.
  std::sort(names.begin(), names.end());
  return names;
}

Boolean color_preset_exists(ConstStringPtr name) {
  if (settings_resource_file <= 0 || name[0] == 0) return false;
  InSettingsFile in;
  return named_preset(name) != nullptr;
}

Boolean write_color_preset(ConstStringPtr given) {
  if (settings_resource_file <= 0 || !current_color_block) return false;
  Str255 name;
  copy_pstring(name, given, sizeof name);
  if (name[0] > kPresetNameMax) name[0] = kPresetNameMax;
  if (name[0] == 0) return false;  // a preset is found again by its name
  Handle block = NewHandle(kColorBlockSize);
  if (!block) return false;
  encode_color_block(current_color_block, ByteOrder::kMachine, reinterpret_cast<UInt8*>(*block));
  InSettingsFile in;
  // Found before the new one is added, because afterwards two presets share the name and a lookup
  // could return either.
  Handle old = named_preset(name);
  // The new preset is written before the old one goes, so a full disk keeps the old.
  AddResource(block, kPresetType, UniqueID(kPresetType), name);
  OSErr err = ResError();
  // Kept apart because err is overwritten below: a block that was added has to be taken out of the
  // file again.
  const bool added = err == noErr;
  if (err == noErr) {
    WriteResource(block);
    err = ResError();
  }
  if (err == noErr) {
    UpdateResFile(settings_resource_file);
    err = ResError();
  }
  if (err != noErr) {
    if (added) {
      RemoveResource(block);
      UpdateResFile(settings_resource_file);
    }
    DisposeHandle(block);
    show_message(res::message::file_not_written_disk_full);
    list_color_presets();
    return false;
  }
  // Detaching leaves the resource in the file and makes the block an ordinary handle that may be
  // disposed.
  DetachResource(block);
  DisposeHandle(block);
  if (old) {
    RemoveResource(old);
    DisposeHandle(old);
    UpdateResFile(settings_resource_file);
  }
  flush_volume(program_folder_volume);
  list_color_presets();
  return true;
}

void delete_color_preset(ConstStringPtr name) {
  if (settings_resource_file <= 0) return;
  {
    InSettingsFile in;
    if (Handle h = named_preset(name)) {
      RemoveResource(h);
      // RemoveResource drops the map entry but leaves the memory to the caller.
      DisposeHandle(h);
      UpdateResFile(settings_resource_file);
      flush_volume(program_folder_volume);
    }
  }
  list_color_presets();
}
