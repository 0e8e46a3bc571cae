#include "platform/host/input_queue.h"

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/host/keys.h"

namespace {

std::mutex g_mutex;
std::condition_variable g_cond;
std::deque<HostInput> g_queue;
bool g_woken = false;

int g_x = 0, g_y = 0;
bool g_button = false;
uint16_t g_modifiers = 0;
std::bitset<128> g_keys;
HostPen g_pen;

void track_locked(const HostInput& in) {
  switch (in.kind) {
    case HostInputKind::MouseMove:
      g_x = in.x, g_y = in.y;
      g_modifiers = in.modifiers;
      break;
    case HostInputKind::MouseDown:
    case HostInputKind::MouseUp:
      g_x = in.x, g_y = in.y;
      g_modifiers = in.modifiers;
      g_button = in.kind == HostInputKind::MouseDown;
      break;
    case HostInputKind::KeyDown:
    case HostInputKind::KeyUp:
      g_modifiers = in.modifiers;
      if (in.key_code < 128) g_keys[in.key_code] = in.kind == HostInputKind::KeyDown;
      break;
    case HostInputKind::PenSample:
      g_x = in.x, g_y = in.y;
      g_pen.in_proximity = true;
      g_pen.touching = in.pressure > 0;
      g_pen.x = in.x, g_pen.y = in.y;
      g_pen.pressure = in.pressure;
      g_pen.tilt_x = in.tilt_x, g_pen.tilt_y = in.tilt_y;
      g_pen.bearing = in.bearing;
      g_pen.eraser = in.eraser;
      break;
    case HostInputKind::PenUp:
      g_pen.touching = false;
      g_pen.pressure = 0;
      break;
    case HostInputKind::PenAway:
      g_pen.in_proximity = false;
      g_pen.touching = false;
      g_pen.pressure = 0;
      break;
    case HostInputKind::FilesDropped:
    case HostInputKind::CloseRequest:
      break;
  }
}

}  // namespace

namespace vxhost {

void queue_reset(int pointer_x, int pointer_y) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue.clear();
  g_woken = false;
  g_x = pointer_x, g_y = pointer_y;
  g_button = false;
  g_modifiers = 0;
  g_keys.reset();
  g_pen = HostPen{};
}

void queue_post(const HostInput& in, bool coalesce_moves) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    track_locked(in);
    if (coalesce_moves && in.kind == HostInputKind::MouseMove && !g_queue.empty() &&
        g_queue.back().kind == HostInputKind::MouseMove && g_queue.back().modifiers == in.modifiers)
      g_queue.back() = in;
    else
      g_queue.push_back(in);
  }
  g_cond.notify_all();
}

bool queue_pop(HostInput* out) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_queue.empty()) return false;
  *out = std::move(g_queue.front());
  g_queue.pop_front();
  return true;
}

bool queue_empty() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_queue.empty();
}

bool queue_wait(uint32_t ms) {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_cond.wait_for(lock, std::chrono::milliseconds(ms), [] { return !g_queue.empty() || g_woken; });
  g_woken = false;
  return !g_queue.empty();
}

void queue_wake() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_woken = true;
  }
  g_cond.notify_all();
}

}  // namespace vxhost

namespace vxhost {

void queue_set_modifiers(uint16_t modifiers) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_modifiers = modifiers;
}

void queue_state(int* x, int* y, bool* down, uint16_t* modifiers) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (x) *x = g_x;
  if (y) *y = g_y;
  if (down) *down = g_button;
  if (modifiers) *modifiers = g_modifiers;
}

}  // namespace vxhost

bool host_key_is_down(uint8_t key_code) {
  std::lock_guard<std::mutex> lock(g_mutex);
  switch (key_code) {
    case kHostKeyCommand: return (g_modifiers & kHostCmd) != 0;
    case kHostKeyShift: return (g_modifiers & kHostShift) != 0;
    case kHostKeyCapsLock: return (g_modifiers & kHostCapsLock) != 0;
    case kHostKeyOption: return (g_modifiers & kHostOption) != 0;
    case kHostKeyControl: return (g_modifiers & kHostControl) != 0;
    default: return key_code < 128 && g_keys[key_code];
  }
}

HostPen host_pen() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_pen;
}
