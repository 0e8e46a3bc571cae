#include "session/script_numbers.h"

void append_int(std::string& out, SInt64 value) {
  char digits[24];
  int n = 0;
  UInt64 v = value < 0 ? UInt64(0) - UInt64(value) : UInt64(value);
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v);
  if (value < 0) out.push_back('-');
  while (n) out.push_back(digits[--n]);
}

void append_fixed_2(std::string& out, Fixed value, int width) {
  // value / 65536 exactly, to hundredths, ties to even as printf rounds them.
  const bool negative = value < 0;
  const UInt64 magnitude = negative ? UInt64(-SInt64(value)) : UInt64(value);
  const UInt64 scaled = magnitude * 100;
  UInt64 q = scaled >> 16;
  const UInt64 r = scaled & 0xFFFF;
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
  for (int pad = width - n; pad > 0; --pad) out.push_back(' ');
  while (n) out.push_back(text[--n]);
}
