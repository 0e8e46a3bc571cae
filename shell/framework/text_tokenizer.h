// The scanner over zero-terminated text lines that session scripts and
// colour-set files share: one class table for every character and one
// scanner per token kind. Each scanner moves the cursor past what it took
// and answers false, the cursor unmoved, when the token is not there. A
// carriage return ends a line's content.
#pragma once
#include <cstddef>

#include "platform/base/mactypes.h"

enum : UInt8 {
  kTokenNone = 0,
  kTokenLetter = 1,
  kTokenDigit = 2,
  kTokenOther = 49,
  kTokenDoubleQuote = 50,
  kTokenSingleQuote = 51,
};

extern UInt8 token_class_table[256];
inline UInt8 token_class(char c) { return token_class_table[UInt8(c)]; }

void init_token_classes();
// Past blanks, tabs, line feeds and bytes of 0x80 and above.
void skip_to_token(const char** cursor);
// Letters, digits and underscores from a letter; the first `size` - 1 into
// the buffer (upper-cased when asked), the cursor past the whole run.
Boolean scan_word(const char** cursor, char* buffer, size_t size, Boolean upper_case);
// The text between double quotes (no escapes), cut to the buffer's size;
// false when the line ends first.
Boolean scan_quoted_string(const char** cursor, char* buffer, size_t size);
// Decimal, octal (leading 0) or hexadecimal (0x); wraps in 32 bits.
Boolean scan_integer(const char** cursor, SInt32* value);
// Decimal; wraps in 16 bits.
Boolean scan_short(const char** cursor, SInt16* value);
// Two characters, each a digit or a letter (10 + its place from A).
Boolean scan_hex_byte(const char** cursor, UInt8* byte);
Boolean scan_real(const char** cursor, double* value);
// The characters consumed (leading blanks included), never beyond count.
SInt32 parse_real_counted(const char* text, SInt32 count, double* value);
