// The source manager: the triplets of an application, one open source at a
// time, its window while it is enabled and its native-memory transfer.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "platform/win/dialog.h"
#include "platform/win/dos.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_draw.h"
#include "platform/win/globalmem.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/msgbox.h"
#include "platform/win/twain_sources.h"
#include "platform/win/wincontrols.h"
#include "platform/win/window.h"

namespace {

// Posted to the application's window: lParam the TWAIN message the source sends.
constexpr UINT kSourceNotice = WM_USER + 0x3A0;
constexpr const char* kWindowClass = "VxTwainSource";
constexpr int kFileField = 101, kScanButton = 102, kCancelButton = 103;

struct Manager {
  std::vector<VxTwainSource> sources;
  bool open = false;
  HWND parent = nullptr;
  int source = -1;       // the open source
  int chosen = 0;        // the default source, as the user last selected it
  VxTwainSource image;   // what the open source delivers this time
  std::vector<uint8_t> pixels;  // the file source's picture, RGB
  bool enabled = false, ready = false;
  HWND window = nullptr;
  TW_UINT32 next_row = 0;
  size_t next_answer = 0;
};
Manager& manager() {
  static Manager m;
  return m;
}
std::vector<std::string> g_calls;

void note(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, const std::string& more = {}) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X/%04X/%04X", unsigned(dg), unsigned(dat), unsigned(msg));
  g_calls.push_back(more.empty() ? std::string(text) : std::string(text) + " " + more);
}

void fill_identity(int index, TW_IDENTITY* id) {
  *id = TW_IDENTITY{};
  id->Id = TW_UINT32(index + 1);
  id->Version.MajorNum = 1;
  id->Version.Language = 13;
  id->Version.Country = 1;
  id->ProtocolMajor = 1;
  id->SupportedGroups = DG_CONTROL_AND_IMAGE;
  std::snprintf(id->Manufacturer, sizeof id->Manufacturer, "%s", "Stand-in");
  std::snprintf(id->ProductFamily, sizeof id->ProductFamily, "%s", "Sources");
  std::snprintf(id->ProductName, sizeof id->ProductName, "%s", manager().sources[size_t(index)].name.c_str());
}

void notify(TW_UINT16 message) {
  Manager& m = manager();
  if (m.parent) PostMessage(m.parent, kSourceNotice, 0, LPARAM(message));
}

TW_UINT32 unit_bytes(const VxTwainSource& s) {
  return s.planar ? TW_UINT32(std::max(1, s.bits_per_pixel / 8 / std::max<int>(1, s.samples)))
                  : TW_UINT32(std::max(1, s.bits_per_pixel / 8));
}
TW_UINT32 row_bytes(const VxTwainSource& s) { return unit_bytes(s) * TW_UINT32(std::max(0, s.width)) + s.row_padding; }
TW_UINT32 total_rows(const VxTwainSource& s) {
  return TW_UINT32(std::max(0, s.length)) * (s.planar ? TW_UINT32(std::max<int>(1, s.samples)) : 1u);
}

bool load_png(const std::string& path, Manager& m) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  if (image.width > 0x7FFF || image.height > 0x7FFF) {
    png_image_free(&image);
    return false;
  }
  m.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, m.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  const int w = int(image.width);
  m.image.width = w;
  m.image.length = int(image.height);
  m.image.strip_rows = 16;
  m.image.pixel = [w, &m](int x, int y, int c) { return m.pixels[size_t((y * w + x) * 3 + c)]; };
  return true;
}

void scan_clicked(HWND hwnd) {
  Manager& m = manager();
  if (m.image.waits_for_scan && m.image.name == vx_twain_file_source().name) {
    char path[1024] = {};
    GetWindowText(GetDlgItem(hwnd, kFileField), path, sizeof path);
    std::string host = path[0] == '/' ? std::string(path) : vx_dos_to_host_path(path);
    if (host.empty() || !load_png(host, m)) {
      MessageBox(hwnd, "The file could not be read as a PNG picture.", "PNG File Source", MB_OK);
      return;
    }
  }
  m.ready = true;
  notify(MSG_XFERREADY);
}

LRESULT CALLBACK source_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kScanButton) scan_clicked(hwnd);
      if (LOWORD(wParam) == kCancelButton) notify(MSG_CLOSEDSREQ);
      return 0;
    case WM_CLOSE: notify(MSG_CLOSEDSREQ); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND make_window(HWND parent, const VxTwainSource& s) {
  static bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = source_proc;
    wc.lpszClassName = kWindowClass;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    return RegisterClass(&wc) != 0;
  }();
  if (!registered) return nullptr;
  const bool file = s.name == vx_twain_file_source().name;
  // Low on the screen, clear of the program's palettes.
  HWND w = CreateWindow(kWindowClass, s.name.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 300,
                        420, 420, file ? 130 : 100, parent, nullptr, nullptr, nullptr);
  if (!w) return nullptr;
  if (file) {
    CreateWindow("STATIC", "PNG file to scan:", WS_CHILD | WS_VISIBLE | SS_LEFT, 12, 12, 380, 18, w, nullptr,
                 nullptr, nullptr);
    CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 12, 34, 390, 22, w,
                 reinterpret_cast<HMENU>(uintptr_t(kFileField)), nullptr, nullptr);
  }
  const int y = file ? 70 : 36;
  CreateWindow("BUTTON", "Scan", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 222, y, 84, 26, w,
               reinterpret_cast<HMENU>(uintptr_t(kScanButton)), nullptr, nullptr);
  CreateWindow("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 318, y, 84, 26, w,
               reinterpret_cast<HMENU>(uintptr_t(kCancelButton)), nullptr, nullptr);
  UpdateWindow(w);
  return w;
}

void close_window() {
  Manager& m = manager();
  if (m.window) DestroyWindow(m.window);
  m.window = nullptr;
  m.enabled = m.ready = false;
}

std::string capability_note(const TW_CAPABILITY* cap) {
  char text[96];
  if (!cap || !vx_global_valid(cap->hContainer)) return "cap ?";
  const auto* p = static_cast<const uint8_t*>(GlobalLock(cap->hContainer));
  const DWORD size = GlobalSize(cap->hContainer);
  TW_UINT16 type = 0;
  std::string note;
  if (cap->ConType == TWON_ONEVALUE && size >= DWORD(kTwOneValueSize)) {
    TW_UINT32 v = 0;
    std::memcpy(&type, p, 2);
    std::memcpy(&v, p + 2, 4);
    std::snprintf(text, sizeof text, "cap %04X one %u = %u", cap->Cap, unsigned(type), unsigned(v));
    note = text;
  } else if (cap->ConType == TWON_ENUMERATION && size >= DWORD(kTwEnumerationHeader)) {
    TW_UINT32 n = 0;
    std::memcpy(&type, p, 2);
    std::memcpy(&n, p + 2, 4);
    std::snprintf(text, sizeof text, "cap %04X enum %u", cap->Cap, unsigned(type));
    note = text;
    for (TW_UINT32 i = 0; i < n && kTwEnumerationHeader + 2 * (i + 1) <= size; ++i) {
      TW_UINT16 item = 0;
      std::memcpy(&item, p + kTwEnumerationHeader + 2 * i, 2);
      note += " " + std::to_string(item);
    }
  } else {
    note = "cap ?";
  }
  GlobalUnlock(cap->hContainer);
  return note;
}

TW_UINT16 strip(TW_IMAGEMEMXFER* x) {
  Manager& m = manager();
  const VxTwainSource& s = m.image;
  if (m.next_answer < s.answers.size()) {
    const TW_UINT16 a = s.answers[m.next_answer++];
    if (a != TWRC_SUCCESS) return a;
  }
  if (!x || !x->Memory.TheMem) return TWRC_FAILURE;
  const TW_UINT32 bpr = row_bytes(s), total = total_rows(s);
  const TW_UINT32 rows = std::min({s.strip_rows, total - m.next_row, bpr ? x->Memory.Length / bpr : 0});
  if (rows == 0 || m.next_row >= total) return TWRC_FAILURE;
  auto* out = static_cast<uint8_t*>(x->Memory.TheMem);
  const TW_UINT32 unit = unit_bytes(s);
  for (TW_UINT32 r = 0; r < rows; ++r) {
    const TW_UINT32 vrow = m.next_row + r;
    const int plane = s.planar ? int(vrow / TW_UINT32(s.length)) : 0;
    const int y = s.planar ? int(vrow % TW_UINT32(s.length)) : int(vrow);
    uint8_t* row = out + size_t(r) * bpr;
    std::memset(row, 0xA5, bpr);
    for (int px = 0; px < s.width; ++px)
      for (TW_UINT32 b = 0; b < unit; ++b) {
        const int c = s.planar ? plane : (unit >= 3 ? int(b) : 0);
        row[size_t(px) * unit + b] = s.pixel ? s.pixel(px, y, c) : uint8_t(px + y + c);
      }
  }
  x->Compression = s.compression;
  x->BytesPerRow = bpr;
  x->Columns = TW_UINT32(s.width);
  x->Rows = rows;
  x->XOffset = 0;
  x->YOffset = m.next_row;
  x->BytesWritten = rows * bpr;
  m.next_row += rows;
  return m.next_row >= total ? TWRC_XFERDONE : TWRC_SUCCESS;
}

}  // namespace

VxTwainSource vx_twain_file_source() {
  VxTwainSource s;
  s.name = "PNG File Source";
  s.waits_for_scan = true;
  s.resolution = TW_FIX32{72, 0};
  return s;
}

void vx_twain_install(const std::vector<VxTwainSource>& sources) {
  Manager& m = manager();
  close_window();
  m = Manager{};
  m.sources = sources;
  g_calls.clear();
  std::error_code ec;
  std::filesystem::create_directories(vx_windows_dir_host(), ec);
  std::ofstream(vx_windows_dir_host() + "/TWAIN.DLL", std::ios::binary | std::ios::trunc) << kVxTwainMarker;
}

void vx_twain_uninstall() {
  close_window();
  manager() = Manager{};
  std::error_code ec;
  std::filesystem::remove(vx_windows_dir_host() + "/TWAIN.DLL", ec);
}

std::vector<std::string>& vx_twain_calls() { return g_calls; }
HWND vx_twain_source_window() { return manager().window; }

TW_UINT16 DSM_ENTRY(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data) {
  Manager& m = manager();
  if (m.sources.empty()) m.sources = {vx_twain_file_source()};
  if (!(dg == DG_CONTROL && dat == DAT_EVENT)) note(dg, dat, msg, dat == DAT_CAPABILITY ? capability_note(static_cast<TW_CAPABILITY*>(data)) : "");
  if (!origin) return TWRC_FAILURE;
  if (dg == DG_CONTROL && dat == DAT_PARENT) {
    if (msg == MSG_OPENDSM) {
      m.open = true;
      m.parent = data ? *static_cast<HWND*>(data) : nullptr;
      return TWRC_SUCCESS;
    }
    if (msg == MSG_CLOSEDSM) {
      if (m.source >= 0) return TWRC_FAILURE;  // a source is still open
      m.open = false;
      m.parent = nullptr;
      return TWRC_SUCCESS;
    }
    return TWRC_FAILURE;
  }
  if (!m.open) return TWRC_FAILURE;
  if (dg == DG_CONTROL && dat == DAT_IDENTITY) {
    auto* id = static_cast<TW_IDENTITY*>(data);
    if (!id) return TWRC_FAILURE;
    switch (msg) {
      case MSG_GETDEFAULT: fill_identity(m.chosen, id); return TWRC_SUCCESS;
      case MSG_USERSELECT:
        for (size_t i = 0; i < m.sources.size(); ++i) {
          const std::string q = "Scan with " + m.sources[i].name + "?";
          if (m.sources.size() == 1 || MessageBox(m.parent, q.c_str(), "Select Source", MB_YESNO) == IDYES) {
            fill_identity(int(i), id);
            m.chosen = int(i);  // the default from now on
            return TWRC_SUCCESS;
          }
        }
        return TWRC_CANCEL;
      case MSG_OPENDS: {
        if (m.source >= 0) return TWRC_FAILURE;
        const int index = id->Id == 0 ? m.chosen : int(id->Id) - 1;
        if (index < 0 || size_t(index) >= m.sources.size() || !m.sources[size_t(index)].opens) return TWRC_FAILURE;
        m.source = index;
        fill_identity(index, id);
        m.image = m.sources[size_t(index)];
        return TWRC_SUCCESS;
      }
      case MSG_CLOSEDS:
        if (m.source < 0) return TWRC_FAILURE;
        close_window();
        m.source = -1;
        return TWRC_SUCCESS;
      default: return TWRC_FAILURE;
    }
  }
  if (m.source < 0) return TWRC_FAILURE;
  if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
    auto* e = static_cast<TW_EVENT*>(data);
    MSG* w = e ? static_cast<MSG*>(e->pEvent) : nullptr;
    if (!w) return TWRC_NOTDSEVENT;
    e->TWMessage = MSG_NULL;
    if (w->message == kSourceNotice && w->hwnd == m.parent) {
      e->TWMessage = TW_UINT16(w->lParam);
      return TWRC_DSEVENT;
    }
    if (m.window && (w->hwnd == m.window || IsChild(m.window, w->hwnd))) {
      TranslateMessage(w);
      DispatchMessage(w);
      return TWRC_DSEVENT;
    }
    return TWRC_NOTDSEVENT;
  }
  if (dg == DG_CONTROL && dat == DAT_CAPABILITY) return msg == MSG_SET ? TWRC_SUCCESS : TWRC_FAILURE;
  if (dg == DG_CONTROL && dat == DAT_USERINTERFACE) {
    if (msg == MSG_ENABLEDS) {
      if (!m.image.enables || m.enabled) return TWRC_FAILURE;
      const auto* ui = static_cast<TW_USERINTERFACE*>(data);
      m.enabled = true;
      m.next_row = 0;
      m.next_answer = 0;
      m.window = make_window(ui ? ui->hParent : m.parent, m.image);
      if (m.image.close_request) notify(MSG_CLOSEDSREQ);
      else if (!m.image.waits_for_scan) scan_clicked(m.window);
      return TWRC_SUCCESS;
    }
    if (msg == MSG_DISABLEDS) {
      if (!m.enabled) return TWRC_FAILURE;
      close_window();
      return TWRC_SUCCESS;
    }
    return TWRC_FAILURE;
  }
  if (dg == DG_CONTROL && dat == DAT_SETUPMEMXFER && msg == MSG_GET) {
    auto* s = static_cast<TW_SETUPMEMXFER*>(data);
    if (!s || !m.ready) return TWRC_FAILURE;
    const TW_UINT32 one = row_bytes(m.image) * std::max<TW_UINT32>(1, m.image.strip_rows);
    s->MinBufSize = m.image.min_buffer ? m.image.min_buffer : row_bytes(m.image);
    s->Preferred = m.image.preferred_buffer ? m.image.preferred_buffer : one;
    s->MaxBufSize = std::max(s->Preferred, one) * 4;
    return TWRC_SUCCESS;
  }
  if (dg == DG_CONTROL && dat == DAT_PENDINGXFERS && msg == MSG_ENDXFER) {
    if (auto* p = static_cast<TW_PENDINGXFERS*>(data)) p->Count = 0;
    m.ready = false;
    return TWRC_SUCCESS;
  }
  if (dg == DG_IMAGE && dat == DAT_IMAGEINFO && msg == MSG_GET) {
    auto* info = static_cast<TW_IMAGEINFO*>(data);
    if (!info || !m.ready) return TWRC_FAILURE;
    *info = TW_IMAGEINFO{};
    info->XResolution = info->YResolution = m.image.resolution;
    info->ImageWidth = m.image.width;
    info->ImageLength = m.image.length;
    info->SamplesPerPixel = m.image.samples;
    for (int i = 0; i < m.image.samples && i < 8; ++i) info->BitsPerSample[i] = m.image.bits_per_sample;
    info->BitsPerPixel = m.image.bits_per_pixel;
    info->Planar = m.image.planar ? 1 : 0;
    info->PixelType = m.image.pixel_type;
    info->Compression = m.image.compression;
    return TWRC_SUCCESS;
  }
  if (dg == DG_IMAGE && dat == DAT_IMAGEMEMXFER && msg == MSG_GET) {
    if (!m.ready) return TWRC_FAILURE;
    return strip(static_cast<TW_IMAGEMEMXFER*>(data));
  }
  return TWRC_FAILURE;
}
