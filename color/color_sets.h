// Colour sets: the current set of named colours, read from and written to
// line-oriented text files, its nearest-colour and lookup services, and the
// entries a picking session adds.
#pragma once
#include <string>
#include <vector>

#include "platform/base/mactypes.h"
#include "shell/framework/hooks.h"

struct ColorSetEntry {
  UInt32 color = 0;   // 0x00RRGGBB
  UInt32 second = 0;  // what replaces it in the colour mapping
  UInt32 name_offset = 0;
};
constexpr SInt32 kColorSetEntrySize = 20;  // as the block's room is counted

struct ColorSetLayout {
  SInt16 rows = 10, columns = 10, width = 36, height = 32, text_height = 18, spacing = 2;
};

struct ColorSet {
  Handle block = nullptr;  // the entries, then their names, zero-terminated
  SInt16 count = 0;
  ColorSetLayout layout;
};
extern ColorSet current_color_set;

// With `at_startup` the set named in the preferences (or the default set);
// otherwise one the user chooses. False at start-up when neither file could
// be read (message 251 shown): the program cannot go on.
Boolean read_color_set_text(Boolean at_startup);

// The file layer reads a set's text file into lines: the named file of the
// program's folder, or with a prompt one the user chooses (its name comes
// back in `name`, 64 bytes). Answers 0 when read, 1 when cancelled, else
// a failure. Registered at start-up.
extern AnswerHook<SInt16, char*, ConstStringPtr, std::vector<std::string>*> color_set_text_reader;

// The entry i of the current set and its name.
const ColorSetEntry* color_set_entry(SInt16 i);
const char* color_set_name(SInt16 i);

// One line of a set file: a layout line sets its value, a colour line
// gives an entry; false for a line that is neither (the caller beeps).
enum class ColorSetLine { layout, color, bad };
ColorSetLine parse_color_set_line(const char* line, ColorSetLayout* layout, UInt32* color, UInt32* second,
                                  std::string* name);
// The whole text into a new set (two passes, one block); the old set is
// freed only once the new block is had. False (message 11) keeps the old set.
Boolean build_color_set(const std::vector<std::string>& lines);
void free_color_set();

// The first entry nearest to the colour (a later one must be strictly nearer).
Boolean nearest_set_color(UInt32 color, Boolean* exact, UInt32* nearest, std::string* name);
Boolean find_set_color(UInt32 color, ColorSetEntry* out);
Boolean find_set_color_name(const char* name, ColorSetEntry* out);
// Appends an entry; false (nothing changed) without memory.
Boolean add_set_color(const char* name, UInt32 color, UInt32 second);
// The set as its text file holds it, lines ending CR LF.
std::string color_set_text(const ColorSetLayout& layout);
