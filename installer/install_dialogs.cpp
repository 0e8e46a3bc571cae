/*
 * Takes the user through the questions before the copy, in dialogs that end with 1 to go on and 0
 * to stop. INFODLGPROC shows the opening picture, which draw_install_splash reads from the source
 * directory. PREFSDLGPROC takes the source path, has the paths checked, runs SUMMARYDLGPROC for a
 * last confirmation and then makes the directories. The resulting paths stay in installer(), where
 * the copy finds them.
 */
#include "installer/install_dialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "installer/install_checks.h"
#include "installer/install_ids.h"
#include "installer/install_messages.h"
#include "installer/install_progress.h"
#include "installer/install_state.h"
#include "installer/instlib.h"
#include "platform/win/bmp_file.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/win/globalmem.h"

// The result is the value given to EndDialog, or -1 when the dialog cannot be made, so callers
// must test for 1 rather than for non-zero.
int install_run_dialog(const char* templateName, DLGPROC proc, HWND owner) {
  return DialogBox(installer().instance, templateName, owner, proc);
}

HPALETTE create_install_palette() {
  // LOGPALETTE already holds one entry, so room for 255 more makes 256.
  std::vector<uint8_t> mem(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* pal = new (mem.data()) LOGPALETTE;
  pal->palVersion = 0x300;
  pal->palNumEntries = 256;
  for (int i = 0; i < 256; i++) {
    PALETTEENTRY& e = pal->palPalEntry[i];
    // Bits 0 to 2 of i give red, 3 to 5 green and 6 to 7 blue, in steps of 32, 32 and 64: entry
    // 100 is (128, 128, 64).
    e.peRed = BYTE((i % 8) * 32);
    e.peGreen = BYTE(((i / 8) % 8) * 32);
    e.peBlue = BYTE((i / 64) * 64);
    e.peFlags = PC_NOCOLLAPSE;
  }
  return CreatePalette(pal);
}

bool draw_install_splash(HDC dc, POINT at, const char* path) {
  std::string splash = install_string(ires::splash_file);
  HFILE f = _lopen(path, OF_READ);
  if (f == HFILE_ERROR) {
    install_message(ires::msg_cannot_find, kInstallWarn, path);
    return false;
  }
  LONG length = _llseek(f, 0, 2);
  _llseek(f, 0, 0);
  // The extra byte keeps the request above zero when the file is empty.
  HGLOBAL handle = length >= 0 ? GlobalAlloc(GMEM_MOVEABLE, DWORD(length) + 1) : nullptr;
  if (!handle) {
    _lclose(f);
    install_message(ires::msg_no_memory, kInstallStop);
    return false;
  }
  auto* bytes = static_cast<uint8_t*>(GlobalLock(handle));
  // Records of 128 bytes, then the rest.
  bool complete = true;
  LONG done = 0;
  // A file of 300 bytes takes two records and then 44 bytes. A short read clears complete, so a
  // partly read file is not decoded.
  for (LONG i = 0; i < length / 128 && complete; i++, done += 128)
    complete = _lread(f, bytes + done, 128) == 128;
  if (complete && length % 128) complete = _lread(f, bytes + done, UINT(length % 128)) == UINT(length % 128);
  _lclose(f);
  std::string why;
  HBITMAP picture = complete ? vx_bitmap_from_bmp_file(bytes, size_t(length), &why) : nullptr;
  GlobalUnlock(handle);
  GlobalFree(handle);
  if (!picture) {
    install_message(ires::msg_bad_file, kInstallWarn, splash.c_str());
    return false;
  }
  HPALETTE palette = nullptr, before = nullptr;
  // The palette has to be realized before BitBlt for the picture's colours to be matched to it.
  // The former one is selected again at the end, so that this one can be deleted.
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) {
    palette = create_install_palette();
    before = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  BITMAP info;
  GetObject(picture, sizeof info, &info);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP old = SelectObject(mem, picture);
  BitBlt(dc, at.x, at.y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
  // A bitmap must not be deleted while a DC still has it selected, so the old one goes back first.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(picture);
  if (palette) {
    SelectPalette(dc, before, FALSE);
    DeleteObject(palette);
  }
  return true;
}

BOOL CALLBACK INFODLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      install_center_window(dialog, nullptr);
      return TRUE;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != ires::splash_item) return FALSE;
      char path[kInstallPathSize];
      std::string name = install_string(ires::splash_file);
      // A path that is too long or a picture that cannot be drawn ends the dialog with 0, just as
      // Cancel does.
      if (!instlib_join(path, sizeof path, installer().source, name.c_str()) ||
          !draw_install_splash(item->hDC, POINT{item->rcItem.left, item->rcItem.top}, path))
        EndDialog(dialog, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) EndDialog(dialog, 1);
      else if (wParam == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

BOOL CALLBACK SUMMARYDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      install_center_window(dialog, nullptr);
      SetDlgItemText(dialog, int(ires::summary_source), installer().source);
      SetDlgItemText(dialog, int(ires::summary_destination), installer().destination);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) EndDialog(dialog, 1);
      else if (wParam == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

namespace {
// The sessions path: the destination without its trailing backslash + \SESSIONS.
bool form_sessions_path() {
  Installer& in = installer();
  char base[kInstallPathSize];
  std::strcpy(base, in.destination);
  size_t n = std::strlen(base);
  if (n > 0 && base[n - 1] == '\\') base[n - 1] = 0;
  std::string sessions = install_string(ires::sessions_folder);
  if (!instlib_join(in.sessions, sizeof in.sessions, base, sessions.c_str())) {
    install_message(ires::msg_bad_path, kInstallWarn, in.destination);
    return false;
  }
  return true;
}
}  // namespace

BOOL CALLBACK PREFSDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  Installer& in = installer();
  switch (msg) {
    case WM_INITDIALOG:
      install_center_window(dialog, nullptr);
      SetDlgItemText(dialog, int(ires::source_field), in.source);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (wParam != IDOK) return FALSE;
      // The path is read only on OK, so Cancel leaves in.source as it was. The size includes the
      // terminator, so at most 128 characters are taken.
      GetDlgItemText(dialog, int(ires::source_field), in.source, int(sizeof in.source));
      // A failed step returns without EndDialog, so the dialog stays open for another try. The
      // chain below stops at its first failure: no directory is made until both paths pass and the
      // summary returns 1.
      if (!validate_install_destination() || !form_sessions_path()) return TRUE;
      // The destination is made before the folder inside it.
      if (validate_install_source() && validate_install_destination() &&
          install_run_dialog("INSTALL_SUMMARY", SUMMARYDLGPROC, dialog) == 1 &&
          install_make_directory_path(in.destination) && make_sessions_directory())
        EndDialog(dialog, 1);
      return TRUE;
  }
  return FALSE;
}
