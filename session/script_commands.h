// The commands of a session text script: one table, by command code, of the
// line's keyword, its fields in line order and where each lands in the
// record. The script reader parses by it and the script writer prints by it,
// so a script written reads back to the same records.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"

enum class ScriptFieldKind : UInt8 {
  Short,     // integer, a 16-bit word in the record
  Long,      // integer, a 32-bit value
  Fixed,     // real, a 16.16 value
  Float,     // real, a 32-bit float
  Extended,  // real, a 12-byte extended real
  Colour,    // three integers 0..255 after their own keywords, one 0x00RRGGBB item
  Rect,      // top left bottom right, four words
  Text,      // a quoted string, a padded length-prefixed string
  Flag8,     // an optional keyword, a byte 1 when given
  Flag16,    // an optional keyword, a word 1 when given
  Word,      // a keyword alone (no value, nothing in the record)
  Choice,    // one of two keywords ("first second"): a word 1 for the first, 0 for the second
  Line,      // the record goes on on a block line that starts with the keyword
};

struct ScriptField {
  ScriptFieldKind kind;
  const char* keyword;  // null: the value has no keyword; Colour: three words
  double minimum;       // a range is checked when maximum >= minimum
  double maximum;
  const char* format;   // the writer's printf conversion for the value
  SInt8 slot;           // position in the record (-1: none)
};

enum class ScriptForm : UInt8 {
  Fields,      // the fields below make the whole record
  StrokePoint, // `pnt`
  TimeStamp,   // `start_time`, `end_time`
  WetPaint,
  SeedFill,
  Slider,      // a brush slider parameter
  Switch,      // a brush switch parameter, checked or unchecked
  Number,      // a brush switch parameter as a number
  Build,       // `build`: no value, records 0
  Frisket,
  Distort,
  Lighting,
  PluginData,
};

enum class SliderUnit : UInt8 { Plain, Percent, Degrees };

struct ScriptCommand {
  SInt16 code;
  const char* keyword;
  ScriptForm form;
  SInt16 opcode;      // the record made (0: none)
  SInt16 subcode;     // for Slider, Switch, Number and Build: the parameter id
  Boolean end_check;  // the line must end after its last field
  SliderUnit unit;
  std::vector<ScriptField> fields;
};

// Every command by code (1..104, the slider and switch lines, the second forms).
const std::vector<ScriptCommand>& script_commands();
const ScriptCommand* script_command_by_code(SInt16 code);
// The command that writes a record of this opcode and sub-code.
const ScriptCommand* script_command_for_record(SInt16 opcode, SInt16 subcode, SInt32 length);
const ScriptCommand* script_parameter_command(SInt16 opcode, SInt16 parameter_id);

// Rotate left 3 within 16 bits and add each character as a signed byte; 15 bits.
UInt16 hash_keyword(const char* text);

// The keyword table read from the command keyword list; lookups are exact-case.
Boolean load_command_keywords();
void free_command_keywords();
Boolean lookup_command_keyword(const char* word, SInt16* code);

// 16.16 units of the slider lines, in 32-bit arithmetic that wraps.
Fixed percent_to_fixed(SInt32 percent);
SInt32 fixed_to_percent(Fixed value);
Fixed degrees_to_fixed(SInt32 degrees);
SInt32 fixed_to_degrees(Fixed value);
// value x 65536 rounded half away from zero; false when it leaves 32 bits.
Boolean real_to_fixed(double value, Fixed* out);
