// A drive script parsed into commands (the executor in drive_exec.cpp runs them).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/answers.h"

enum class DriveVerb : uint8_t {
  Wait, Idle, Move, Down, Up, Click, DoubleClick, Drag,
  Pen, PenUp, PenAway, Key, Type, Menu, Answer, Shot, Log, Drop, Close, Menus, Hold, Release, Disk,
};

struct DriveCommand {
  DriveVerb verb = DriveVerb::Idle;
  int line = 0;
  int x = 0, y = 0, x2 = 0, y2 = 0;  // move, click, double-click, drag, pen
  int steps = 0;                     // drag: pointer moves between press and release
  uint32_t ticks = 0;                // wait
  uint16_t modifiers = 0;            // kHost* bits named after the command
  uint8_t key_code = 0;              // key
  double pressure = 0, tilt_x = 0, tilt_y = 0, bearing = 0;  // pen
  std::string text;                  // type (MacRoman), log (UTF-8), shot (path), menu title (MacRoman)
  std::string item;                  // menu item (MacRoman)
  std::vector<std::string> paths;    // drop; disk: the drive letter, then the folder
  HostAnswer answer;                 // answer
};

struct DriveScript {
  std::string name;
  std::vector<DriveCommand> commands;
};

constexpr int kDriveDefaultDragSteps = 10;

// Parses a whole script; on error `error` is "NAME line N: what" and nothing is kept.
bool drive_parse(const std::string& text, const std::string& name, DriveScript* out, std::string* error);
