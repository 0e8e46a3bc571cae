#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/host/host.h"
#include "platform/osutils/clock.h"
#include "platform/win/message.h"
#include "tablet/wintab.h"

namespace {

VxWinTabDevice g_device;
bool g_configured = false;  // false: the default device

struct Context {
  LOGCONTEXT lc;
  bool enabled = false;
  std::deque<PACKET> queue;
  int queue_size = 0;
  HostPen last_pen;
  bool pen_seen = false;
  bool pen_pointing = false;  // the last poll took the pen as the pointing device
  int puck_x = 0, puck_y = 0;
  bool puck_down = false;
  UInt32 last_tick = 0;
};
Context* g_ctx = nullptr;

VxWinTabDevice device() {
  if (g_configured) return g_device;
  VxWinTabDevice d;
  // Attached where pen input can arrive: drive scripts on the headless host,
  // a tablet the window host found.
  d.present = host_pen_attached();
  return d;
}

int screen_w() { return std::max(1, host_screen().width); }
int screen_h() { return std::max(1, host_screen().height); }
// Tablet units stay within the 16 bits the program reads of a position.
int extent_x() { int e = device().extent_x; return std::min(e > 0 ? e : screen_w() * 10, 0x7FFF); }
int extent_y() { int e = device().extent_y; return std::min(e > 0 ? e : screen_h() * 10, 0x7FFF); }

bool same_pen(const HostPen& a, const HostPen& b) {
  return a.in_proximity == b.in_proximity && a.touching == b.touching && a.x == b.x && a.y == b.y &&
         a.pressure == b.pressure && a.tilt_x == b.tilt_x && a.tilt_y == b.tilt_y && a.bearing == b.bearing && a.eraser == b.eraser;
}

// A screen position in the context's output units (a negative output extent
// counts downwards from the top, as the system context is asked to).
void place(PACKET* p, int sx, int sy) {
  const LOGCONTEXT& lc = g_ctx->lc;
  LONG tx = LONG(int64_t(sx) * extent_x() / screen_w());
  LONG ty = LONG(int64_t(sy) * extent_y() / screen_h());
  LONG ox = lc.lcOutExtX ? lc.lcOutExtX : extent_x();
  LONG oy = lc.lcOutExtY ? lc.lcOutExtY : -extent_y();
  p->pkX = lc.lcOutOrgX + LONG(int64_t(tx) * std::abs(ox) / extent_x());
  LONG y = LONG(int64_t(ty) * std::abs(oy) / extent_y());
  p->pkY = lc.lcOutOrgY + (oy < 0 ? y : std::abs(oy) - 1 - y);
}

void queue_packet(const PACKET& p) {
  // A full queue loses the newest packets, as the device's does.
  if (int(g_ctx->queue.size()) < g_ctx->queue_size) g_ctx->queue.push_back(p);
}

// A pen in range points until the mouse is used: a lifted pen left the
// pointer where it was, so a mouse that moved from there, or pressed its
// button, has taken over.
bool pen_points(const HostPen& pen, int mouse_x, int mouse_y, bool mouse_down) {
  if (!pen.in_proximity) return false;
  if (pen.touching) return true;
  return !mouse_down && mouse_x == pen.x && mouse_y == pen.y;
}

// Turns what the host reports now into packets: a pen packet for each change
// of the pen (and one a tick while it is held still), one packet out of the
// context when the pen stops pointing, and puck packets while the mouse is
// the pointing device and its button is down.
void poll() {
  Context& c = *g_ctx;
  HostPen pen = host_pen();
  int x = 0, y = 0;
  bool down = false;
  host_mouse(&x, &y, &down);
  UInt32 now = TickCount();
  const bool pen_now = pen_points(pen, x, y, down);
  if (pen_now || c.pen_pointing) {
    bool changed = !c.pen_seen || !same_pen(pen, c.last_pen) || pen_now != c.pen_pointing;
    if (c.enabled && (changed || (pen_now && now != c.last_tick))) {
      PACKET p;
      p.pkStatus = pen_now ? 0 : TPS_PROXIMITY;
      p.pkCursor = pen.eraser ? kCursorEraser : kCursorPen;
      p.pkButtons = pen_now && pen.touching ? 1 : 0;
      place(&p, pen.x, pen.y);
      int pmax = std::max(0, device().pressure_max);
      p.pkNormalPressure = pen_now ? UINT(std::lround(std::clamp(pen.pressure, 0.0, 1.0) * pmax)) : 0;
      p.pkOrientation.orAzimuth = int(std::lround(std::fmod(pen.bearing + 1.0, 1.0) * 3600)) % 3600;
      double lean = std::min(1.0, std::hypot(pen.tilt_x, pen.tilt_y));
      p.pkOrientation.orAltitude = int(std::lround((1.0 - lean) * 900));
      queue_packet(p);
    }
    c.last_pen = pen;
    c.pen_seen = true;
    c.pen_pointing = pen_now;
    c.last_tick = now;
    if (pen_now) return;
    // The pen has just given way: the mouse goes on from this poll.
    c.puck_down = false;
  }
  if (down && !c.puck_down && GetKeyState(VK_LBUTTON) < 0) {
    // The press as the system took it: the pointer may have moved on since,
    // and the stroke begins where the button went down.
    POINT at{};
    GetCursorPos(&at);
    x = at.x, y = at.y;
  }
  if (down || c.puck_down) {
    bool changed = down != c.puck_down || x != c.puck_x || y != c.puck_y;
    if (c.enabled && (changed || now != c.last_tick)) {
      PACKET p;
      p.pkCursor = kCursorPuck;
      p.pkButtons = down ? 1 : 0;
      place(&p, x, y);
      p.pkNormalPressure = UINT(down ? std::max(0, device().pressure_max) : 0);
      p.pkOrientation.orAltitude = 900;
      queue_packet(p);
    }
  }
  c.puck_x = x, c.puck_y = y, c.puck_down = down;
  c.last_tick = now;
}

bool valid(HCTX ctx) { return ctx && ctx == g_ctx; }

UINT wt_info(UINT category, UINT index, void* out) {
  VxWinTabDevice d = device();
  if (!d.present) return 0;
  switch (category) {
    case 0:
      return 1;
    case WTI_DEFCONTEXT: {
      LOGCONTEXT lc;
      lc.lcOptions = CXO_SYSTEM;
      lc.lcPktRate = UINT(std::max(0, d.packet_rate));
      lc.lcPktData = PK_STATUS | PK_CURSOR | PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE | PK_ORIENTATION;
      lc.lcInExtX = lc.lcOutExtX = extent_x();
      lc.lcInExtY = lc.lcOutExtY = extent_y();
      lc.lcSysMode = 0;
      lc.lcSysExtX = screen_w();
      lc.lcSysExtY = screen_h();
      if (out) *static_cast<LOGCONTEXT*>(out) = lc;
      return sizeof(LOGCONTEXT);
    }
    case WTI_DEVICES:
      if (index == DVC_PKTRATE) {
        if (out) *static_cast<UINT*>(out) = UINT(std::max(0, d.packet_rate));
        return sizeof(UINT);
      }
      if (index == DVC_NPRESSURE) {
        AXIS a;
        a.axMax = d.pressure_max;
        a.axResolution = 1;
        if (out) *static_cast<AXIS*>(out) = a;
        return sizeof(AXIS);
      }
      return 0;
  }
  return 0;
}

HCTX wt_open(HWND, LOGCONTEXT* lc, BOOL enable) {
  if (!lc || !device().present || g_ctx) return nullptr;
  g_ctx = new Context;
  g_ctx->lc = *lc;
  g_ctx->enabled = enable != 0;
  g_ctx->queue_size = std::max(1, device().default_queue);
  // Packets start with what happens after the opening.
  g_ctx->last_pen = host_pen();
  g_ctx->pen_seen = true;
  host_mouse(&g_ctx->puck_x, &g_ctx->puck_y, &g_ctx->puck_down);
  g_ctx->pen_pointing = pen_points(g_ctx->last_pen, g_ctx->puck_x, g_ctx->puck_y, g_ctx->puck_down);
  g_ctx->last_tick = TickCount();
  return g_ctx;
}

BOOL wt_close(HCTX ctx) {
  if (!valid(ctx)) return FALSE;
  delete g_ctx;
  g_ctx = nullptr;
  return TRUE;
}

int wt_packets_get(HCTX ctx, int max, void* buffer) {
  if (!valid(ctx) || max <= 0) return 0;
  // Emptying the queue drops what the device queued so far; what it
  // reports next starts from how things are then (a press, a pen that left).
  if (buffer) poll();
  int n = std::min<int>(max, int(g_ctx->queue.size()));
  for (int i = 0; i < n; ++i) {
    if (buffer) static_cast<PACKET*>(buffer)[i] = g_ctx->queue.front();
    g_ctx->queue.pop_front();
  }
  return n;
}

BOOL wt_enable(HCTX ctx, BOOL enable) {
  if (!valid(ctx)) return FALSE;
  g_ctx->enabled = enable != 0;
  return TRUE;
}

BOOL wt_overlap(HCTX ctx, BOOL) { return valid(ctx) ? TRUE : FALSE; }

BOOL wt_get(HCTX ctx, LOGCONTEXT* lc) {
  if (!valid(ctx) || !lc) return FALSE;
  *lc = g_ctx->lc;
  return TRUE;
}

int wt_queue_size_get(HCTX ctx) { return valid(ctx) ? g_ctx->queue_size : 0; }

BOOL wt_queue_size_set(HCTX ctx, int n) {
  if (!valid(ctx) || n <= 0 || n > device().max_queue) return FALSE;
  g_ctx->queue_size = n;
  g_ctx->queue.clear();
  return TRUE;
}

}  // namespace

bool load_wintab(WinTabEntries* e) {
  if (!device().present || !e) return false;
  e->WTInfo = wt_info;
  e->WTOpen = wt_open;
  e->WTClose = wt_close;
  e->WTPacketsGet = wt_packets_get;
  e->WTEnable = wt_enable;
  e->WTOverlap = wt_overlap;
  e->WTGet = wt_get;
  e->WTQueueSizeGet = wt_queue_size_get;
  e->WTQueueSizeSet = wt_queue_size_set;
  return true;
}

void unload_wintab() {
  if (g_ctx) wt_close(g_ctx);
}

void vx_wintab_configure(const VxWinTabDevice* d) {
  g_configured = d != nullptr;
  g_device = d ? *d : VxWinTabDevice{};
}

VxWinTabDevice vx_wintab_device() { return device(); }

int vx_wintab_queued() { return g_ctx ? int(g_ctx->queue.size()) : 0; }
int vx_wintab_queue_size() { return g_ctx ? g_ctx->queue_size : 0; }
bool vx_wintab_enabled() { return g_ctx && g_ctx->enabled; }
