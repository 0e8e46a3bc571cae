#include "tablet/tablet_sources.h"

#include <algorithm>
#include <cctype>

#include "platform/base/log.h"
#include "platform/host/host.h"
#include "platform/kit/forward.h"
#include "platform/kit/session.h"
#include "platform/osutils/clock.h"
#include "platform/win/dos.h"
#include "platform/win/gdi.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "tablet/wintab.h"

namespace vxtablet {
namespace {

// ---- the product tablet driver

struct Product {
  HINSTANCE loaded = nullptr;  // a module this driver loaded itself (freed at close)
  VelmoraIdentProc ident = nullptr;
  VelmoraModeProc mode = nullptr;
  GetVelmoraInfoProc info = nullptr;
  GetVelmoraDataProc data = nullptr;
} g_product;

bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

bool bind_product(HINSTANCE module) {
  if (!module) return false;
  Product p;
  p.ident = reinterpret_cast<VelmoraIdentProc>(GetProcAddress(module, "VelmoraIdent"));
  p.mode = reinterpret_cast<VelmoraModeProc>(GetProcAddress(module, "VelmoraMode"));
  p.info = reinterpret_cast<GetVelmoraInfoProc>(GetProcAddress(module, "GetVelmoraInfo"));
  p.data = reinterpret_cast<GetVelmoraDataProc>(GetProcAddress(module, "GetVelmoraData"));
  if (!p.ident || !p.mode || !p.info || !p.data) return false;
  char text[256] = {};
  p.ident(text);
  text[255] = 0;  // a driver that fills the whole buffer still gives a bounded name
  if (!equal_ignoring_case(text, "VELMORA")) return false;
  g_product.ident = p.ident, g_product.mode = p.mode, g_product.info = p.info, g_product.data = p.data;
  return true;
}

void take_product_info() {
  DriverState& s = state();
  TabletDriverInfo info{};
  g_product.info(&info);
  TabletRecord& r = s.record;
  r.screen_left = info.screen_left, r.screen_top = info.screen_top;
  r.screen_right = info.screen_right, r.screen_bottom = info.screen_bottom;
  // A driver reporting no tablet area maps the tablet onto the screen one to one.
  if (info.tablet_right <= info.tablet_left || info.tablet_bottom <= info.tablet_top) {
    r.tablet_left = r.screen_left, r.tablet_top = r.screen_top;
    r.tablet_right = r.screen_right, r.tablet_bottom = r.screen_bottom;
  } else {
    r.tablet_left = info.tablet_left, r.tablet_top = info.tablet_top;
    r.tablet_right = info.tablet_right, r.tablet_bottom = info.tablet_bottom;
  }
  s.levels = std::max<SInt16>(info.pressure_levels, 0);
  s.max_pressure = std::max<SInt16>(SInt16(s.levels - 1), 0);
  r.pressure_levels = s.levels;
}

SInt16 read_product() {
  DriverState& s = state();
  TabletDriverSample d{};
  if (g_product.data(&d) < 0) return -1;
  TabletRecord& r = s.record;
  SInt16 p = d.pressure;
  if (s.levels <= 1 || p < 0) p = 0;
  else if (p >= s.levels) p = SInt16(s.levels - 1);
  r.pressure = p;
  r.time_stamp = d.serial;
  r.x = d.x, r.y = d.y;
  r.tilt_x = d.tilt_x, r.tilt_y = d.tilt_y;
  r.button = d.button ? 1 : 0;
  r.status = d.status == 0xFF ? kTabletMouseSample : d.status == 0 ? 0 : kTabletInProximity;
  return 1;
}

// ---- WinTab

WinTabEntries g_wt;
HCTX g_ctx = nullptr;

void flush_packets() {
  if (g_ctx && g_wt.WTPacketsGet) g_wt.WTPacketsGet(g_ctx, 10000, nullptr);
}

SInt16 read_wintab() {
  DriverState& s = state();
  PACKET pk;
  if (!g_ctx || !g_wt.WTPacketsGet || g_wt.WTPacketsGet(g_ctx, 1, &pk) < 1) return -1;
  TabletRecord& r = s.record;
  LONG top = std::max<LONG>(s.levels - 1, 0);
  r.pressure = SInt16(std::min<LONG>(LONG(std::min<UINT>(pk.pkNormalPressure, 0x7FFF)), top));
  r.time_stamp = ++s.serial;
  r.x = pk.pkX, r.y = pk.pkY;
  r.button = (pk.pkButtons & 1) ? 1 : 0;
  r.status = (pk.pkStatus & TPS_PROXIMITY) ? 0 : kTabletInProximity;
  return 1;
}

// ---- the mouse

Point g_mouse{0, 0};        // global, as the last mouse message or the pointer gave it
Point g_sampled{0, 0};      // where the last sample was taken, and when
UInt32 g_sampled_tick = 0;
bool g_press_waiting = false;  // the press a stroke starts from is still to be reported
Point g_press{0, 0};

bool same_point(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// The pointer as the kit has handed it out (not input still waiting at the host).
Point kit_pointer() {
  POINT p{};
  GetCursorPos(&p);
  return Point{int16_t(p.y), int16_t(p.x)};
}

bool button_down() { return GetKeyState(VK_LBUTTON) < 0; }

void fill_mouse_record(UInt32 now) {
  TabletRecord& r = state().record;
  r.pressure = 0;
  r.time_stamp = SInt32(now);
  r.x = g_mouse.h, r.y = g_mouse.v;
  r.button = button_down() ? 1 : 0;
  r.status = kTabletMouseSample;
}

// Sampling starts once the program has taken the press: the pointer may
// have moved on since, but the stroke begins where the button went down.
void start_mouse() {
  g_press_waiting = button_down();
  g_press = kit_pointer();
}

SInt16 read_mouse() {
  UInt32 now = TickCount();
  if (g_press_waiting) {
    g_press_waiting = false;
    g_mouse = g_sampled = g_press;
    g_sampled_tick = now;
    fill_mouse_record(now);
    state().record.button = 1;
    return 1;
  }
  SInt16 answer = -1;
  HWND frame = vx_kit_session().frame;
  MSG m;
  if (frame && IsWindow(frame) && PeekMessage(&m, frame, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    POINT p{int16_t(LOWORD(uintptr_t(m.lParam))), int16_t(HIWORD(uintptr_t(m.lParam)))};
    ClientToScreen(m.hwnd, &p);
    g_mouse = Point{int16_t(p.y), int16_t(p.x)};
    ASI_EVENTMOUSE(m.hwnd, m.message, m.wParam, m.lParam);
    answer = 1;
  } else {
    // The kit's pump has usually handed the mouse messages out before the
    // program pumps the retrace emulation; while the button is down the
    // pointer still gives a sample whenever it moved or a tick went by.
    g_mouse = kit_pointer();
    if (button_down() && (!same_point(g_mouse, g_sampled) || now != g_sampled_tick)) answer = 1;
  }
  fill_mouse_record(now);
  if (answer == 1) g_sampled = g_mouse, g_sampled_tick = now;
  return answer;
}

}  // namespace

bool open_product_driver() {
  g_product = Product{};
  // A product driver already loaded as the mouse driver, else one in the
  // program folder (and nowhere else: a driver is code the program runs).
  if (bind_product(GetModuleHandle("MOUSE"))) {
  } else {
    std::string path = vx_find_case_insensitive(vx_program_dir(), "MOUSE.DRV");
    if (path.empty()) return false;
    HINSTANCE h = LoadLibrary(path.c_str());
    if (uintptr_t(h) < 32) return false;
    if (!bind_product(h)) {
      FreeLibrary(h);
      g_product = Product{};
      return false;
    }
    g_product.loaded = h;
  }
  DriverState& s = state();
  s.backend = kTabletProductDriver;
  g_product.mode(kVelmoraOpen);
  take_product_info();
  s.record.status = kTabletInProximity;
  return true;
}

bool open_wintab() {
  g_wt = WinTabEntries{};
  g_ctx = nullptr;
  if (!load_wintab(&g_wt)) return false;
  auto give_up = [] {
    unload_wintab();
    g_wt = WinTabEntries{};
    return false;
  };
  if (!g_wt.WTInfo || !g_wt.WTOpen || !g_wt.WTInfo(0, 0, nullptr)) return give_up();
  LOGCONTEXT lc;
  g_wt.WTInfo(WTI_DEFCONTEXT, 0, &lc);
  UINT rate = 0;
  g_wt.WTInfo(WTI_DEVICES, DVC_PKTRATE, &rate);
  rate = std::min<UINT>(rate, 100);
  lc.lcOptions = CXO_SYSTEM;
  lc.lcPktRate = rate;
  lc.lcPktData = lc.lcMoveMask = 0x15C2;
  lc.lcPktMode = 0;
  lc.lcBtnDnMask = lc.lcBtnUpMask = 1;
  lc.lcSysMode = 0;
  lc.lcOutOrgX = lc.lcOutOrgY = 0;
  lc.lcOutExtX = lc.lcInExtX;
  lc.lcOutExtY = -lc.lcInExtY;
  g_ctx = g_wt.WTOpen(vx_kit_session().frame, &lc, TRUE);
  if (!g_ctx) return give_up();
  if (g_wt.WTGet) g_wt.WTGet(g_ctx, &lc);
  // Keep seven seconds of packets; a device refusing that many is asked for
  // ten fewer at a time.
  if (g_wt.WTQueueSizeGet && g_wt.WTQueueSizeSet && g_wt.WTQueueSizeGet(g_ctx) < int(rate) * 7)
    for (int n = int(rate) * 7; n > 0 && !g_wt.WTQueueSizeSet(g_ctx, n); n -= 10) {
    }
  DriverState& s = state();
  TabletRecord& r = s.record;
  r.tablet_left = r.tablet_top = 0;
  r.tablet_right = SInt16(std::clamp<LONG>(lc.lcInExtX, 0, 0x7FFF));
  r.tablet_bottom = SInt16(std::clamp<LONG>(lc.lcInExtY, 0, 0x7FFF));
  r.screen_left = SInt16(lc.lcSysOrgX), r.screen_top = SInt16(lc.lcSysOrgY);
  r.screen_right = SInt16(lc.lcSysOrgX + lc.lcSysExtX), r.screen_bottom = SInt16(lc.lcSysOrgY + lc.lcSysExtY);
  AXIS np;
  if (g_wt.WTInfo(WTI_DEVICES, DVC_NPRESSURE, &np) && np.axMax > 1) {
    s.max_pressure = SInt16(std::min<LONG>(np.axMax, 0x7FFE));
    s.levels = SInt16(s.max_pressure + 1);
  }
  r.status = kTabletInProximity;
  s.backend = kTabletWinTab;
  return true;
}

bool open_pen_windows() {
  if (!GetSystemMetrics(SM_PENWINDOWS)) return false;
  // The pen services answer here, but this system has no installable "pen"
  // driver to give the pen information: as with a driver that does not
  // answer, the next source is tried.
  vx_log("tablet", "pen services without a pen driver: not used");
  return false;
}

void open_mouse() {
  DriverState& s = state();
  s.max_pressure = 69;
  s.levels = 70;
  s.record.status = kTabletInProximity;
  s.record.tablet_right = SInt16(GetSystemMetrics(SM_CXSCREEN));
  s.record.tablet_bottom = SInt16(GetSystemMetrics(SM_CYSCREEN));
  g_mouse = g_sampled = kit_pointer();
  g_sampled_tick = TickCount();
  g_press_waiting = false;
  s.backend = kTabletMouse;
}

void close_backend() {
  DriverState& s = state();
  switch (s.backend) {
    case kTabletProductDriver:
      if (g_product.mode) g_product.mode(kVelmoraClose);
      if (g_product.loaded) FreeLibrary(g_product.loaded);
      g_product = Product{};
      break;
    case kTabletWinTab:
      if (g_ctx && g_wt.WTClose) g_wt.WTClose(g_ctx);
      g_ctx = nullptr;
      unload_wintab();
      g_wt = WinTabEntries{};
      break;
    default:
      break;
  }
  s.backend = kTabletClosed;
}

void start_backend() {
  switch (state().backend) {
    case kTabletProductDriver:
      g_product.mode(kVelmoraStart);
      take_product_info();
      break;
    case kTabletWinTab:
      flush_packets();
      break;
    case kTabletMouse:
      start_mouse();
      break;
    default:
      break;
  }
}

void stop_backend() {
  switch (state().backend) {
    case kTabletProductDriver:
      g_product.mode(kVelmoraStop);
      break;
    case kTabletWinTab:
      flush_packets();
      break;
    case kTabletMouse:
      g_press_waiting = false;
      break;
    default:
      break;
  }
}

SInt16 read_backend() {
  switch (state().backend) {
    case kTabletProductDriver: return read_product();
    case kTabletWinTab: return read_wintab();
    case kTabletMouse: return read_mouse();
    default: return -1;
  }
}

void backend_activation(bool active) {
  if (state().backend != kTabletWinTab || !g_ctx) return;
  if (g_wt.WTEnable) g_wt.WTEnable(g_ctx, active ? TRUE : FALSE);
  if (active && g_wt.WTOverlap) g_wt.WTOverlap(g_ctx, TRUE);
}

}  // namespace vxtablet
