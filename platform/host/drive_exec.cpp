// Runs a drive script in step with the program: one step (one gesture part)
// each time the program asks for input with nothing queued.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "platform/host/drive.h"
#include "platform/host/drive_script.h"
#include "platform/host/host.h"
#include "platform/host/host_internal.h"
#include "platform/host/input_queue.h"
#include "platform/host/keys.h"
#include "platform/host/pen_input.h"
#include "platform/osutils/clock.h"

namespace {

// How long a script lets the program run without waiting before it calls it
// stuck: polls during `idle`, and asks until an opened menu shows the item.
// A menu shows its items at the first pass of its tracking, and each pass
// takes a tick: a menu still without the item after many passes never has it.
constexpr long kIdlePollLimit = 200000;
constexpr long kMenuPollLimit = 2000;
constexpr int kMenuWaitLimit = 3;
// Asks in a row at which input the program was given is still in its queue
// (a program takes it within a few).
constexpr long kHeldAskLimit = 10000;

std::recursive_mutex g_mutex;
DriveScript g_script;
size_t g_index = 0;    // command running now
std::vector<bool> g_ran_early;  // `answer` and `log` commands run ahead for an interaction
int g_step = 0;        // step within it
int g_line = 0;        // line of the command started last
uint32_t g_wait_left = 0;
bool g_wait_started = false;
long g_polls = 0;      // asks spent in the current step without progress
long g_held_asks = 0;  // asks in a row held back by input the program has not taken
int g_waits = 0;
int g_menu_x = 0, g_menu_y = 0;
uint16_t g_held = 0;   // modifiers pressed with `down`, held until `up`
uint16_t g_latched = 0;  // modifiers pressed with `hold`, held until `release`
bool g_active = false, g_finished = false, g_failed = false;
bool g_program_script = false;
std::string g_error;
std::string g_base_dir;
HostMenuLocator g_locator = nullptr;
HostMenuLister g_lister = nullptr;
HostDiskSwapper g_disk_swapper = nullptr;
HostDriveFailureHandler g_handler;

enum class Outcome { Next, Posted, Blocked, TimeUsed, Failed };

std::string current_dir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string resolve(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return g_base_dir + "/" + path;
}

void default_failure(const std::string& message) {
  std::fprintf(stderr, "velmorix: %s\n", message.c_str());
  std::fflush(stderr);
  std::exit(2);
}

Outcome fail(const std::string& what) {
  host_drive_fail(what);
  return Outcome::Failed;
}

bool on_screen(int x, int y) {
  const HostScreen& s = host_screen();
  return x >= 0 && y >= 0 && x < s.width && y < s.height;
}

Outcome check_point(const DriveCommand& c, int x, int y) {
  if (on_screen(x, y)) return Outcome::Next;
  const HostScreen& s = host_screen();
  return fail("the point " + std::to_string(x) + "," + std::to_string(y) + " is off the " +
              std::to_string(s.width) + "x" + std::to_string(s.height) + " screen");
}

Outcome post_pointer(HostInputKind kind, int x, int y, uint16_t mods) {
  HostInput in;
  in.kind = kind;
  in.x = x, in.y = y;
  in.button = 1;
  in.modifiers = mods | g_latched;
  host_post_input(in);
  return Outcome::Posted;
}

// One tick passes with no input: the program's ask is answered with nothing.
Outcome pause_a_tick(bool waiting, uint32_t* budget) {
  ++g_step;  // time used does not advance the step by itself
  vx_clock_advance(1);
  if (waiting && *budget > 0) --*budget;
  return Outcome::TimeUsed;
}

Outcome post_at_pointer(HostInputKind kind, uint16_t mods) {
  int x, y;
  bool down;
  host_mouse(&x, &y, &down);
  return post_pointer(kind, x, y, mods);
}

Outcome post_key(HostInputKind kind, uint8_t key_code, uint8_t char_code, uint16_t mods) {
  HostInput in;
  in.kind = kind;
  int x, y;
  bool down;
  host_mouse(&x, &y, &down);
  in.x = x, in.y = y;
  in.key_code = key_code;
  in.char_code = char_code;
  in.modifiers = mods | g_latched;
  host_post_input(in);
  return Outcome::Posted;
}

Outcome swap_disk(const DriveCommand& c) {
  std::string folder = resolve(c.paths[1]), why;
  if (!g_disk_swapper) return fail("disk: there are no drives to put a disk into");
  if (!g_disk_swapper(char(std::toupper((unsigned char)c.paths[0][0])), folder, &why)) return fail("disk: " + why);
  vx_log("drive", "disk " + c.paths[0] + " " + folder);
  return Outcome::Next;
}

// One step of command `c`; sets *done when the command has no steps left.
Outcome run_step(const DriveCommand& c, bool waiting, uint32_t* budget, bool* done) {
  int k = g_step;
  *done = false;
  switch (c.verb) {
    case DriveVerb::Wait:
      if (!g_wait_started) {
        g_wait_started = true;
        g_wait_left = c.ticks;
      }
      if (g_wait_left > 0) {
        uint32_t used;
        if (waiting) {
          if (*budget == 0) return Outcome::TimeUsed;
          used = std::min(*budget, g_wait_left);
          *budget -= used;
        } else {
          used = 1;  // a pass of a program that only polls takes time too
        }
        vx_clock_advance(used);
        g_wait_left -= used;
        if (g_wait_left > 0 || !waiting) {
          *done = g_wait_left == 0;
          return Outcome::TimeUsed;
        }
      }
      *done = true;
      return Outcome::Next;

    case DriveVerb::Idle:
      if (waiting) {
        *done = true;
        return Outcome::Next;
      }
      if (++g_polls > kIdlePollLimit)
        return fail("idle: the program kept running without waiting for input");
      return Outcome::Blocked;

    case DriveVerb::Move:
      if (check_point(c, c.x, c.y) == Outcome::Failed) return Outcome::Failed;
      *done = true;
      return post_pointer(HostInputKind::MouseMove, c.x, c.y, g_held);

    case DriveVerb::Down:
      g_held |= c.modifiers;
      *done = true;
      return post_at_pointer(HostInputKind::MouseDown, g_held);

    case DriveVerb::Up: {
      uint16_t mods = g_held | c.modifiers;
      g_held = 0;
      *done = true;
      return post_at_pointer(HostInputKind::MouseUp, mods);
    }

    case DriveVerb::Click:
    case DriveVerb::DoubleClick: {
      if (k == 0) {
        if (check_point(c, c.x, c.y) == Outcome::Failed) return Outcome::Failed;
        return post_pointer(HostInputKind::MouseMove, c.x, c.y, c.modifiers);
      }
      int last = c.verb == DriveVerb::Click ? 2 : 4;
      *done = k == last;
      return post_pointer(k % 2 ? HostInputKind::MouseDown : HostInputKind::MouseUp, c.x, c.y, c.modifiers);
    }

    case DriveVerb::Drag: {
      if (k == 0) {
        if (check_point(c, c.x, c.y) == Outcome::Failed || check_point(c, c.x2, c.y2) == Outcome::Failed)
          return Outcome::Failed;
        return post_pointer(HostInputKind::MouseMove, c.x, c.y, c.modifiers);
      }
      if (k == 1) return post_pointer(HostInputKind::MouseDown, c.x, c.y, c.modifiers);
      // A tick with nothing new after the press and after each move (steps
      // 3, 5, ...): a hand is slower than the program, which sees the press
      // before the pointer leaves and the pointer at every point of the way.
      if (k <= 2 * c.steps + 2) {
        if (k % 2 == 0) return pause_a_tick(waiting, budget);
        int i = (k - 1) / 2;
        int x = c.x + int((long long)(c.x2 - c.x) * i / c.steps);
        int y = c.y + int((long long)(c.y2 - c.y) * i / c.steps);
        return post_pointer(HostInputKind::MouseMove, x, y, c.modifiers);
      }
      *done = true;
      return post_pointer(HostInputKind::MouseUp, c.x2, c.y2, c.modifiers);
    }

    case DriveVerb::Pen:
      if (k == 1) {  // a pen reports at most once a tick
        *done = true;
        return pause_a_tick(waiting, budget);
      }
      if (check_point(c, c.x, c.y) == Outcome::Failed) return Outcome::Failed;
      vxhost::post_pen_sample(c.x, c.y, c.pressure, c.tilt_x, c.tilt_y, c.bearing, uint16_t(g_held | g_latched));
      return Outcome::Posted;

    case DriveVerb::PenUp:
    case DriveVerb::PenAway:
      *done = true;
      if (c.verb == DriveVerb::PenUp)
        vxhost::post_pen_lift(uint16_t(g_held | g_latched));
      else
        vxhost::post_pen_away(uint16_t(g_held | g_latched));
      return Outcome::Posted;

    case DriveVerb::Key:
      *done = k == 1;
      return post_key(k == 0 ? HostInputKind::KeyDown : HostInputKind::KeyUp, c.key_code,
                      host_char_for_key(c.key_code, c.modifiers), c.modifiers);

    case DriveVerb::Type: {
      uint8_t ch = (uint8_t)c.text[k / 2];
      uint8_t key = 0xFF;  // characters no key types directly
      bool shift = false;
      host_key_for_char(ch, &key, &shift);
      *done = k + 1 == int(c.text.size() * 2);
      return post_key(k % 2 ? HostInputKind::KeyUp : HostInputKind::KeyDown, key, ch, shift ? kHostShift : 0);
    }

    case DriveVerb::Menu: {
      std::string shown = c.text;
      if (!g_locator) return fail("menu: no menu bar to find \"" + shown + "\" in (the Menu Manager is not running)");
      if (k == 0) {
        if (!g_locator(c.text, "", &g_menu_x, &g_menu_y)) return fail("menu: no menu titled \"" + shown + "\"");
        if (check_point(c, g_menu_x, g_menu_y) == Outcome::Failed) return Outcome::Failed;
        return post_pointer(HostInputKind::MouseMove, g_menu_x, g_menu_y, 0);
      }
      if (k == 1) return post_pointer(HostInputKind::MouseDown, g_menu_x, g_menu_y, 0);
      // Then to each item of the path ("View Scale > 200%": the submenu's
      // item once the first has pulled it out), and the release.
      const int levels = 1 + int(std::count_if(c.item.begin(), c.item.end(), [](char ch) { return ch == '>'; }));
      if (k >= 2 && k < 2 + levels) {
        std::string prefix = c.item;
        for (int cut = levels - (k - 1); cut > 0; --cut) prefix = prefix.substr(0, prefix.rfind(" > "));
        int x, y;
        if (!g_locator(c.text, prefix, &x, &y) || !on_screen(x, y)) {
          // The menu may not have been pulled down yet: let the program run.
          if ((waiting && ++g_waits > kMenuWaitLimit) || (!waiting && ++g_polls > kMenuPollLimit)) {
            // Release on the title: a person giving up chooses nothing.
            post_pointer(HostInputKind::MouseUp, g_menu_x, g_menu_y, 0);
            return fail("menu: the \"" + shown + "\" menu has no item \"" + c.item + "\"");
          }
          return Outcome::Blocked;
        }
        g_menu_x = x, g_menu_y = y;
        return post_pointer(HostInputKind::MouseMove, x, y, 0);
      }
      *done = true;
      return post_pointer(HostInputKind::MouseUp, g_menu_x, g_menu_y, 0);
    }

    case DriveVerb::Answer: {
      HostAnswer a = c.answer;
      if (a.kind == HostAnswerKind::File) a.text = resolve(a.text);
      host_queue_answer(a);
      *done = true;
      return Outcome::Next;
    }

    case DriveVerb::Shot: {
      std::string why;
      if (!host_screenshot_png(resolve(c.text), &why)) return fail("shot: " + why);
      *done = true;
      return Outcome::Next;
    }

    case DriveVerb::Log:
      vx_log("drive", c.text);
      *done = true;
      return Outcome::Next;

    case DriveVerb::Menus:
      if (!g_lister) return fail("menus: no menu bar to list (the Menu Manager is not running)");
      for (const std::string& line : g_lister()) vx_log("menus", line);
      *done = true;
      return Outcome::Next;

    case DriveVerb::Drop: {
      HostInput in;
      in.kind = HostInputKind::FilesDropped;
      bool down;
      host_mouse(&in.x, &in.y, &down);
      for (const auto& p : c.paths) {
        std::string full = resolve(p);
        if (access(full.c_str(), F_OK) != 0) return fail("drop: no file " + full);
        in.paths.push_back(full);
      }
      host_post_input(in);
      *done = true;
      return Outcome::Posted;
    }

    case DriveVerb::Hold:
    case DriveVerb::Release: {
      // The keys stay down across commands; the program sees them in the
      // state it polls at once and in every input after.
      if (c.verb == DriveVerb::Hold)
        g_latched = uint16_t(g_latched | c.modifiers);
      else
        g_latched = c.modifiers ? uint16_t(g_latched & ~c.modifiers) : 0;
      int x, y;
      bool down;
      uint16_t mods = 0;
      vxhost::queue_state(&x, &y, &down, &mods);
      vxhost::queue_set_modifiers(uint16_t((mods & ~(kHostCmd | kHostShift | kHostOption | kHostControl)) | g_held | g_latched));
      *done = true;
      return Outcome::Next;
    }
    case DriveVerb::Disk:
      // A person changes disks when the program asks for one (its next
      // interaction takes the swap ahead) or while it waits; a busy
      // program goes on with the disk it has.
      if (!waiting) {
        if (++g_polls > kIdlePollLimit) return fail("disk: the program never asked for the disk");
        return Outcome::Blocked;
      }
      *done = true;
      return swap_disk(c);

    case DriveVerb::Close: {
      HostInput in;
      in.kind = HostInputKind::CloseRequest;
      host_post_input(in);
      *done = true;
      return Outcome::Posted;
    }
  }
  return fail("not understood");
}

void next_command() {
  ++g_index;
  while (g_index < g_ran_early.size() && g_ran_early[g_index]) ++g_index;
  g_step = 0;
  g_wait_started = false;
  g_polls = 0;
  g_waits = 0;
  g_held_asks = 0;
  if (g_index >= g_script.commands.size()) {
    g_active = false;
    g_finished = true;
    vx_log("drive", g_script.name + " finished");
  }
}

void reset_locked() {
  g_script = DriveScript{};
  g_ran_early.clear();
  g_index = 0;
  g_step = 0;
  g_line = 0;
  g_wait_left = 0;
  g_wait_started = false;
  g_polls = 0;
  g_waits = 0;
  g_held_asks = 0;
  g_held = 0;
  g_latched = 0;
  g_active = g_finished = g_failed = false;
  g_error.clear();
}

}  // namespace

namespace vxhost {

DriveStep drive_on_ask(uint32_t wait_ticks) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!g_active) return DriveStep::Inactive;
  g_held_asks = 0;
  bool waiting = wait_ticks > 0;
  uint32_t budget = wait_ticks;
  while (g_active) {
    const DriveCommand& c = g_script.commands[g_index];
    g_line = c.line;
    bool done = false;
    Outcome o = run_step(c, waiting, &budget, &done);
    if (o == Outcome::Failed) return DriveStep::Blocked;
    if (done)
      next_command();
    else if (o == Outcome::Posted || o == Outcome::Next)
      ++g_step;
    if (o == Outcome::Posted) {
      g_polls = 0;
      g_waits = 0;
      return DriveStep::Posted;
    }
    if (o == Outcome::Blocked) return DriveStep::Blocked;
    if (o == Outcome::TimeUsed) return DriveStep::TimeUsed;
  }
  return DriveStep::Inactive;
}

void drive_on_held_ask() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!g_active || ++g_held_asks <= kHeldAskLimit) return;
  host_drive_fail("the program kept asking for input without taking what it was given");
}

bool drive_lookahead_answers() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!g_active) return false;
  // The interaction opened during the command running now (a key-down whose
  // key-up is still to come) or just after it: look from the next command on.
  size_t i = g_step == 0 ? g_index : g_index + 1;
  bool queued = false;
  for (; i < g_script.commands.size(); ++i) {
    if (g_ran_early[i]) continue;
    const DriveCommand& c = g_script.commands[i];
    if (c.verb != DriveVerb::Answer && c.verb != DriveVerb::Log && c.verb != DriveVerb::Disk) break;
    bool done;
    uint32_t budget = 0;
    if (c.verb == DriveVerb::Disk) {
      if (swap_disk(c) == Outcome::Failed) return false;
    } else {
      run_step(c, false, &budget, &done);
    }
    g_ran_early[i] = true;
    queued = queued || c.verb == DriveVerb::Answer;
  }
  if (g_step == 0) {
    while (g_index < g_ran_early.size() && g_ran_early[g_index]) ++g_index;
    if (g_index >= g_script.commands.size()) {
      g_active = false;
      g_finished = true;
    }
  }
  return queued;
}

bool drive_sleeps_for_real() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_program_script && !g_active;
}

void drive_reset() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  reset_locked();
  g_program_script = false;
}

void drive_set_program_script(bool program) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_program_script = program;
}

}  // namespace vxhost

bool host_drive_load(const std::string& text, const std::string& name) {
  DriveScript script;
  std::string error;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    reset_locked();
    if (drive_parse(text, name, &script, &error)) {
      g_script = std::move(script);
      g_ran_early.assign(g_script.commands.size(), false);
      g_base_dir = current_dir();
      g_active = !g_script.commands.empty();
      if (g_active) g_line = g_script.commands[0].line;
      g_finished = !g_active;
      vx_clock_set_virtual(true);
      vx_log("drive", "running " + name);
      return true;
    }
    g_failed = true;
    g_error = error;
  }
  vx_log("drive", error);
  HostDriveFailureHandler handler = g_handler;
  if (handler) handler(error); else default_failure(error);
  return false;
}

bool host_drive_load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::string error = "drive script " + path + ": cannot be read";
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      reset_locked();
      g_failed = true;
      g_error = error;
    }
    vx_log("drive", error);
    if (g_handler) g_handler(error); else default_failure(error);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return host_drive_load(text.str(), path);
}

bool host_drive_active() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_active;
}

bool host_drive_finished() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_finished;
}

bool host_drive_failed() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_failed;
}

std::string host_drive_error() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_error;
}

int host_drive_line() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_active ? g_line : 0;
}

void host_set_drive_failure_handler(HostDriveFailureHandler handler) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_handler = std::move(handler);
}

void host_drive_fail(const std::string& what) {
  int line;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    line = g_line;
  }
  host_drive_fail_at(line, what);
}

void host_drive_fail_at(int line, const std::string& what) {
  std::string message;
  HostDriveFailureHandler handler;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!g_active) return;
    message = g_script.name + " line " + std::to_string(line) + ": " + what;
    g_active = false;
    g_failed = true;
    g_error = message;
    handler = g_handler;
  }
  vx_log("drive", message);
  if (handler) handler(message); else default_failure(message);
}

void host_set_menu_locator(HostMenuLocator locator) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_locator = locator;
}

void host_set_disk_swapper(HostDiskSwapper swapper) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_disk_swapper = swapper;
}

void host_set_menu_lister(HostMenuLister lister) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_lister = lister;
}
