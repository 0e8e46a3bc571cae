// Backend choice, the screen, and waiting for input on the real or virtual clock.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "platform/host/cursor.h"
#include "platform/host/drive.h"
#include "platform/host/host.h"
#include "platform/host/host_backend.h"
#include "platform/host/host_internal.h"
#include "platform/host/input_queue.h"
#include "platform/memory/memory.h"
#include "platform/osutils/clock.h"

namespace {

using steady = std::chrono::steady_clock;

std::unique_ptr<vxhost::Backend> g_backend;
HostScreen g_screen;
bool (*g_backlog)() = nullptr;
// The program has been told "nothing" since it last took input: a script may step on a poll.
bool g_caught_up = true;
uint64_t g_asks = 0;

std::mutex g_presented_mutex;
bool g_presented = false;
int g_pl = 0, g_pt = 0, g_pr = 0, g_pb = 0;

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

bool take(HostInput* out) {
  if (!vxhost::queue_pop(out)) return false;
  g_caught_up = false;
  return true;
}

bool nothing(HostInput*) {
  g_caught_up = true;
  return false;
}

// Sleeps on the real clock up to `ticks`, pumping the backend, until input is queued.
void real_wait(uint32_t ticks) {
  auto deadline = steady::now() + std::chrono::microseconds(uint64_t(ticks) * 1000000 / 60);
  while (vxhost::queue_empty()) {
    auto now = steady::now();
    if (now >= deadline) return;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    g_backend->wait(uint32_t(std::min<int64_t>(ms, 3600 * 1000)));
    g_backend->pump();
  }
}

}  // namespace

namespace vxhost {

bool start_backend(bool headless, const HostScreen& screen, std::string* error) {
  host_stop();
  g_screen = screen;
  g_screen.pixels.assign(size_t(screen.width) * screen.height, 0);
  auto backend = headless ? make_headless_backend() : make_window_backend();
  std::string why;
  if (!backend->start(g_screen, &why)) {
    if (error) *error = why;
    g_screen = HostScreen{};
    return false;
  }
  g_backend = std::move(backend);
  g_caught_up = true;
  g_asks = 0;
  queue_reset(g_screen.width / 2, g_screen.height / 2);
  host_clear_answers();
  host_clear_unanswered();
  cursor_reset();
  g_backend->cursor_changed();
  {
    std::lock_guard<std::mutex> lock(g_presented_mutex);
    g_presented = false;
  }
  return true;
}

void notify_cursor_changed() {
  if (g_backend) g_backend->cursor_changed();
}

uint64_t ask_count() { return g_asks; }

}  // namespace vxhost

bool host_start(std::string* error) {
  HostScreen screen;
  screen.width = 1024;
  screen.height = 768;
  screen.depth = 32;
  std::string why;
  if (const char* spec = env("VELMORIX_SCREEN"); spec && !vxhost::parse_screen_spec(spec, &screen, &why)) {
    if (error) *error = why;
    return false;
  }
  if (const char* heap = env("VELMORIX_HEAP"); heap && *heap) {
    uint64_t bytes = 0;
    if (!vx_parse_heap_budget(heap, &bytes)) {
      if (error)
        *error = std::string("VELMORIX_HEAP \"") + heap +
                 "\" is not a heap size: a whole number of bytes above 0, or with K, M or G (e.g. 64M)";
      return false;
    }
  }
  const char* drive = env("VELMORIX_DRIVE");
  bool display = env("DISPLAY") || env("WAYLAND_DISPLAY");
  std::string mode = env("VELMORIX_HOST") ? env("VELMORIX_HOST") : "";
  bool headless;
  if (mode == "headless") {
    headless = true;
  } else if (mode == "window") {
    headless = false;
  } else if (mode.empty()) {
    if (!display && !drive) {
      if (error)
        *error =
            "no display to show the program on. Run it on a desktop, under a virtual display "
            "(xvfb-run -a ./velmorix), or headless with a drive script (VELMORIX_DRIVE=script.txt ./velmorix; "
            "see the README's \"Drive scripts\").";
      return false;
    }
    headless = !display;
  } else {
    if (error) *error = "VELMORIX_HOST \"" + mode + "\" is neither \"window\" nor \"headless\"";
    return false;
  }
  if (!vxhost::start_backend(headless, screen, &why)) {
    // A script can still run where no window opens, unless a window was asked for.
    if (headless || mode == "window" || !drive || !vxhost::start_backend(true, screen, nullptr)) {
      if (error) *error = why;
      return false;
    }
    vx_log("host", "no window (" + why + "); running headless");
  }
  if (drive) {
    vxhost::drive_set_program_script(true);
    if (!host_drive_load_file(drive)) {
      if (error) *error = host_drive_error();
      host_stop();
      return false;
    }
  }
  return true;
}

void host_stop() {
  vxhost::drive_reset();
  g_backend.reset();
  g_screen = HostScreen{};
  vxhost::queue_reset(0, 0);
}

bool host_is_headless() { return !g_backend || g_backend->headless(); }

bool host_pen_attached() { return !g_backend || g_backend->pen_attached(); }

HostScreen& host_screen() { return g_screen; }

void host_present(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, g_screen.width);
  bottom = std::min(bottom, g_screen.height);
  if (left >= right || top >= bottom) return;
  {
    std::lock_guard<std::mutex> lock(g_presented_mutex);
    if (!g_presented) {
      g_pl = left, g_pt = top, g_pr = right, g_pb = bottom;
      g_presented = true;
    } else {
      g_pl = std::min(g_pl, left), g_pt = std::min(g_pt, top);
      g_pr = std::max(g_pr, right), g_pb = std::max(g_pb, bottom);
    }
  }
  if (g_backend) g_backend->present(left, top, right, bottom);
}

bool host_take_presented(int* left, int* top, int* right, int* bottom) {
  std::lock_guard<std::mutex> lock(g_presented_mutex);
  if (!g_presented) return false;
  *left = g_pl, *top = g_pt, *right = g_pr, *bottom = g_pb;
  g_presented = false;
  return true;
}

bool host_next_input(HostInput* out, uint32_t timeout_ticks) {
  ++g_asks;
  if (!g_backend) {
    vx_clock_sleep(timeout_ticks);
    return take(out);
  }
  g_backend->flush();
  g_backend->pump();
  if (take(out)) return true;

  bool waiting = timeout_ticks > 0;
  bool held = g_backlog && g_backlog();
  if (held && (waiting || g_caught_up)) vxhost::drive_on_held_ask();
  if ((waiting || g_caught_up) && !held) {
    vxhost::DriveStep step = vxhost::drive_on_ask(timeout_ticks);
    if (take(out)) return true;
    if (step == vxhost::DriveStep::TimeUsed) return nothing(out);
    if (step == vxhost::DriveStep::Blocked && waiting) {
      // The script looks again at the next ask (a menu still being pulled
      // down): a person would, within a tick.
      vx_clock_advance(1);
      return nothing(out);
    }
  }
  if (!waiting) return nothing(out);

  if (vx_clock_is_virtual()) {
    if (vxhost::drive_sleeps_for_real()) {
      // The program's script has ended: keep the clock moving with real time
      // so that a program left running waits without spinning.
      auto t0 = steady::now();
      real_wait(timeout_ticks);
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(steady::now() - t0).count();
      vx_clock_advance(std::min<uint32_t>(timeout_ticks, uint32_t(us * 60 / 1000000)));
    } else {
      g_backend->pump();
      if (vxhost::queue_empty()) vx_clock_advance(timeout_ticks);
    }
  } else {
    real_wait(timeout_ticks);
  }
  return take(out) || nothing(out);
}

void host_post_input(const HostInput& in) {
  vxhost::queue_post(in, false);
  if (g_backend) g_backend->wake();
}

bool host_input_pending() {
  if (g_backend) g_backend->pump();
  return !vxhost::queue_empty();
}

void host_mouse(int* x, int* y, bool* down) {
  if (g_backend) g_backend->pump();
  vxhost::queue_state(x, y, down, nullptr);
}

uint16_t host_modifiers() {
  if (g_backend) g_backend->pump();
  uint16_t m = 0;
  vxhost::queue_state(nullptr, nullptr, nullptr, &m);
  return m;
}

void host_set_backlog_probe(bool (*has_backlog)()) { g_backlog = has_backlog; }

std::vector<uint32_t> host_composited_pixels() {
  std::vector<uint32_t> pixels = g_screen.pixels;
  int x, y;
  vxhost::queue_state(&x, &y, nullptr, nullptr);
  vxhost::cursor_draw(vxhost::cursor_image(), pixels, g_screen.width, g_screen.height, x, y);
  return pixels;
}
