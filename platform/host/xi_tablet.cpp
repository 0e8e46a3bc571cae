#include "platform/host/xi_tablet.h"

// Our headers before X's, whose macros (None, Status, Bool) they would trip on.
#include "platform/base/log.h"
#include "platform/host/host.h"
#include "platform/host/pen_input.h"
#include "platform/host/pen_valuators.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vxhost {
namespace {

int g_x_error = 0;
int trap_error(Display*, XErrorEvent* e) {
  g_x_error = e->error_code;
  return 0;
}

struct Pen {
  PenTracker tracker;
  XDevice* xi1 = nullptr;  // the XInput 1 handle, for proximity events
  int proximity_in = -1, proximity_out = -1;
  int window_x = 0, window_y = 0;  // where the pen last put the pointer, in window pixels
};

class XiTabletReader : public XiTablet {
 public:
  ~XiTabletReader() override {
    for (Pen& p : pens_)
      if (p.xi1) XCloseDevice(display_, p.xi1);
  }

  bool open(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    renderer_ = renderer;
    int event_base, error_base;
    if (!XQueryExtension(display_, "XInputExtension", &opcode_, &event_base, &error_base)) return false;
    // SDL has already agreed an XInput2 version on this display; a second
    // agreement may be refused, which must not end the program.
    XSync(display_, False);
    g_x_error = 0;
    XErrorHandler before = XSetErrorHandler(trap_error);
    int major = 2, minor = 2;
    XIQueryVersion(display_, &major, &minor);
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
    for (int i = 0; devices && i < count; ++i) take_device(devices[i]);
    if (devices) XIFreeDeviceInfo(devices);
    XSync(display_, False);
    XSetErrorHandler(before);
    if (pens_.empty()) return false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
  }

  bool filter(const SDL_Event& e) override {
    switch (e.type) {
      case SDL_SYSWMEVENT:
        // An XInput2 event's data lives only while SDL hands it over: read it here.
        if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11) x_event(e.syswm.msg->msg.x11.event);
        return true;  // nothing else reads them
      case SDL_MOUSEMOTION:
        return e.motion.which != SDL_TOUCH_MOUSEID && made_by_pen(e.motion.x, e.motion.y);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        return e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
               made_by_pen(e.button.x, e.button.y);
      default:
        return false;
    }
  }

  std::vector<std::string> pens() const override {
    std::vector<std::string> names;
    for (const Pen& p : pens_) names.push_back(p.tracker.device().name);
    return names;
  }

 private:
  void take_device(const XIDeviceInfo& d) {
    if (d.use != XISlavePointer && d.use != XIFloatingSlave) return;
    std::vector<ValuatorInfo> valuators;
    for (int c = 0; c < d.num_classes; ++c) {
      if (d.classes[c]->type != XIValuatorClass) continue;
      const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
      if (v->number < 0 || v->number > 255) continue;
      if (valuators.size() <= size_t(v->number)) valuators.resize(size_t(v->number) + 1);
      ValuatorInfo& info = valuators[size_t(v->number)];
      if (v->label) {
        char* name = XGetAtomName(display_, v->label);
        if (name) info.label = name, XFree(name);
      }
      info.min = v->min, info.max = v->max;
    }
    PenDevice pen;
    if (!describe_pen(d.deviceid, d.name ? d.name : "", valuators, &pen)) return;

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_Motion);
    XISetMask(bits, XI_ButtonPress);
    XISetMask(bits, XI_ButtonRelease);
    XIEventMask mask{d.deviceid, int(sizeof bits), bits};
    XISelectEvents(display_, window_, &mask, 1);

    Pen p{PenTracker(pen)};
    // XInput2 has no proximity events; the device's XInput 1 ones tell when
    // the pen leaves the tablet's range.
    p.xi1 = XOpenDevice(display_, XID(d.deviceid));
    if (p.xi1) {
      bool has_proximity = false;
      for (int i = 0; i < p.xi1->num_classes; ++i) has_proximity |= p.xi1->classes[i].input_class == ProximityClass;
      if (has_proximity) {
        XEventClass classes[2];
        ProximityIn(p.xi1, p.proximity_in, classes[0]);
        ProximityOut(p.xi1, p.proximity_out, classes[1]);
        XSelectExtensionEvent(display_, window_, classes, 2);
      }
    }
    vx_log("host", "tablet: " + pen.name + (pen.eraser ? " (eraser)" : " (pen)"));
    pens_.push_back(std::move(p));
  }

  Pen* pen_by_id(int id) {
    for (Pen& p : pens_)
      if (p.tracker.device().id == id) return &p;
    return nullptr;
  }

  // A pen moving or tapping also moves and presses the pointer it drives:
  // those pointer events arrive right after the pen's own, at its place.
  bool made_by_pen(int window_x, int window_y) const {
    for (const Pen& p : pens_)
      if (p.tracker.in_proximity() && std::abs(window_x - p.window_x) <= 1 && std::abs(window_y - p.window_y) <= 1)
        return true;
    return false;
  }

  void to_screen(double wx, double wy, int* sx, int* sy) const {
    float lx = float(wx), ly = float(wy);
    SDL_RenderWindowToLogical(renderer_, float(wx), float(wy), &lx, &ly);
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    *sx = std::clamp(int(std::floor(lx)), 0, std::max(0, w - 1));
    *sy = std::clamp(int(std::floor(ly)), 0, std::max(0, h - 1));
  }

  void x_event(XEvent& xe) {
    if (xe.type == GenericEvent && xe.xcookie.extension == opcode_ && xe.xcookie.data) {
      const int type = xe.xcookie.evtype;
      if (type != XI_Motion && type != XI_ButtonPress && type != XI_ButtonRelease) return;
      const auto* d = static_cast<const XIDeviceEvent*>(xe.xcookie.data);
      Pen* p = pen_by_id(d->deviceid);
      if (!p || d->event != window_) return;
      PenEvent ev;
      ev.kind = type == XI_Motion ? PenEventKind::Motion : type == XI_ButtonPress ? PenEventKind::Press
                                                                                  : PenEventKind::Release;
      ev.button = d->detail;
      const double* value = d->valuators.values;
      for (int i = 0; i < d->valuators.mask_len * 8; ++i)
        if (XIMaskIsSet(d->valuators.mask, i)) ev.values.push_back({i, *value++});
      p->window_x = int(std::floor(d->event_x)), p->window_y = int(std::floor(d->event_y));
      to_screen(d->event_x, d->event_y, &ev.x, &ev.y);
      apply(p->tracker.take(ev));
      return;
    }
    for (Pen& p : pens_) {
      if (!p.xi1 || (xe.type != p.proximity_in && xe.type != p.proximity_out)) continue;
      const auto& prox = reinterpret_cast<const XProximityNotifyEvent&>(xe);
      if (prox.deviceid != p.xi1->device_id) continue;
      PenEvent ev;
      ev.kind = xe.type == p.proximity_in ? PenEventKind::ProximityIn : PenEventKind::ProximityOut;
      for (int i = 0; i < prox.axes_count && i < 6; ++i) ev.values.push_back({prox.first_axis + i, double(prox.axis_data[i])});
      p.window_x = prox.x, p.window_y = prox.y;
      to_screen(prox.x, prox.y, &ev.x, &ev.y);
      apply(p.tracker.take(ev));
      return;
    }
  }

  static void apply(const PenAction& a) {
    const uint16_t mods = host_modifiers();
    switch (a.kind) {
      case PenActionKind::Sample:
        post_pen_sample(a.x, a.y, a.pressure, a.tilt_x, a.tilt_y, a.bearing, mods, a.eraser);
        break;
      case PenActionKind::Lift: post_pen_lift(mods); break;
      case PenActionKind::Away: post_pen_away(mods); break;
      case PenActionKind::Nothing: break;
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  int opcode_ = 0;
  std::vector<Pen> pens_;
};

}  // namespace

std::unique_ptr<XiTablet> open_xi_tablet(SDL_Window* window, SDL_Renderer* renderer) {
  auto reader = std::make_unique<XiTabletReader>();
  if (!reader->open(window, renderer)) return nullptr;
  return reader;
}

}  // namespace vxhost
