/*
 * Moves numbers between dialog text items and variables. The range-checked readers copy the item's
 * text, check its characters, convert it and test the range before they touch the caller's
 * variable; the writers format into a 256-byte buffer and pass it to write_field, which trims and
 * stores it. Reals are formatted and parsed with a point, and the locale's separator is swapped in
 * or out just before or after.
 */
#include "shell/framework/number_fields.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dialogs/dialogs.h"
#include "platform/osutils/intl.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"
#include "shell/framework/units.h"

namespace {

// The item's text, zero-terminated.
void field_text(Handle item, char out[256]) {
  Str255 text;
  GetIText(item, text);
  // text[0] is the length, at most 255, so the zero still fits in the 256 bytes.
  std::memcpy(out, text + 1, text[0]);
  out[text[0]] = 0;
}

void write_field(Handle item, char* text, bool real) {
  // The first two steps need zero-terminated text; the conversion to a Pascal string works in the
  // same buffer and so comes after them.
  if (real) use_decimal_separator(text);
  trim_leading_blanks(text);
  cstring_to_pstring(text);
  SetIText(item, reinterpret_cast<ConstStringPtr>(text));
}

// The locale's separator becomes '.', so that strtod (whose own locale is
// "C") reads it.
void to_point(char* s) {
  if (decimal_separator == '.') return;
  for (; *s; ++s)
    if (*s == decimal_separator) *s = '.';
}

}  // namespace

void trim_leading_blanks(char* s) {
  size_t n = 0;
  while (s[n] == ' ') ++n;
  // The extra byte moves the terminator too; memmove is needed because the ranges can overlap.
  if (n) std::memmove(s, s + n, std::strlen(s + n) + 1);
}

bool get_int_field(Handle item, SInt16* value, SInt16 min, SInt16 max) {
  const bool checked = min <= max;
  Str255 text;
  GetIText(item, text);
  // Digits, blanks, and one minus sign before the first digit.
  bool digit = false, minus = false, valid = true;
  Str255 compact;
  compact[0] = 0;
  for (int i = 1; i <= text[0]; ++i) {
    unsigned char c = text[i];
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '-' && !digit && !minus) {
      minus = true;
    } else {
      valid = false;
      break;
    }
    // Blanks are dropped wherever they stand, so "1 200" is read as 1200.
    compact[++compact[0]] = c;
  }
  if (!valid || !digit) {
    if (checked) show_message(res::message::not_a_whole_number);
    return false;
  }
  // StringToNum wraps silently on long digit strings; anything longer than
  // ten digits cannot fit and is refused before it is converted.
  int digits = compact[0] - (minus ? 1 : 0);
  SInt32 n = 0;
  bool fits = digits <= 10;
  if (fits) {
    // Ten digits fit in 64 bits, which exposes a 32-bit wrap: 4294967297 would come out of
    // StringToNum as 1, but wide keeps the full value and the field is refused.
    long long wide = std::strtoll(std::string(reinterpret_cast<char*>(compact + 1), compact[0]).c_str(), nullptr, 10);
    StringToNum(compact, &n);
    fits = wide >= -32768 && wide <= 32767 && wide == n;
  }
  if (!fits || (checked && (n < min || n > max))) {
    // A 16-bit field cannot hold the number even when no range was asked for.
    if (checked) show_message(res::message::number_out_of_range);
    return false;
  }
  *value = SInt16(n);
  return true;
}

bool get_real_field(Handle item, double* value, double min, double max) {
  const bool checked = min <= max;
  char buf[256];
  field_text(item, buf);
  char* s = buf;
  while (*s == ' ') ++s;
  to_point(s);
  bool valid = *s != 0;
  bool digit = false;
  for (char* p = s; valid && *p; ++p) {
    if (*p >= '0' && *p <= '9')
      digit = true;
    else if (!std::strchr(".eE+-", *p))
      valid = false;
  }
  double v = 0;
  if (valid) {
    // A text of signs and points alone holds no number: refused rather
    // than read as whatever the variable held.
    char* end = nullptr;
    v = std::strtod(s, &end);
    // 1e999 passes the character test but converts to infinity, and is refused here.
    valid = digit && end != s && std::isfinite(v);
  }
  if (!valid) {
    if (checked) show_message(res::message::not_a_number);
    return false;
  }
  if (checked && (v < min || v > max)) {
    show_message(res::message::number_out_of_range);
    return false;
  }
  *value = v;
  return true;
}

void set_int_field(Handle item, SInt16 value) {
  char text[256];
  std::snprintf(text, sizeof text, "%d", int(value));
  write_field(item, text, false);
}

void set_real_field(Handle item, double value) {
  char text[256];
  // The width of 7 pads short numbers with blanks, which write_field removes.
  std::snprintf(text, sizeof text, "%7.1f", value);
  write_field(item, text, true);
}

void set_real_field_digits(Handle item, double value, SInt16 digits) {
  if (digits < 0) digits = 0;
  if (digits > 20) digits = 20;
  char text[256];
  std::snprintf(text, sizeof text, "%7.*f", int(digits), value);
  write_field(item, text, true);
}

void set_number_field(Handle item, double value, SInt16 kind) {
  char text[256];
  if (kind == 1) {
    std::snprintf(text, sizeof text, "%ld", long(round_to_int(value)));
    write_field(item, text, false);
    return;
  }
  std::snprintf(text, sizeof text, "%9.3f", value);
  // Zeros go until one stands right after the point: 12.500 becomes 12.5 and 3.000 becomes 3.0.
  size_t n = std::strlen(text);
  while (n >= 2 && text[n - 1] == '0' && text[n - 2] != '.') text[--n] = 0;
  write_field(item, text, true);
}

double parse_dialog_number(Handle item) {
  char buf[256];
  field_text(item, buf);
  char* s = buf;
  while (*s == ' ') ++s;
  to_point(s);
  // A minus sign fails this test, so -5 counts as 0; text after the number is ignored, so "12 cm"
  // gives 12.
  bool number = std::isdigit(UInt8(s[0])) || (s[0] == '.' && std::isdigit(UInt8(s[1])));
  if (!number) return 0.0;
  double v = std::strtod(s, nullptr);
  return std::isfinite(v) ? v : 0.0;
}
