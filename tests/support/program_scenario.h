// Scenarios for the real program: a run in a fresh copy of the program
// folder, drag gestures for its drive script, the log's lines and the
// colours of a screenshot.
#pragma once
#include <string>
#include <vector>

#include "tests/support/program_run.h"

// Copies the program folder into the test's scratch folder and runs the
// script there; the copy is the run's `folder`.
ProgramRun run_fresh_program(const std::string& script, const std::vector<std::string>& env = {},
                             const std::vector<std::string>& args = {});
// Script lines: a new picture of the default size with the brush palette's
// Chalks cell chosen, and the front document closed without saving.
inline constexpr const char* kNewChalkPicture = "idle\nmenu File New\nanswer 1\nidle\nclick 750 100\nidle\n";
inline constexpr const char* kCloseWithoutSaving = "close\nanswer Don't Save\nidle\n";
// Script lines for a drag from (x1, y1) to (x2, y2): a press, `steps` moves
// two ticks apart, the release and an idle.
std::string drag_script(int x1, int y1, int x2, int y2, int steps = 5);
// True when `text` (a log, say) holds `part`.
bool has_text(const std::string& text, const std::string& part);
// The colours of screen points in a screenshot as "r,g,b" words and a line
// end ("" when the picture cannot be read); `points` is "(x, y), (x, y)...".
std::string screen_colours(const std::string& png, const std::string& points);
