// The queue of answers for modal interactions.
#include "platform/host/answers.h"

#include <cctype>
#include <charconv>
#include <deque>
#include <mutex>

#include "platform/base/log.h"
#include "platform/host/drive.h"
#include "platform/host/host.h"
#include "platform/host/host_internal.h"

namespace {

std::mutex g_mutex;
std::deque<HostAnswer> g_answers;
std::vector<std::string> g_unanswered;

const char* kind_name(HostAnswerKind k) {
  switch (k) {
    case HostAnswerKind::Item: return "item";
    case HostAnswerKind::Button: return "button";
    case HostAnswerKind::File: return "file";
    case HostAnswerKind::Color: return "color";
    case HostAnswerKind::Cancel: return "cancel";
    case HostAnswerKind::Manual: return "manual";
  }
  return "?";
}

std::string describe(const HostAnswer& a) {
  switch (a.kind) {
    case HostAnswerKind::Item: return "item " + std::to_string(a.item);
    case HostAnswerKind::Button:
    case HostAnswerKind::File: return std::string(kind_name(a.kind)) + " " + a.text;
    case HostAnswerKind::Color:
      return "color " + std::to_string(a.red >> 8) + " " + std::to_string(a.green >> 8) + " " +
             std::to_string(a.blue >> 8);
    default: return kind_name(a.kind);
  }
}

std::vector<std::string> words_of(const std::string& s) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace((unsigned char)s[i])) ++i;
    size_t b = i;
    while (i < s.size() && !std::isspace((unsigned char)s[i])) ++i;
    if (i > b) w.push_back(s.substr(b, i - b));
  }
  return w;
}

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace((unsigned char)s[a])) ++a;
  while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::string unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool parse_uint(const std::string& w, int hi, int* v) {
  const char* end = w.data() + w.size();
  auto r = std::from_chars(w.data(), end, *v);
  return r.ec == std::errc() && r.ptr == end && *v >= 0 && *v <= hi;
}

bool parse_hex_color(const std::string& w, HostAnswer* out) {
  if (w.size() != 7 || w[0] != '#') return false;
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit((unsigned char)w[i])) return false;
  unsigned v = std::stoul(w.substr(1), nullptr, 16);
  out->red = uint16_t(((v >> 16) & 0xFF) * 257);
  out->green = uint16_t(((v >> 8) & 0xFF) * 257);
  out->blue = uint16_t((v & 0xFF) * 257);
  return true;
}

}  // namespace

bool host_parse_answer(const std::string& words_text, HostAnswer* out, std::string* error) {
  HostAnswer a;
  std::string text = trim(words_text);
  std::vector<std::string> w = words_of(text);
  auto fail = [&](const std::string& why) {
    *error = "answer: " + why;
    return false;
  };
  if (w.empty())
    return fail("expects an item number, button NAME, file PATH, color R G B (or #RRGGBB), cancel or manual");
  std::string first = w[0];
  for (auto& ch : first) ch = char(std::tolower((unsigned char)ch));
  std::string after = trim(text.substr(w[0].size()));
  int n;
  if (first == "item") {
    if (w.size() != 2 || !parse_uint(w[1], 32767, &n) || n < 1) return fail("item expects an item number from 1");
    a.kind = HostAnswerKind::Item;
    a.item = n;
  } else if (first == "button") {
    if (after.empty()) return fail("button expects the button's text");
    a.kind = HostAnswerKind::Button;
    a.text = unquote(after);
  } else if (first == "file") {
    if (after.empty()) return fail("file expects a path (answer cancel to cancel the file dialog)");
    a.kind = HostAnswerKind::File;
    a.text = unquote(after);
  } else if (first == "color" || first == "colour") {
    a.kind = HostAnswerKind::Color;
    int r, g, b;
    if (w.size() == 2 && parse_hex_color(w[1], &a)) {
    } else if (w.size() == 4 && parse_uint(w[1], 255, &r) && parse_uint(w[2], 255, &g) && parse_uint(w[3], 255, &b)) {
      a.red = uint16_t(r * 257), a.green = uint16_t(g * 257), a.blue = uint16_t(b * 257);
    } else {
      return fail("color expects R G B (0 to 255 each) or #RRGGBB");
    }
  } else if (first == "cancel" && w.size() == 1) {
    a.kind = HostAnswerKind::Cancel;
  } else if (first == "manual" && w.size() == 1) {
    a.kind = HostAnswerKind::Manual;
  } else if (w.size() == 1 && parse_uint(w[0], 32767, &n) && n >= 1) {
    a.kind = HostAnswerKind::Item;
    a.item = n;
  } else if (w.size() == 1 && parse_hex_color(w[0], &a)) {
    a.kind = HostAnswerKind::Color;
  } else if (text[0] == '/' || text.rfind("./", 0) == 0 || text.rfind("../", 0) == 0) {
    a.kind = HostAnswerKind::File;
    a.text = text;
  } else {
    a.kind = HostAnswerKind::Button;
    a.text = unquote(text);
  }
  *out = a;
  return true;
}

void host_queue_answer(const HostAnswer& answer) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_answers.push_back(answer);
}

size_t host_answers_queued() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_answers.size();
}

void host_clear_answers() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_answers.clear();
}

void host_answer_does_not_fit(const HostAnswer& answer, const std::string& why) {
  vx_log("answer", why);
  if (answer.line > 0 && host_drive_active()) host_drive_fail_at(answer.line, "answer: " + why);
}

std::vector<std::string> host_unanswered() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_unanswered;
}

void host_clear_unanswered() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_unanswered.clear();
}

HostAnswerResult host_take_answer(const std::string& what, HostAnswer* out) {
  auto pop = [&]() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_answers.empty()) return false;
    *out = g_answers.front();
    g_answers.pop_front();
    return true;
  };
  // An `answer` written just after the command that opened the interaction counts too.
  if (pop() || (vxhost::drive_lookahead_answers() && pop())) {
    vx_log("answer", what + " -> " + describe(*out));
    return out->kind == HostAnswerKind::Manual ? HostAnswerResult::Interactive : HostAnswerResult::Answered;
  }
  bool scripted = host_drive_active();
  if (!scripted && !host_is_headless()) return HostAnswerResult::Interactive;
  vx_log("answer", what + " -> no answer queued");
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_unanswered.push_back(what);
  }
  if (scripted) host_drive_fail("no answer queued for " + what + " (queue one with `answer` before it opens)");
  return HostAnswerResult::Unanswered;
}
