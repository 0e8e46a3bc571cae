#include "fileio/twain.h"

#include <cstring>
#include <filesystem>

#include "fileio/plugin_callbacks.h"
#include "platform/base/log.h"
#include "platform/resources/resources.h"
#include "platform/win/dos.h"
#include "platform/win/module.h"
#include "resources/resource_ids.h"

Boolean twain_present = false;
TwainState twain;

namespace {

void copy_item(char* to, size_t size, SInt16 item) {
  Str255 text;
  text[0] = 0;
  GetIndString(text, res::string_list::twain_identity, item);
  const size_t n = std::min<size_t>(text[0], size - 1);
  std::memcpy(to, text + 1, n);
  to[n] = 0;
}

}  // namespace

void init_twain() {
  TW_IDENTITY& a = twain.app;
  a = TW_IDENTITY{};
  a.Id = 0;
  a.Version.MajorNum = 1;
  a.Version.MinorNum = 0;
  a.Version.Language = 13;
  a.Version.Country = 1;
  copy_item(a.Version.Info, sizeof a.Version.Info, res::twain_identity::version_info);
  a.ProtocolMajor = 1;
  a.ProtocolMinor = 0;
  a.SupportedGroups = DG_CONTROL_AND_IMAGE;
  copy_item(a.Manufacturer, sizeof a.Manufacturer, res::twain_identity::manufacturer);
  copy_item(a.ProductFamily, sizeof a.ProductFamily, res::twain_identity::product_family);
  copy_item(a.ProductName, sizeof a.ProductName, res::twain_identity::product_name);
  twain.found = load_twain_manager();
  unload_twain_manager();
  twain_present = twain.found;
}

Boolean load_twain_manager() {
  if (twain.manager_open) return true;
  char dir[260] = {};
  GetWindowsDirectory(dir, sizeof dir);
  std::string path = dir;
  if (path.empty() || path.back() != '\\') path += '\\';
  path += "TWAIN.DLL";
  const std::string host = vx_dos_to_host_path(path);
  std::error_code ec;
  if (host.empty() || !std::filesystem::exists(host, ec)) {
    vx_log("twain", "no source manager at " + path);
    return false;
  }
  HINSTANCE library = LoadLibrary("TWAIN.DLL");
  if (reinterpret_cast<uintptr_t>(library) < 32) return false;
  auto entry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(library, "DSM_ENTRY"));
  HWND parent = static_cast<HWND>(plugin_platform_data());
  if (!entry || entry(&twain.app, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent) != TWRC_SUCCESS) {
    FreeLibrary(library);
    return false;
  }
  twain.library = library;
  twain.entry = entry;
  twain.manager_open = true;
  return true;
}

void unload_twain_manager() {
  if (!twain.library) return;
  if (twain.manager_open) {
    HWND parent = static_cast<HWND>(plugin_platform_data());
    twain.entry(&twain.app, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent);
  }
  FreeLibrary(twain.library);
  twain.library = nullptr;
  twain.entry = nullptr;
  twain.manager_open = false;
}

TW_UINT16 twain_call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, bool toSource) {
  if (!twain.entry) return TWRC_FAILURE;
  return twain.entry(&twain.app, toSource ? &twain.source : nullptr, dg, dat, msg, data);
}

BOOL PROCESSDCMESSAGE(MSG* message) {
  if (!twain.source_open || !message) return FALSE;
  TW_EVENT e{message, MSG_NULL};
  const TW_UINT16 answer = twain_call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &e);
  if (e.TWMessage == MSG_XFERREADY) twain_transfer_ready();
  if (e.TWMessage == MSG_CLOSEDSREQ) twain_close_source();
  return answer != TWRC_NOTDSEVENT;
}
