// Answers for modal interactions. Nobody sits at a headless screen, so every
// dialog, alert, message box, file dialog and colour picker first asks here
// for a queued answer (from a drive script's `answer` or a test). An
// interaction that finds none while nobody can answer is an error, reported
// and recorded, never a hang: the caller then cancels the interaction.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class HostAnswerKind : uint8_t {
  Item,    // a dialog or alert item number (`item`)
  Button,  // a message-box button by its text (`text`), e.g. "OK", "Yes"
  File,    // a file path for a file dialog (`text`); an empty path cancels
  Color,   // an RGB colour for the colour picker (`red`, `green`, `blue`, 16-bit each)
  Cancel,  // dismiss the interaction as its Cancel button would
  Manual,  // run the interaction normally: the script clicks in it itself
};

struct HostAnswer {
  HostAnswerKind kind = HostAnswerKind::Item;
  int item = 0;
  std::string text;  // UTF-8 as written in the script
  uint16_t red = 0, green = 0, blue = 0;
  int line = 0;      // script line that queued it (0: the test API)
};

enum class HostAnswerResult : uint8_t {
  Answered,     // use *out
  Interactive,  // a person (or the script's own clicks) answers: run the interaction normally
  Unanswered,   // nobody can answer: recorded (and a running script fails); cancel the interaction
};

// Takes the next queued answer for the interaction described by `what`
// (e.g. "alert 6: Save changes?"), which is logged as category "answer".
HostAnswerResult host_take_answer(const std::string& what, HostAnswer* out);
void host_queue_answer(const HostAnswer& answer);
size_t host_answers_queued();
void host_clear_answers();
// An answer that fits no part of the interaction it was taken for (a button
// the box does not have): `why` is logged, and an answer from a running
// script is a script error naming the answer's line. The caller then goes on
// as for no answer (cancels).
void host_answer_does_not_fit(const HostAnswer& answer, const std::string& why);

// Interactions that found no answer since the last clear (tests assert it is empty).
std::vector<std::string> host_unanswered();
void host_clear_unanswered();

// Parses the words after `answer` ("2", "item 2", "button Save", "file /tmp/a.rif",
// "color 255 0 0", "color #FF0000", "cancel", "manual"); false with a message when malformed.
bool host_parse_answer(const std::string& words, HostAnswer* out, std::string* error);
