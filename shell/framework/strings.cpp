/*
 * Converts strings in place between zero-terminated and length-prefixed form, and copies, appends
 * and compares the length-prefixed kind. The copying routines clamp the count first, then use
 * memmove, so source and destination may overlap. Results in length-prefixed form get no
 * terminating zero.
 */
#include "shell/framework/strings.h"

#include <cstring>

char decimal_separator = '.';

void cstring_to_pstring(char* s) {
  size_t n = std::strlen(s);
  if (n > 255) n = 255;
  // The characters move before the length is stored, since s[0] still holds the first one: "abc"
  // becomes 3, a, b, c.
  std::memmove(s + 1, s, n);
  s[0] = char(UInt8(n));
}

void pstring_to_cstring(unsigned char* s) {
  size_t n = s[0];
  std::memmove(s, s + 1, n);
  s[n] = 0;
}

void copy_pstring(StringPtr dest, ConstStringPtr src, size_t dest_size) {
  if (dest_size == 0) return;
  size_t n = src[0];
  if (n > dest_size - 1) n = dest_size - 1;
  if (n > 255) n = 255;
  std::memmove(dest + 1, src + 1, n);
  dest[0] = UInt8(n);
}

void append_pstring(StringPtr dest, ConstStringPtr src, size_t dest_size) {
  if (dest_size == 0) return;
  size_t limit = dest_size - 1 < 255 ? dest_size - 1 : 255;
  // Cutting the present length to the limit keeps limit - have from wrapping below zero.
  size_t have = dest[0] < limit ? dest[0] : limit;
  size_t n = src[0];
  if (n > limit - have) n = limit - have;
  std::memmove(dest + 1 + have, src + 1, n);
  dest[0] = UInt8(have + n);
}

bool equal_pstrings(ConstStringPtr a, ConstStringPtr b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

bool is_bare_file_name(ConstStringPtr name) {
  if (!name || name[0] == 0) return false;
  const int n = name[0];
  if ((n == 1 && name[1] == '.') || (n == 2 && name[1] == '.' && name[2] == '.')) return false;
  for (int i = 1; i <= n; ++i)
    if (name[i] == ':' || name[i] == '/' || name[i] == '\\' || name[i] < 0x20) return false;
  return true;
}

void use_decimal_separator(char* s) {
  for (; *s; ++s)
    if (*s == '.') *s = decimal_separator;
}
