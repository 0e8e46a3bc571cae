/*
 * Copies the text in one pass and stops before the first character that would leave no room for
 * the terminator.
 */
#include "shell/framework/postscript_text.h"

size_t postscript_string_text(const char* text, char* out, size_t out_size) {
  if (out_size == 0) return 0;
  size_t n = 0;
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s; ++s) {
    const unsigned char c = *s;
    if (c < 0x20 || c == 0x7F) continue;
    const bool escaped = c == '(' || c == ')' || c == '\\';
    // With out_size 3, an escaped pair fits at n = 0 but not at n = 1.
    if (n + (escaped ? 2 : 1) >= out_size) break;
    if (escaped) out[n++] = '\\';
    out[n++] = char(c);
  }
  out[n] = 0;
  return n;
}
