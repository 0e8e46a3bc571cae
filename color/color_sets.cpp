/*
 * Keeps the current colour set in one relocatable block, entries first and zero-terminated names
 * after them, and converts it from and to text lines. read_color_set_text gets the lines through a
 * registered reader, build_color_set parses them twice, to size the block and then to fill it, and
 * the window is rebuilt from the result. Entries refer to names by offset from the block's start,
 * so the block may move, but pointers from color_set_entry and color_set_name hold only until it
 * does. Lookups scan in file order, and add_set_color grows the block and shifts the names.
 */
#include "color/color_sets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "color/color_set_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/resources.h"
#include "shell/framework/preferences.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/text_tokenizer.h"

ColorSet current_color_set;

namespace {

constexpr size_t kLineMax = 255;

// Entries lie sizeof(ColorSetEntry), 12 bytes, apart, while room is counted at kColorSetEntrySize,
// 20. Names placed after the counted room therefore never overlap the entries.
ColorSetEntry* entries(Handle block) { return reinterpret_cast<ColorSetEntry*>(*block); }

bool keyword_value(const char** p, SInt16* value) {
  skip_to_token(p);
  return scan_short(p, value);
}

// "R" ":" number, with blanks allowed around the tokens.
bool channel(const char** p, const char* letters, SInt16* value) {
  // Clearing bit 5 with 0xDF folds lower case to upper. A mismatch, the end of the line included,
  // stops the loop before p moves past it, but p may already have advanced, so a caller that wants
  // to try something else must keep its own copy.
  skip_to_token(p);
  for (const char* l = letters; *l; ++l, ++*p)
    if ((**p & 0xDF) != *l) return false;
  skip_to_token(p);
  if (**p != ':') return false;
  ++*p;
  skip_to_token(p);
  return scan_short(p, value);
}

bool comma(const char** p) {
  skip_to_token(p);
  if (**p != ',') return false;
  ++*p;
  return true;
}

bool byte_value(SInt16 v) { return v >= 0 && v <= 255; }

}  // namespace

// The colour outputs count only when the result is color: a line that turns bad in its second
// colour has already written the first.
ColorSetLine parse_color_set_line(const char* text, ColorSetLayout* layout, UInt32* color, UInt32* second,
                                  std::string* name) {
  // Lines over 255 characters are cut, as the line reader's buffer would.
  const std::string line(text, strnlen(text, kLineMax));
  const char* p = line.c_str();
  skip_to_token(&p);
  // The keyword attempt may move p, so a line that matches no keyword is parsed again from here as
  // a colour.
  const char* start = p;
  char word[63];
  if (scan_word(&p, word, sizeof word, true)) {
    struct Keyword {
      const char* text;
      SInt16* field;
      // The smallest value accepted: text height and spacing may be 0, while the rest need at
      // least 1.
      SInt16 least;
    } keywords[] = {{"ROWS", &layout->rows, 1},       {"COLS", &layout->columns, 1},
                    {"WIDTH", &layout->width, 1},     {"HEIGHT", &layout->height, 1},
                    {"TEXTHEIGHT", &layout->text_height, 0}, {"SPACING", &layout->spacing, 0}};
    for (const Keyword& k : keywords)
      if (std::strcmp(word, k.text) == 0) {
        SInt16 v;
        // A value the layout dialog would refuse would break the window's sizing.
        if (!keyword_value(&p, &v) || v < k.least) return ColorSetLine::bad;
        *k.field = v;
        return ColorSetLine::layout;
      }
  }
  p = start;
  SInt16 r, g, b;
  if (!channel(&p, "R", &r) || !comma(&p) || !channel(&p, "G", &g) || !comma(&p) || !channel(&p, "B", &b))
    return ColorSetLine::bad;
  // A channel outside 0 to 255 rejects the line instead of being clipped. R:255, G:128, B:0 packs
  // to 0x00FF8000, and second starts out the same.
  if (!byte_value(r) || !byte_value(g) || !byte_value(b)) return ColorSetLine::bad;
  *color = (UInt32(r) << 16) | (UInt32(g) << 8) | UInt32(b);
  *second = *color;
  const char* after = p;
  skip_to_token(&p);
  // An optional second colour reads AR, AG, AB. The test of the third character keeps a name such
  // as "Arctic" from being taken for one.
  if ((p[0] & 0xDF) == 'A' && (p[1] & 0xDF) == 'R' && (p[2] == ' ' || p[2] == ':' || p[2] == '\t')) {
    SInt16 ar, ag, ab;
    // Skipping the A here leaves "R" for the first channel; the other two match their A
    // themselves.
    const char* q = p + 1;
    if (!channel(&q, "R", &ar) || !comma(&q) || !channel(&q, "AG", &ag) || !comma(&q) || !channel(&q, "AB", &ab))
      return ColorSetLine::bad;
    if (!byte_value(ar) || !byte_value(ag) || !byte_value(ab)) return ColorSetLine::bad;
    *second = (UInt32(ar) << 16) | (UInt32(ag) << 8) | UInt32(ab);
    after = q;
  }
  // The name begins after the last number read. Blanks before it are dropped, those behind it are
  // kept, and it may be empty.
  p = after;
  while (*p == ' ' || *p == '\t') ++p;
  const char* end = p + std::strlen(p);
  while (end > p && (end[-1] == '\r' || end[-1] == '\n')) --end;
  name->assign(p, end);
  return ColorSetLine::color;
}

// The count goes to 0 with the block, so lookups find nothing; the layout is left as it was.
void free_color_set() {
  if (current_color_set.block) DisposeHandle(current_color_set.block);
  current_color_set.block = nullptr;
  current_color_set.count = 0;
}

Boolean build_color_set(const std::vector<std::string>& lines) {
  // First pass: how many entries and how many name bytes.
  ColorSetLayout layout;
  SInt32 count = 0, name_bytes = 0;
  // This pass only measures, so bad lines pass silently here and beep once, in the second pass.
  // The layout it gathers is thrown away.
  for (const std::string& l : lines) {
    UInt32 c, s;
    std::string name;
    if (parse_color_set_line(l.c_str(), &layout, &c, &s, &name) == ColorSetLine::color) {
      ++count;
      name_bytes += SInt32(name.size()) + 1;
    }
  }
  // The set's count is an SInt16. Colour lines past the limit are skipped in the second pass,
  // though their names were still counted as room.
  if (count > 32767) count = 32767;
  // Three entries named "Red", "Blue" and "" need 3 * 20 + 4 + 5 + 1 + 64 = 134 bytes, and their
  // names start at offset 60.
  Handle block = NewHandle(count * kColorSetEntrySize + name_bytes + 64);
  if (!block) {
    show_message(res::message::out_of_memory);
    return false;
  }
  // Second pass: the entries in file order, their names after them.
  layout = ColorSetLayout{};
  SInt32 n = 0;
  UInt32 at = UInt32(count * kColorSetEntrySize);
  for (const std::string& l : lines) {
    UInt32 c, s;
    std::string name;
    const ColorSetLine kind = parse_color_set_line(l.c_str(), &layout, &c, &s, &name);
    // A bad line costs only itself; the rest of the set is still built.
    if (kind == ColorSetLine::bad) SysBeep(1);
    if (kind != ColorSetLine::color || n >= count) continue;
    entries(block)[n] = ColorSetEntry{c, s, at};
    std::memcpy(*block + at, name.c_str(), name.size() + 1);
    at += UInt32(name.size() + 1);
    ++n;
  }
  free_color_set();
  current_color_set.block = block;
  current_color_set.count = SInt16(n);
  current_color_set.layout = layout;
  return true;
}

const ColorSetEntry* color_set_entry(SInt16 i) {
  if (!current_color_set.block || i < 0 || i >= current_color_set.count) return nullptr;
  return &entries(current_color_set.block)[i];
}

const char* color_set_name(SInt16 i) {
  const ColorSetEntry* e = color_set_entry(i);
  return e ? *current_color_set.block + e->name_offset : "";
}

Boolean nearest_set_color(UInt32 color, Boolean* exact, UInt32* nearest, std::string* name) {
  *exact = false;
  *nearest = 0;
  if (!current_color_set.block || current_color_set.count == 0) return false;
  SInt32 best = -1;
  SInt16 at = 0;
  for (SInt16 i = 0; i < current_color_set.count; ++i) {
    const UInt32 e = color_set_entry(i)->color;
    const SInt32 dr = SInt32((e >> 16) & 0xFF) - SInt32((color >> 16) & 0xFF);
    const SInt32 dg = SInt32((e >> 8) & 0xFF) - SInt32((color >> 8) & 0xFF);
    const SInt32 db = SInt32(e & 0xFF) - SInt32(color & 0xFF);
    // Squared distance in RGB, at most 3 * 255 * 255 = 195075, so it fits easily; 0 means an exact
    // match.
    const SInt32 d = dr * dr + dg * dg + db * db;
    if (best < 0 || d < best) best = d, at = i;
  }
  *exact = best == 0;
  *nearest = color_set_entry(at)->color;
  if (name) *name = color_set_name(at);
  return true;
}

Boolean find_set_color(UInt32 color, ColorSetEntry* out) {
  // The top byte of the wanted colour is ignored. With duplicates the first entry wins, as it does
  // in the search by name, which is case-sensitive.
  for (SInt16 i = 0; i < current_color_set.count; ++i)
    if (color_set_entry(i)->color == (color & 0x00FFFFFFu)) {
      *out = *color_set_entry(i);
      return true;
    }
  return false;
}

Boolean find_set_color_name(const char* name, ColorSetEntry* out) {
  for (SInt16 i = 0; i < current_color_set.count; ++i)
    if (std::strcmp(color_set_name(i), name) == 0) {
      *out = *color_set_entry(i);
      return true;
    }
  return false;
}

Boolean add_set_color(const char* name, UInt32 color, UInt32 second) {
  const SInt32 count = current_color_set.count;
  const Size old_size = current_color_set.block ? GetHandleSize(current_color_set.block) : 0;
  const Size length = Size(std::strlen(name) + 1);
  Handle block = current_color_set.block;
  if (!block) {
    block = NewHandle(kColorSetEntrySize + length + 64);
    if (!block) return false;
  } else {
    // Resizing may move the block, so pointers taken earlier from color_set_entry or
    // color_set_name are stale after this call.
    SetHandleSize(block, old_size + kColorSetEntrySize + length);
    if (MemError() != noErr) return false;
  }
  const Size names_start = count * kColorSetEntrySize;
  Size names_end = names_start;
  // The block can have spare bytes behind the names, so the true end is found from the names
  // themselves, not from the handle's size.
  for (SInt16 i = 0; i < count; ++i)
    names_end = std::max<Size>(names_end, Size(entries(block)[i].name_offset + std::strlen(*block + entries(block)[i].name_offset) + 1));
  // The names move up by one entry; their offsets grow with them.
  std::memmove(*block + names_start + kColorSetEntrySize, *block + names_start, size_t(names_end - names_start));
  for (SInt16 i = 0; i < count; ++i) entries(block)[i].name_offset += kColorSetEntrySize;
  // With "Red" and "Blue" in two entries, the names at offsets 40 to 48 move to 60 to 68 and the
  // new name goes to 69.
  const UInt32 at = UInt32(names_end + kColorSetEntrySize);
  entries(block)[count] = ColorSetEntry{color & 0x00FFFFFFu, second, at};
  std::memcpy(*block + at, name, size_t(length));
  current_color_set.block = block;
  current_color_set.count = SInt16(count + 1);
  return true;
}

// The layout comes from the caller and can differ from the current set's; the colours are always
// the current ones.
std::string color_set_text(const ColorSetLayout& l) {
  std::string out;
  char line[600];
  const struct {
    const char* key;
    SInt16 v;
  } keys[] = {{"ROWS", l.rows},     {"COLS", l.columns},          {"WIDTH", l.width},
              {"HEIGHT", l.height}, {"TEXTHEIGHT", l.text_height}, {"SPACING", l.spacing}};
  for (const auto& k : keys) {
    std::snprintf(line, sizeof line, "%s %d\r\n", k.key, k.v);
    out += line;
  }
  for (SInt16 i = 0; i < current_color_set.count; ++i) {
    const UInt32 c = color_set_entry(i)->color;
    // 0x00FF8000 named Orange becomes "R: 255, G:128, B:000 Orange". A line too long for the
    // buffer is cut by snprintf.
    std::snprintf(line, sizeof line, "R: %03d, G:%03d, B:%03d %s\r\n", int((c >> 16) & 0xFF), int((c >> 8) & 0xFF),
                  int(c & 0xFF), color_set_name(i));
    out += line;
  }
  return out;
}

AnswerHook<SInt16, char*, ConstStringPtr, std::vector<std::string>*> color_set_text_reader;

namespace {

// Any answer but the first two counts as a failure. kNoReader is also the value before anything is
// asked, so an empty name in the preferences leads straight to the fallback file.
constexpr SInt16 kTextRead = 0, kTextCancelled = 1, kNoReader = 3;

void say_not_opened(const char* name) {
  Str255 p;
  std::strncpy(reinterpret_cast<char*>(p + 1), name, 254);
  p[0] = UInt8(std::strlen(name) > 254 ? 254 : std::strlen(name));
  ParamText(p, nullptr, nullptr, nullptr);
  show_message(res::message::needed_file_not_opened);
}

}  // namespace

Boolean read_color_set_text(Boolean at_startup) {
  std::vector<std::string> lines;
  char name[64] = {};
  SInt16 answer = kNoReader;
  if (at_startup) {
    // The array starts zeroed and one byte less than its size is copied, so the name stays
    // terminated.
    std::strncpy(name, preferences.startup_color_set, sizeof name - 1);
    if (name[0]) answer = color_set_text_reader.ask(kNoReader, name, nullptr, &lines);
    if (answer != kTextRead) {
      // The preferences' set is not there: the program's own.
      Str255 fallback;
      fallback[0] = 0;
      GetIndString(fallback, res::string_list::file_name, res::file_name::color_set);
      // GetIndString gives a length-prefixed string, so the C string needs its end written by
      // hand.
      std::memcpy(name, fallback + 1, std::min<size_t>(fallback[0], sizeof name - 1));
      name[std::min<size_t>(fallback[0], sizeof name - 1)] = 0;
      // A failed first read may have left lines behind, which would otherwise end up in the
      // fallback set.
      lines.clear();
      answer = color_set_text_reader.ask(kNoReader, name, nullptr, &lines);
    }
    if (answer != kTextRead) {
      say_not_opened(name);
      return false;
    }
  } else {
    Str255 prompt;
    prompt[0] = 0;
    GetIndString(prompt, res::string_list::message, res::message::open_color_set_prompt);
    answer = color_set_text_reader.ask(kNoReader, name, prompt, &lines);
    if (answer == kTextCancelled) return true;  // nothing was asked for
    if (answer != kTextRead) {
      // Outside start-up a failure is reported but still returns true, since the current set
      // remains in use.
      say_not_opened(name);
      return true;
    }
  }
  // If the build fails it has shown its own message, and the old set and window stay as they are.
  if (build_color_set(lines)) open_color_set_window();
  return true;
}
