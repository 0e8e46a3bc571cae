#include "fileio/twain_commands.h"

#include <cstring>

#include "fileio/plugin_callbacks.h"
#include "fileio/raster_import.h"
#include "fileio/twain.h"
#include "platform/events/events.h"
#include "platform/kit/message_hook.h"
#include "platform/win/globalmem.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "shell/framework/program_hooks.h"

namespace {

// One-value and enumeration containers in movable global memory.
HGLOBAL one_value(TW_UINT16 type, TW_UINT32 value) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kTwOneValueSize);
  if (!h) return nullptr;
  auto* p = static_cast<UInt8*>(GlobalLock(h));
  std::memcpy(p, &type, 2);
  std::memcpy(p + 2, &value, 4);
  GlobalUnlock(h);
  return h;
}

DWORD item_size(TW_UINT16 type) {
  switch (type) {
    case TWTY_INT8:
    case TWTY_UINT8: return 1;
    case TWTY_INT32:
    case TWTY_UINT32: return 4;
    case TWTY_FRAME: return 16;
    default: return 2;
  }
}

HGLOBAL enumeration(TW_UINT16 type, std::initializer_list<TW_UINT16> items) {
  const DWORD size = kTwEnumerationHeader + item_size(type) * DWORD(items.size());
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!h) return nullptr;
  auto* p = static_cast<UInt8*>(GlobalLock(h));
  const TW_UINT32 count = TW_UINT32(items.size()), current = 0, fallback = 0;
  std::memcpy(p, &type, 2);
  std::memcpy(p + 2, &count, 4);
  std::memcpy(p + 6, &current, 4);
  std::memcpy(p + 10, &fallback, 4);
  DWORD at = kTwEnumerationHeader;
  for (TW_UINT16 v : items) {
    std::memcpy(p + at, &v, 2);
    at += item_size(type);
  }
  GlobalUnlock(h);
  return h;
}

void set_capability(TW_UINT16 cap, TW_UINT16 conType, HGLOBAL container) {
  if (!container) return;
  TW_CAPABILITY c{cap, conType, container};
  twain_call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &c);  // answers are not needed
  GlobalFree(container);
}

struct Focus {
  HWND saved = GetFocus();
  KitMessageHook previous = ASI_SETMESSAGEHOOK(PROCESSDCMESSAGE);
  ~Focus() {
    ASI_SETMESSAGEHOOK(previous);
    if (saved && IsWindow(saved)) SetFocus(saved);
  }
};

}  // namespace

void twain_close_source() {
  if (twain.source_open) {
    TW_USERINTERFACE ui{1, 0, static_cast<HWND>(plugin_platform_data())};
    twain_call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    twain_call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &twain.source, false);
    twain.source_open = false;
  }
  twain.waiting = false;
  unload_twain_manager();
  twain_present = twain.found;
  menus_changed();
}

void twain_acquire() {
  trim_tile_pool_for_acquire();
  Focus focus;
  if (!load_twain_manager()) return;
  twain.source = TW_IDENTITY{};
  if (twain_call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &twain.source, false) != TWRC_SUCCESS) {
    unload_twain_manager();
    return;
  }
  twain.source_open = true;
  set_capability(CAP_XFERCOUNT, TWON_ONEVALUE, one_value(TWTY_INT16, 1));
  set_capability(ICAP_XFERMECH, TWON_ONEVALUE, one_value(TWTY_UINT16, TWSX_MEMORY));
  set_capability(ICAP_PIXELTYPE, TWON_ENUMERATION, enumeration(TWTY_UINT16, {TWPT_RGB, TWPT_GRAY}));
  set_capability(ICAP_PLANARCHUNKY, TWON_ONEVALUE, one_value(TWTY_UINT16, 0));
  set_capability(ICAP_COMPRESSION, TWON_ONEVALUE, one_value(TWTY_UINT16, 0));
  twain_present = false;
  menus_changed();
  TW_USERINTERFACE ui{1, 0, static_cast<HWND>(plugin_platform_data())};
  twain.waiting = true;
  if (twain_call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) != TWRC_SUCCESS) {
    twain_call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &twain.source, false);
    twain.source_open = false;
    twain_close_source();
    return;
  }
  // The hook dispatches the messages; the source's notices end the wait.
  // The wait is modal: what reaches the program's own windows meanwhile
  // waits in the event queue for the main loop.
  while (twain.waiting) {
    StillDown();
    if (twain.waiting) vx_pump_host_input_modal(60);
  }
}

void twain_select_source() {
  Focus focus;
  if (!load_twain_manager()) return;
  TW_IDENTITY chosen{};
  twain_call(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen, false);
  if (twain_call(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen, false) == TWRC_SUCCESS) twain.source = chosen;
  unload_twain_manager();
}
