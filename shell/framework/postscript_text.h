// Text placed inside a PostScript string literal "( ... )": control
// characters are dropped (they would end or garble the line) and the three
// characters the language treats specially are escaped.
#pragma once
#include <cstddef>

// Writes the zero-terminated text's literal form into `out` (`out_size`
// bytes, always zero-terminated, cut between whole characters when the room
// runs out); answers the length written.
size_t postscript_string_text(const char* text, char* out, size_t out_size);
