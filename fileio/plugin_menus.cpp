/*
 * Finds the plug-ins folder, looks into the modules in it and lists what they offer as menu
 * entries. build_plugin_menus drops the old entries, takes the folder from the settings or from
 * the user, and passes files of the five known types to read_module. That loads a module, reads
 * its numbered descriptions, turns to add_eff_menu_items when an 8EFF module gave none, and
 * unloads it again. Entries therefore carry a path and a number, not an address. The shared counts
 * tell read_module whether a module added something.
 */
#include "fileio/plugin_menus.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "fileio/eff_records.h"
#include "fileio/plugin_callbacks.h"
#include "fileio/plugin_entries.h"
#include "platform/base/log.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/stdfile/sf_dialogs.h"
#include "platform/win/globalmem.h"
#include "platform/win/module.h"
#include "platform/win/module_resources.h"
#include "platform/win/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/saved_folders.h"
#include "shell/framework/settings_records.h"
#include "shell/framework/strings.h"

SInt16 acquire_plugin_count = 0;
SInt16 export_plugin_count = 0;
SInt16 filter_plugin_count = 0;
SInt16 last_filter_menu_id = 0;
std::string plugin_folder_path;

namespace {

constexpr OSType kPginType = FOURCC("PGIN");
constexpr OSType kEffType = FOURCC("8EFF");
constexpr OSType kPiType = FOURCC("8BPI");
// Used twice: as the type filter of the file dialog and to pick the files worth loading in the
// folder scan.
constexpr std::array<OSType, 5> kModuleTypes = {FOURCC("8BAM"), FOURCC("8BEM"), FOURCC("8BFM"), kPiType, kEffType};
constexpr SInt16 kLastDescription = 98;

struct KindResource {
  const char* name;
  OSType kind;
  OSType own_type;  // the one module type besides '8BPI' and '8EFF' that carries it
};
constexpr std::array<KindResource, 3> kKinds = {{
    {"_8BAM", FOURCC("8BAM"), FOURCC("8BAM")},
    {"_8BEM", FOURCC("8BEM"), FOURCC("8BEM")},
    {"_8BFM", FOURCC("8BFM"), FOURCC("8BFM")},
}};

// The bytes belong to the module's resource and are good only while it stays loaded, so callers
// must finish with them before FreeLibrary.
bool resource_bytes(HINSTANCE module, const char* type, SInt16 n, const UInt8** bytes, Size* size) {
  HRSRC r = FindResource(module, MAKEINTRESOURCE(WORD(n)), type);
  if (!r) return false;
  *bytes = static_cast<const UInt8*>(LockResource(LoadResource(module, r)));
  *size = Size(SizeofResource(module, r));
  return *bytes != nullptr;
}

// The stored folder; empty when there is none or it names no folder.
std::string stored_folder(bool* none) {
  *none = true;
  // Get1Resource looks in the current resource file only, so the settings file is made current and
  // the former one put back on the way out.
  const SInt16 saved = CurResFile();
  UseResFile(settings_resource_file);
  std::string path;
  if (Handle h = Get1Resource(kPginType, 0)) {
    const Size size = GetHandleSize(h);
    const UInt8* p = reinterpret_cast<const UInt8*>(*h);
    // Four 0xFF bytes are what store_folder writes for a declined folder; none stays true then,
    // and the next start does not ask.
    const bool noFolder = size >= 4 && p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF && p[3] == 0xFF;
    if (!noFolder && size >= kFolderPathFieldSize) {
      *none = false;
      SavedFolder folder;
      folder_path_to_dir_id(&folder, p);
      // A folder that no longer resolves leaves the path empty with none false, which makes
      // build_plugin_menus ask again.
      if (folder.volume != 0) path = vx_location_to_path(folder.volume, folder.dir_id, nullptr);
    }
    ReleaseResource(h);
  }
  UseResFile(saved);
  return path;
}

// Asks for a file in the plug-ins folder; its folder is the answer (empty: cancelled).
std::string ask_for_folder() {
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::plug_ins_folder_prompt);
  SFReply reply;
  SFGetFile(Point{80, 80}, prompt, nullptr, SInt16(kModuleTypes.size()), kModuleTypes.data(), nullptr, &reply);
  if (!reply.good) return {};
  const std::string file = vx_location_to_path(reply.vRefNum, 0, reply.fName);
  // The user picks a file, not a folder: choosing /a/plugins/x answers /a/plugins.
  return std::filesystem::path(file).parent_path().string();
}

// An empty path is stored too, as the marker for no folder, so a cancelled dialog is remembered.
void store_folder(const std::string& path) {
  UInt8 field[kFolderPathFieldSize] = {};
  if (path.empty()) {
    std::memset(field, 0xFF, 4);
  } else {
    SavedFolder folder;
    folder.dir_id = vx_dir_id_for_path(path, &folder.volume);
    dir_id_to_folder_path(folder, field);
    // On this return the earlier record stays as it was, while the caller still scans the chosen
    // folder for this run.
    if (field[0] == 0) {
      // The field holds 127 characters; a longer path cannot be kept for the next start.
      show_message(res::message::plug_ins_folder_too_long);
      return;
    }
  }
  replace_settings_record(kPginType, 0, field, kFolderPathFieldSize);
}

void read_module(const std::string& path, OSType type) {
  HINSTANCE module = LoadLibrary(path.c_str());
  // LoadLibrary reports failure by a value up to 32, not only by null.
  if (reinterpret_cast<uintptr_t>(module) <= 32) return;
  const SInt16 before = SInt16(acquire_plugin_count + export_plugin_count + filter_plugin_count);
  for (const KindResource& k : kKinds) {
    // A file of type 8BFM is searched for _8BFM descriptions only; 8BPI and 8EFF files are
    // searched for all three kinds.
    if (type != k.own_type && type != kPiType && type != kEffType) continue;
    for (SInt16 n = 1; n <= kLastDescription; ++n) {
      const UInt8* kind = nullptr;
      Size kindSize = 0;
      // Descriptions are numbered from 1 without gaps: with 1, 2 and 4 present, 4 is not reached.
      if (!resource_bytes(module, k.name, n, &kind, &kindSize)) break;
      read_plugin_description(module, kind, kindSize, k.kind, n, path);
    }
  }
  // The menu query is a fallback: an unchanged total means no description was accepted, so nothing
  // gets listed twice.
  if (type == kEffType && before == acquire_plugin_count + export_plugin_count + filter_plugin_count)
    add_eff_menu_items(module, path);
  FreeLibrary(module);
}

}  // namespace

void read_plugin_description(HINSTANCE module, const UInt8* kind, Size kindSize, OSType kindCode, SInt16 n,
                             const std::string& path) {
  const UInt8* pimi = nullptr;
  Size pimiSize = 0;
  PluginDescription d;
  // The same n ties together the kind resource, the PiMI resource and the exported entry point;
  // for n = 3 that is ENTRYPOINT3.
  if (!resource_bytes(module, "PiMI", n, &pimi, &pimiSize)) return;
  if (!parse_plugin_description(kind, kindSize, pimi, pimiSize, &d)) return;
  char entryName[32];
  std::snprintf(entryName, sizeof entryName, "ENTRYPOINT%d", int(n));
  if (!GetProcAddress(module, entryName)) return;
  PluginEntry e;
  e.kind = kindCode;
  e.number = n;
  e.path = path;
  add_plugin_entry(e, d);
}

void add_eff_menu_items(HINSTANCE module, const std::string& path) {
  auto query = reinterpret_cast<EffQueryMenuProc>(GetProcAddress(module, "PI_QueryMenu"));
  if (!query) return;
  HGLOBAL block = query(static_cast<HWND>(plugin_platform_data()));
  // The handle comes from the module, so it is checked before it is locked or measured.
  if (!block || !vx_global_valid(block)) return;
  const auto* bytes = static_cast<const UInt8*>(GlobalLock(block));
  const DWORD size = GlobalSize(block);
  // The block comes from the module: its count is held to what it holds.
  uint16_t count = 0;
  if (size >= DWORD(kEffMenuEntriesOffset)) std::memcpy(&count, bytes + kEffMenuCountOffset, 2);
  const DWORD room = size >= DWORD(kEffMenuEntriesOffset) ? (size - kEffMenuEntriesOffset) / kEffMenuEntrySize : 0;
  // The smaller of the two limits holds: a count of 10 in a block with room for 3 and a half
  // entries reads 3.
  for (DWORD i = 0; i < std::min<DWORD>(count, room); ++i) {
    EffMenuEntry e;
    std::memcpy(&e, bytes + kEffMenuEntriesOffset + i * kEffMenuEntrySize, sizeof e);
    if (!e.enabled || !e.ordinal) continue;
    if (!GetProcAddress(module, MAKEINTRESOURCE(e.ordinal))) continue;
    PluginDescription d;
    // The text may fill its field without a terminating zero, hence the bounded length.
    const size_t n = strnlen(e.text, sizeof e.text);
    if (n == 0) continue;
    d.menu_text[0] = UInt8(n);
    std::memcpy(d.menu_text + 1, e.text, n);
    PluginEntry entry;
    entry.kind = kEffKind;
    // For this kind the number is the export ordinal, not a description number.
    entry.number = SInt16(e.ordinal);
    entry.path = path;
    add_plugin_entry(entry, d);
  }
  // The block is this function's to release once the module has returned it.
  GlobalUnlock(block);
  GlobalFree(block);
}

void build_plugin_menus() {
  reset_plugin_entries();
  plugin_folder_path.clear();
  bool none = true;
  std::string folder = stored_folder(&none);
  const bool asked = GetKeyState(VK_CONTROL) < 0;
  // Holding Control forces the question. Otherwise it comes only when a stored folder cannot be
  // found; with none stored, the start goes on without plug-ins.
  if (asked || (!none && (folder.empty() || !std::filesystem::is_directory(folder)))) {
    folder = ask_for_folder();
    store_folder(folder);
  }
  if (folder.empty()) return;
  plugin_folder_path = folder;

  SInt16 volume = 0;
  const SInt32 dir = vx_dir_id_for_path(folder, &volume);
  // The index counts the folder's items from 1 until the call fails; wrapping below zero would
  // also end the loop.
  for (SInt16 index = 1; index > 0; ++index) {
    CInfoPBRec pb;
    Str255 name;
    name[0] = 0;
    pb.hFileInfo.ioNamePtr = name;
    pb.hFileInfo.ioVRefNum = volume;
    // Set anew on every pass, because PBGetCatInfo overwrites this field with the found item's own
    // id.
    pb.hFileInfo.ioDirID = dir;
    pb.hFileInfo.ioFDirIndex = index;
    if (PBGetCatInfo(&pb, false) != noErr) break;
    if (pb.hFileInfo.ioFlAttrib & kioFlAttribDirMask) continue;
    const OSType type = pb.hFileInfo.ioFlFndrInfo.fdType;
    bool module = false;
    for (OSType t : kModuleTypes) module |= t == type;
    if (module) read_module(vx_location_to_path(volume, dir, name), type);
  }
  // Has to follow the scan, when the filter entries are complete.
  attach_filter_menus();
  vx_log("plugins", "scanned " + folder);
  // Acquire and the filters are there to choose before any document opens.
  menus_changed();
}
