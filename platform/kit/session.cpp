#include "platform/kit/session.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/kit/kit_state.h"
#include "platform/kit/scrap.h"
#include "platform/memory/memory.h"
#include "platform/osutils/clock.h"
#include "platform/resources/resources.h"
#include "platform/win/module.h"

namespace {

PortSessionRecord g_session;
bool g_started = false;
PortGlobalsRecord* g_globals = nullptr;
int g_global_slots = 0;
std::vector<FileTypeEntry> g_types;
std::vector<MenuExtraEntry> g_extras;
UInt32 g_options = 0;
SInt32 g_system_values[16] = {};
FARPROC g_made[3] = {};

// The stored offsets and widths of the record's fields: a field is taken
// only when it lies wholly inside the size the caller gave (at most 52).
bool has(UInt16 size, int offset, int width) { return offset + width <= size; }

}  // namespace

SInt16 ASI_INITSESSION(PortSessionRecord* r) {
  if (!r) return -1;
  if (g_started) ASI_EXITSESSION();
  PortSessionRecord s;
  UInt16 size = std::min<UInt16>(r->recordSize, 52);
  s.recordSize = size;
  if (has(size, 2, 2)) s.version = r->version;
  if (has(size, 8, 2)) s.instance = r->instance;
  if (has(size, 10, 2)) s.frame = r->frame;
  if (has(size, 12, 2)) s.client = r->client;
  if (has(size, 14, 4)) s.sessionFlags = r->sessionFlags;
  if (has(size, 18, 2)) s.accelerators = r->accelerators;
  if (has(size, 20, 4)) s.procMaker = r->procMaker;
  if (has(size, 24, 4)) s.procFreer = r->procFreer;
  if (has(size, 28, 4)) s.scrapProc = r->scrapProc;
  if (has(size, 32, 4)) s.byteSwapProc = r->byteSwapProc;
  if (has(size, 36, 4)) s.ownResourceTypes = r->ownResourceTypes;
  if (has(size, 40, 4)) s.commandLine = r->commandLine;
  if (has(size, 44, 4)) s.printDlgHook = r->printDlgHook;
  s.reserved0 = kKitSessionStarted;
  // The callbacks are called through procedure instances made by the program's maker.
  if (s.procMaker) {
    FARPROC procs[3] = {reinterpret_cast<FARPROC>(s.scrapProc), reinterpret_cast<FARPROC>(s.byteSwapProc),
                        reinterpret_cast<FARPROC>(s.printDlgHook)};
    for (int i = 0; i < 3; i++) g_made[i] = procs[i] ? s.procMaker(procs[i], s.instance) : nullptr;
    s.scrapProc = reinterpret_cast<KitScrapProc>(g_made[0]);
    s.byteSwapProc = reinterpret_cast<KitByteSwapProc>(g_made[1]);
    s.printDlgHook = reinterpret_cast<KitPrintDlgHook>(g_made[2]);
  }
  g_session = s;
  g_started = true;
  // The program's own resource types are swapped by its callback as they are read and written.
  if (s.ownResourceTypes && s.byteSwapProc) vx_res_set_swap_hook(s.ownResourceTypes, s.byteSwapProc);
  vxkit::install_pump();
  return 0;
}

SInt16 ASI_INITGLOBALS(PortGlobalsRecord* record) {
  g_globals = record;
  g_global_slots = 0;
  if (record) {
    int size = record->recordSize;
    g_global_slots = std::clamp((size - 4) / 4, 0, kPortGlobalSlots);
  }
  vx_kit_write_global<SInt16>(kGlobMBarHeight, 0);
  vx_kit_sync_globals();
  DWORD version = GetVersion();
  DWORD flags = GetWinFlags();
  if ((version & 0xFF) < 3) return 1;
  if (!(flags & (WF_CPU386 | WF_CPU486))) return 2;
  if (!(flags & WF_PMODE) || !(flags & WF_ENHANCED)) return 3;
  return 0;
}

void ASI_SET_MACWIN(const FileTypeEntry* fileTypes, const MenuExtraEntry* menuExtras) {
  g_types.clear();
  g_extras.clear();
  std::vector<VxFileTypeMapping> pairs;
  for (int i = 0; fileTypes && i < 256 && fileTypes[i].type != 0; i++) {
    g_types.push_back(fileTypes[i]);
    g_types.back().caption[32] = 0;
    VxFileTypeMapping m{};
    m.type = fileTypes[i].type;
    std::memcpy(m.extension, fileTypes[i].extension, 3);
    m.extension[3] = 0;
    pairs.push_back(m);
  }
  // Readers walk the list up to its entry of type 0, as the program's own table ends.
  if (!g_types.empty()) g_types.push_back(FileTypeEntry{});
  for (int i = 0; menuExtras && i < 64 && !(menuExtras[i].flags & kMenuExtraEnd); i++) {
    g_extras.push_back(menuExtras[i]);
    g_extras.back().text[63] = 0;
  }
  if (!pairs.empty()) vx_set_file_type_table(pairs.data(), pairs.size());
}

void ASI_EXITSESSION() {
  if (!g_started) return;
  for (FARPROC& p : g_made) {
    if (p && g_session.procFreer) g_session.procFreer(p);
    p = nullptr;
  }
  if (g_session.ownResourceTypes && g_session.byteSwapProc) vx_res_set_swap_hook(nullptr, nullptr);
  g_started = false;
  g_session = PortSessionRecord{};
  vxkit::uninstall_pump();
}

UInt32 ASI_SETFLAGS(SInt16, SInt16, UInt32 mask, UInt32 value) {
  UInt32 old = g_options;
  g_options = (g_options & ~mask) | (value & mask);
  return old;
}
UInt32 vx_kit_options() { return g_options; }

SInt32 ASI_SYSTEMVALUE(SInt16 set, SInt16 index, SInt32 value, SInt32) {
  if (index < 0 || index >= 16) return 0;
  SInt32 old = g_system_values[index];
  if (set) g_system_values[index] = value;
  return old;
}

bool vx_kit_session_started() { return g_started; }
const PortSessionRecord& vx_kit_session() { return g_session; }
const PortGlobalsRecord* vx_kit_globals() { return g_globals; }

void* vx_kit_global_slot(int slot) {
  if (!g_globals || slot < 0 || slot >= g_global_slots) return nullptr;
  return g_globals->slot[slot];
}

void vx_kit_sync_globals() {
  if (!g_globals) return;
  vx_kit_write_global<UInt32>(kGlobTicks, TickCount());
  vx_kit_write_global<SInt16>(kGlobMemErr, MemError());
  vx_kit_write_global<SInt16>(kGlobResErr, ResError());
  vx_kit_write_global<UInt32>(kGlobDoubleTime, GetDblTime());
  vx_kit_write_global<UInt32>(kGlobCaretTime, GetCaretTime());
  vx_kit_write_global<UInt16>(kGlobSysEvtMask, vx_event_mask());
  vx_kit_write_global<QHdr>(kGlobEventQueue, *GetEvQHdr());
}

const FileTypeEntry* vx_kit_file_types() { return g_types.empty() ? nullptr : g_types.data(); }
const MenuExtraEntry* vx_kit_menu_extras() { return g_extras.empty() ? nullptr : g_extras.data(); }

OSType vx_kit_type_for_extension(const char* ext) {
  if (!ext) return 0;
  std::string want(ext);
  for (auto& c : want) c = char(std::toupper(uint8_t(c)));
  for (const auto& t : g_types) {
    std::string e(t.extension, strnlen(t.extension, 3));
    for (auto& c : e) c = char(std::toupper(uint8_t(c)));
    if (!e.empty() && e == want) return t.type;
  }
  return 0;
}

bool vx_kit_extension_for_type(OSType type, char extension[4]) {
  for (const auto& t : g_types)
    if (t.type == type && type != 0) {
      std::memcpy(extension, t.extension, 3);
      extension[3] = 0;
      return true;
    }
  return false;
}

SInt16 vx_kit_call_scrap(SInt16 request, SInt16 format, HDC dc, Handle scrap, OSType type, void* data, SInt32* length) {
  if (!g_started || !g_session.scrapProc) return 0;
  return g_session.scrapProc(request, format, dc, scrap, type, data, length);
}

const OSType* vx_kit_own_resource_types() { return g_session.ownResourceTypes; }
KitByteSwapProc vx_kit_byte_swap_proc() { return g_session.byteSwapProc; }

void vx_kit_reset() {
  ASI_EXITSESSION();
  g_globals = nullptr;
  g_global_slots = 0;
  g_types.clear();
  g_extras.clear();
  g_options = 0;
  std::memset(g_system_values, 0, sizeof g_system_values);
  vxkit::clear_windows();
  vx_scrap_reset();
}
