// Glue between the host's files (internal to the host).
#pragma once
#include <cstdint>
#include <string>

#include "platform/host/host.h"

namespace vxhost {

// Starts the chosen backend with this screen (size and depth set; pixels made here).
bool start_backend(bool headless, const HostScreen& screen, std::string* error);
void notify_cursor_changed();
// How many times the program has asked for input since the host started.
uint64_t ask_count();

// The drive script's part of one ask for input. `wait_ticks` is how long the
// program is ready to wait (0: it only polls).
enum class DriveStep : uint8_t {
  Inactive,  // no script running
  Posted,    // input is queued
  Blocked,   // the script waits for the program (nothing queued, no time used)
  TimeUsed,  // the script's `wait` used the program's wait (virtual time advanced)
};
DriveStep drive_on_ask(uint32_t wait_ticks);
// An ask at which the script could step but the program's own queue still
// holds input it has not taken: a program that keeps asking without taking
// it makes no progress, and the script ends with an error.
void drive_on_held_ask();
// Runs `answer` and `log` commands that come next, for an interaction that
// found no queued answer; true when one queued an answer.
bool drive_lookahead_answers();
// The program's own script ended: its waits sleep for real again.
bool drive_sleeps_for_real();
void drive_reset();
// Scripts from VELMORIX_DRIVE are the program's own; after they end the
// program runs on (waits sleep for real).
void drive_set_program_script(bool program);

}  // namespace vxhost
