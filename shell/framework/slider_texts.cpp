/*
 * Turns 16.16 slider values into length-prefixed strings. Each formatter scales or maps its value,
 * prints the digits into a small local buffer and hands them to to_pstring or format_percent.
 */
#include "shell/framework/slider_texts.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/osutils/fixmath.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"

namespace {

// The degree sign's code in Mac Roman.
constexpr UInt8 kDegreeSign = 0xA1;

void to_pstring(const char* s, StringPtr text) {
  const size_t n = std::min<size_t>(std::strlen(s), 255);
  text[0] = UInt8(n);
  std::memcpy(text + 1, s, n);
}

void decimal_text(double v, int width, int precision, StringPtr text) {
  char s[64];
  format_fixed_point(v, width, precision, s, sizeof s);
  use_decimal_separator(s);
  to_pstring(s, text);
}

void integer_text(SInt32 v, int width, char* out, int out_size) {
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, v);
  const int n = int(r.ptr - digits);
  const int pad = n < width ? width - n : 0;
  int at = 0;
  for (; at < pad && at < out_size - 1; ++at) out[at] = ' ';
  for (int i = 0; i < n && at < out_size - 1; ++i) out[at++] = digits[i];
  out[at] = 0;
}

// Halves round upward: 1.5 gives 2 and -1.5 gives -1. The 64-bit sum keeps values near the top of
// the range from overflowing.
SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

}  // namespace

void format_fixed_point(double v, int width, int precision, char* out, int out_size) {
  char digits[64];
  const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
  // Digits that do not fit the buffer count as none, which leaves only the padding.
  const int n = r.ec == std::errc() ? int(r.ptr - digits) : 0;
  const int pad = n < width ? width - n : 0;
  int at = 0;
  for (; at < pad && at < out_size - 1; ++at) out[at] = ' ';
  for (int i = 0; i < n && at < out_size - 1; ++i) out[at++] = digits[i];
  out[at] = 0;
}

void slider_text_percent(Fixed value, StringPtr text) { format_percent((SInt32(value) * 100 + 0x8000) >> 16, text); }

void slider_text_two_decimals(Fixed value, StringPtr text) { decimal_text(value / 65536.0, 4, 2, text); }

void slider_text_one_decimal(Fixed value, StringPtr text) { decimal_text(value / 65536.0, 4, 1, text); }

void slider_text_integer(Fixed value, StringPtr text) {
  char s[16];
  integer_text(round_fixed(value), 0, s, sizeof s);
  to_pstring(s, text);
}

void slider_text_degrees(Fixed value, StringPtr text) {
  // About 57.3 in 16.16, so a value of 1.0 radian shows as 57 degrees.
  static const Fixed kDegreesPerRadian = FixDiv(180 << 16, 0x32440);
  char s[16];
  // One byte less is offered so that the degree sign still fits before the closing zero.
  integer_text(round_fixed(FixMul(value, kDegreesPerRadian)), 3, s, sizeof s - 1);
  const size_t n = std::strlen(s);
  s[n] = char(kDegreeSign);
  s[n + 1] = 0;
  to_pstring(s, text);
}

// The slider holds a natural logarithm: value 0 shows 2.0.
void size_slider_text(Fixed value, StringPtr text) { decimal_text(2.0 * std::exp(value / 65536.0), 3, 1, text); }

void size_range_slider_text(Fixed value, StringPtr text) { decimal_text(std::exp(value / 65536.0), 4, 2, text); }

// The cast truncates after half is added: 1.5 becomes 50.5 and shows as 50%.
void size_step_slider_text(Fixed value, StringPtr text) {
  format_percent(SInt32(value / 65536.0 * 100.0 - 100.0 + 0.5), text);
}
