// The drive-script parser: one command per line, words separated by blanks,
// "double quotes" around words with blanks, whole-line '#' comments.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/files/macroman.h"
#include "platform/host/drive_script.h"
#include "platform/host/host.h"
#include "platform/host/keys.h"

namespace {

struct Verb {
  const char* name;
  DriveVerb verb;
};

constexpr Verb kVerbs[] = {
    {"wait", DriveVerb::Wait},       {"idle", DriveVerb::Idle},           {"move", DriveVerb::Move},
    {"down", DriveVerb::Down},       {"up", DriveVerb::Up},               {"click", DriveVerb::Click},
    {"double-click", DriveVerb::DoubleClick}, {"drag", DriveVerb::Drag},  {"pen", DriveVerb::Pen},
    {"pen-up", DriveVerb::PenUp},    {"pen-away", DriveVerb::PenAway},    {"key", DriveVerb::Key},
    {"type", DriveVerb::Type},       {"menu", DriveVerb::Menu},           {"answer", DriveVerb::Answer},
    {"shot", DriveVerb::Shot},       {"log", DriveVerb::Log},             {"drop", DriveVerb::Drop},
    {"close", DriveVerb::Close},     {"menus", DriveVerb::Menus},
    {"hold", DriveVerb::Hold},       {"release", DriveVerb::Release},
    {"disk", DriveVerb::Disk},
};

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace((unsigned char)s[a])) ++a;
  while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
  return s.substr(a, b - a);
}

// Words of `s`; a word in double quotes keeps its blanks and understands \" \\ \n \t.
bool split_words(const std::string& s, std::vector<std::string>* out, std::string* error) {
  size_t i = 0;
  while (i < s.size()) {
    if (std::isspace((unsigned char)s[i])) {
      ++i;
      continue;
    }
    std::string w;
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
        char c = s[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < s.size()) {
          char e = s[i++];
          w += e == 'n' ? '\r' : e == 't' ? '\t' : e;
        } else {
          w += c;
        }
      }
      if (!closed) {
        *error = "a quoted word has no closing \"";
        return false;
      }
      if (i < s.size() && !std::isspace((unsigned char)s[i])) {
        *error = "a quoted word runs into the next one";
        return false;
      }
    } else {
      while (i < s.size() && !std::isspace((unsigned char)s[i])) w += s[i++];
    }
    out->push_back(w);
  }
  return true;
}

// The rest of the line as one text: as written, or one quoted word.
bool rest_text(const std::string& rest, std::string* out, std::string* error) {
  if (!rest.empty() && rest[0] == '"') {
    std::vector<std::string> words;
    if (!split_words(rest, &words, error)) return false;
    if (words.size() != 1) {
      *error = "text after the quoted text";
      return false;
    }
    *out = words[0];
  } else {
    *out = rest;
  }
  return true;
}

bool parse_int(const std::string& w, long long lo, long long hi, long long* v) {
  const char* end = w.data() + w.size();
  auto r = std::from_chars(w.data(), end, *v);
  return r.ec == std::errc() && r.ptr == end && *v >= lo && *v <= hi;
}

bool parse_real(const std::string& w, double lo, double hi, double* v) {
  if (w.empty()) return false;
  char* end = nullptr;
  *v = std::strtod(w.c_str(), &end);
  return end == w.c_str() + w.size() && std::isfinite(*v) && *v >= lo && *v <= hi;
}

bool modifier_word(const std::string& w, uint16_t* mods) {
  if (w == "ctrl") *mods |= kHostCmd;
  else if (w == "shift") *mods |= kHostShift;
  else if (w == "alt") *mods |= kHostOption;
  else if (w == "control") *mods |= kHostControl;
  else return false;
  return true;
}

// UTF-8 as MacRoman bytes.
bool to_macroman(const std::string& utf8, std::string* out, std::string* error) {
  Str255 p;
  if (!vx_utf8_to_pstring(utf8, p)) {
    *error = "\"" + utf8 + "\" is longer than 255 characters or has one the Macintosh character set lacks";
    return false;
  }
  out->assign(reinterpret_cast<const char*>(p + 1), p[0]);
  return true;
}

class LineParser {
 public:
  LineParser(const std::string& verb_name, const std::vector<std::string>& words, std::string* error)
      : verb_(verb_name), words_(words), error_(error) {}

  bool fail(const std::string& what) {
    *error_ = verb_ + ": " + what;
    return false;
  }

  bool coord(size_t i, int* v) {
    long long n;
    if (i >= words_.size()) return fail("expects " + usage());
    if (!parse_int(words_[i], -100000, 100000, &n)) return fail("\"" + words_[i] + "\" is not a screen coordinate");
    *v = int(n);
    return true;
  }

  // Modifier words from `i` to the end.
  bool modifiers(size_t i, uint16_t* mods) {
    for (; i < words_.size(); ++i)
      if (!modifier_word(words_[i], mods))
        return fail("unknown word \"" + words_[i] + "\" (modifiers are ctrl, shift, alt and control)");
    return true;
  }

  bool count(size_t n) {
    if (words_.size() != n) return fail("expects " + usage());
    return true;
  }

  std::string usage() const {
    static const struct { const char* verb; const char* args; } kUsage[] = {
        {"wait", "a number of ticks"}, {"move", "X Y"}, {"click", "X Y [ctrl] [shift] [alt]"},
        {"double-click", "X Y [ctrl] [shift] [alt]"}, {"drag", "X1 Y1 X2 Y2 [STEPS] [ctrl] [shift] [alt]"},
        {"pen", "X Y PRESSURE [TILTX TILTY BEARING]"}, {"key", "NAME [ctrl] [shift] [alt]"},
        {"menu", "TITLE ITEM"}, {"drop", "FILE..."}, {"hold", "ctrl|shift|alt|control..."},
        {"disk", "a drive letter and a folder"},
    };
    for (const auto& u : kUsage)
      if (verb_ == u.verb) return u.args;
    return "no words";
  }

 private:
  std::string verb_;
  const std::vector<std::string>& words_;
  std::string* error_;
};

bool parse_command(const std::string& verb_name, DriveVerb verb, const std::string& rest, DriveCommand* c,
                   std::string* error) {
  std::vector<std::string> words;
  bool raw = verb == DriveVerb::Type || verb == DriveVerb::Log || verb == DriveVerb::Shot ||
             verb == DriveVerb::Answer;
  if (!raw && !split_words(rest, &words, error)) {
    *error = verb_name + ": " + *error;
    return false;
  }
  LineParser p(verb_name, words, error);
  switch (verb) {
    case DriveVerb::Wait: {
      long long n;
      if (!p.count(1)) return false;
      if (!parse_int(words[0], 0, 0x7FFFFFFF, &n)) return p.fail("\"" + words[0] + "\" is not a number of ticks");
      c->ticks = uint32_t(n);
      return true;
    }
    case DriveVerb::Idle:
    case DriveVerb::PenUp:
    case DriveVerb::PenAway:
    case DriveVerb::Close:
    case DriveVerb::Menus:
      return p.count(0);
    case DriveVerb::Move:
      return p.count(2) && p.coord(0, &c->x) && p.coord(1, &c->y);
    case DriveVerb::Down:
    case DriveVerb::Up:
    case DriveVerb::Release:
      return p.modifiers(0, &c->modifiers);
    case DriveVerb::Hold:
      if (words.empty()) return p.fail("expects " + p.usage());
      return p.modifiers(0, &c->modifiers);
    case DriveVerb::Click:
    case DriveVerb::DoubleClick:
      return p.coord(0, &c->x) && p.coord(1, &c->y) && p.modifiers(2, &c->modifiers);
    case DriveVerb::Drag: {
      if (!p.coord(0, &c->x) || !p.coord(1, &c->y) || !p.coord(2, &c->x2) || !p.coord(3, &c->y2)) return false;
      size_t next = 4;
      long long n;
      c->steps = kDriveDefaultDragSteps;
      if (words.size() > 4 && !words[4].empty() && std::isdigit((unsigned char)words[4][0])) {
        if (!parse_int(words[4], 1, 10000, &n)) return p.fail("\"" + words[4] + "\" is not a step count (1 to 10000)");
        c->steps = int(n);
        next = 5;
      }
      return p.modifiers(next, &c->modifiers);
    }
    case DriveVerb::Pen: {
      if (words.size() != 3 && words.size() != 6) return p.fail("expects " + p.usage());
      if (!p.coord(0, &c->x) || !p.coord(1, &c->y)) return false;
      if (!parse_real(words[2], 0, 1, &c->pressure)) return p.fail("pressure \"" + words[2] + "\" is not 0 to 1");
      if (words.size() == 6) {
        if (!parse_real(words[3], -1, 1, &c->tilt_x)) return p.fail("tilt \"" + words[3] + "\" is not -1 to 1");
        if (!parse_real(words[4], -1, 1, &c->tilt_y)) return p.fail("tilt \"" + words[4] + "\" is not -1 to 1");
        if (!parse_real(words[5], 0, 1, &c->bearing) || c->bearing >= 1)
          return p.fail("bearing \"" + words[5] + "\" is not a fraction of a turn (0 up to 1)");
      }
      return true;
    }
    case DriveVerb::Key: {
      if (words.empty()) return p.fail("expects " + p.usage());
      if (!host_key_from_name(words[0], &c->key_code)) return p.fail("unknown key \"" + words[0] + "\"");
      if (words[0].size() == 1) {  // "A" or "?" is typed with Shift
        uint8_t code;
        bool shift = false;
        host_key_for_char((unsigned char)words[0][0], &code, &shift);
        if (shift) c->modifiers |= kHostShift;
      }
      return p.modifiers(1, &c->modifiers);
    }
    case DriveVerb::Type: {
      std::string text;
      if (!rest_text(rest, &text, error)) return p.fail(*error);
      if (text.empty()) return p.fail("expects the text to type");
      if (!to_macroman(text, &c->text, error)) return p.fail(*error);
      return true;
    }
    case DriveVerb::Menu: {
      if (words.size() < 2) return p.fail("expects " + p.usage());
      std::string item = words[1];
      for (size_t i = 2; i < words.size(); ++i) item += " " + words[i];
      if (!to_macroman(words[0], &c->text, error) || !to_macroman(item, &c->item, error)) return p.fail(*error);
      return true;
    }
    case DriveVerb::Answer: {
      std::string why;
      if (!host_parse_answer(rest, &c->answer, &why)) {
        *error = why;
        return false;
      }
      return true;
    }
    case DriveVerb::Shot:
      if (!rest_text(rest, &c->text, error)) return p.fail(*error);
      if (c->text.empty()) return p.fail("expects a file name");
      return true;
    case DriveVerb::Log:
      return rest_text(rest, &c->text, error) || p.fail(*error);
    case DriveVerb::Drop:
      if (words.empty()) return p.fail("expects " + p.usage());
      c->paths = words;
      return true;
    case DriveVerb::Disk:
      if (words.size() != 2 || words[0].size() != 1 || !std::isalpha((unsigned char)words[0][0]))
        return p.fail("expects " + p.usage());
      c->paths = words;
      return true;
  }
  return p.fail("not understood");
}

}  // namespace

bool drive_parse(const std::string& text, const std::string& name, DriveScript* out, std::string* error) {
  DriveScript script;
  script.name = name;
  size_t pos = 0;
  int line_no = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t sp = 0;
    while (sp < t.size() && !std::isspace((unsigned char)t[sp])) ++sp;
    std::string verb_name = t.substr(0, sp);
    std::string rest = trim(t.substr(sp));
    const Verb* verb = nullptr;
    for (const auto& v : kVerbs)
      if (verb_name == v.name) verb = &v;
    std::string why;
    DriveCommand c;
    c.line = line_no;
    bool ok = false;
    if (!verb) {
      why = "unknown command \"" + verb_name + "\"";
    } else {
      c.verb = verb->verb;
      ok = parse_command(verb_name, verb->verb, rest, &c, &why);
    }
    if (!ok) {
      *error = name + " line " + std::to_string(line_no) + ": " + why;
      return false;
    }
    if (c.verb == DriveVerb::Answer) c.answer.line = line_no;
    script.commands.push_back(std::move(c));
  }
  *out = std::move(script);
  return true;
}
