/*
 * Converts numbers to and from decimal text with integer arithmetic alone, so no floating-point
 * rounding enters the results.
 */
#include "session/script_numbers.h"

void append_int(std::string& out, SInt64 value) {
  char digits[24];
  int n = 0;
  // Negating in unsigned arithmetic keeps the most negative value valid, which has no positive
  // SInt64 counterpart.
  UInt64 v = value < 0 ? UInt64(0) - UInt64(value) : UInt64(value);
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v);
  char text[24];
  int m = 0;
  if (value < 0) text[m++] = '-';
  while (n) text[m++] = digits[--n];
  out.append(text, size_t(m));
}

void append_fixed_2(std::string& out, Fixed value, int width) {
  // value / 65536 exactly, to hundredths, ties to even as printf rounds them.
  const bool negative = value < 0;
  const UInt64 magnitude = negative ? UInt64(-SInt64(value)) : UInt64(value);
  const UInt64 scaled = magnitude * 100;
  UInt64 q = scaled >> 16;
  const UInt64 r = scaled & 0xFFFF;
  // The remainder is in 65536ths of a hundredth, so 0x8000 is an exact tie: 0.125 gives 12 and a
  // tie, and stays 0.12, while 0.375 gives 37 and a tie, and becomes 0.38.
  if (r > 0x8000 || (r == 0x8000 && (q & 1))) ++q;
  char text[32];
  int n = 0;
  text[n++] = char('0' + q % 10);
  q /= 10;
  text[n++] = char('0' + q % 10);
  q /= 10;
  text[n++] = '.';
  do {
    text[n++] = char('0' + q % 10);
    q /= 10;
  } while (q);
  if (negative) text[n++] = '-';
  char line[48];
  int m = 0;
  for (int pad = width - n; pad > 0 && m < 16; --pad) line[m++] = ' ';
  while (n) line[m++] = text[--n];
  out.append(line, size_t(m));
}

bool scan_plain_fixed(const char** cursor, Fixed* value) {
  const char* p = *cursor;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  UInt64 whole = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    // With at most six whole digits and four decimals, the product below stays far inside 64 bits.
    if (digits >= 6) return false;
    whole = whole * 10 + UInt64(*p - '0');
  }
  if (digits == 0) return false;
  UInt64 frac = 0, scale = 1;
  if (*p == '.') {
    ++p;
    for (; *p >= '0' && *p <= '9'; ++p) {
      if (scale >= 10000) return false;
      frac = frac * 10 + UInt64(*p - '0');
      scale *= 10;
    }
  }
  if (!(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == 0)) return false;
  // (whole + frac / scale) x 65536, to the nearest, halves away from zero.
  const UInt64 num = (whole * scale + frac) * 65536 * 2 + scale;
  // Adding scale before dividing by twice the scale rounds to nearest. For 12.5, num is 125 x
  // 131072 + 10, and dividing by 20 gives 819200, or 0xC8000.
  const UInt64 magnitude = num / (2 * scale);
  if (magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  *value = negative ? Fixed(-SInt64(magnitude)) : Fixed(magnitude);
  *cursor = p;
  return true;
}
