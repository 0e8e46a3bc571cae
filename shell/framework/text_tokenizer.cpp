/*
 * Scans words, quoted strings, integers and reals from text through a cursor. init_token_classes
 * has to run before skip_to_token and scan_word, because until then every character has class
 * kTokenNone. The scanners work on a local pointer and store it back on success. Numbers and
 * quoted strings are recognised by direct character tests, without the class table.
 */
#include "shell/framework/text_tokenizer.h"

#include <charconv>
#include <cstring>
#include <string>

UInt8 token_class_table[256];

namespace {

constexpr char kCR = 0x0D;

// Entry k holds 10 to the power k, for k from 0 to 37; parse_real_counted keeps its indexes within
// that range by sending longer fractions and larger exponents to convert_span.
struct PowersOfTen {
  double v[38];
  PowersOfTen() {
    double p = 1;
    for (double& e : v) {
      e = p;
      p *= 10;
    }
  }
};
const PowersOfTen kPowers;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number outside the table's reach: the digits as scanned, converted
// without the locale's say.
double convert_span(bool negative, const std::string& whole, const std::string& fraction, SInt64 exponent) {
  // Empty parts become "0" so that from_chars gets a complete number: no whole digits, fraction
  // "5" and exponent 40 give "0.5e40".
  std::string text = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + "e" +
                     std::to_string(exponent);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return negative ? -v : v;
}

}  // namespace

void init_token_classes() {
  std::memset(token_class_table, kTokenNone, sizeof token_class_table);
  // The general class goes in first and the lines below overwrite parts of it, so the order
  // matters. Blanks, the remaining control characters and bytes from 0x7F up keep kTokenNone.
  for (int c = 0x21; c <= 0x7E; ++c) token_class_table[c] = kTokenOther;
  for (int c = '0'; c <= '9'; ++c) token_class_table[c] = kTokenDigit;
  for (int c = 'a'; c <= 'z'; ++c) token_class_table[c] = kTokenLetter;
  for (int c = 'A'; c <= 'Z'; ++c) token_class_table[c] = kTokenLetter;
  token_class_table[0] = kTokenOther;
  // With class kTokenNone a carriage return would be skipped by skip_to_token, which would then
  // run on into the next line.
  token_class_table[UInt8(kCR)] = kTokenOther;
  token_class_table[UInt8('_')] = kTokenLetter;
  const struct {
    char c;
    UInt8 cls;
  } punctuation[] = {{'+', 3},  {'=', 4},  {'-', 5},  {'*', 6},  {'/', 7},  {'(', 8},  {')', 9},
                     {'%', 11}, {'[', 12}, {']', 13}, {'&', 14}, {'|', 15}, {'>', 22}, {'<', 26},
                     {';', 47}, {'"', kTokenDoubleQuote}, {'\'', kTokenSingleQuote}};
  for (const auto& p : punctuation) token_class_table[UInt8(p.c)] = p.cls;
}

void skip_to_token(const char** cursor) {
  const char* p = *cursor;
  while (*p && token_class(*p) == kTokenNone) ++p;
  *cursor = p;
}

Boolean scan_word(const char** cursor, char* buffer, size_t size, Boolean upper_case) {
  const char* p = *cursor;
  if (token_class(*p) != kTokenLetter || size == 0) return false;
  size_t n = 0;
  // The run is followed to its end even when the buffer is full: with size 4, "brush" stores "bru"
  // and the cursor still passes all five letters.
  for (; token_class(*p) == kTokenLetter || token_class(*p) == kTokenDigit; ++p)
    if (n + 1 < size) buffer[n++] = upper_case && *p >= 'a' && *p <= 'z' ? char(*p - 'a' + 'A') : *p;
  buffer[n] = 0;
  *cursor = p;
  return true;
}

Boolean scan_quoted_string(const char** cursor, char* buffer, size_t size) {
  const char* p = *cursor;
  if (*p != '"' || size == 0) return false;
  ++p;
  size_t n = 0;
  for (; *p && *p != '"' && *p != kCR; ++p)
    if (n + 1 < size) buffer[n++] = *p;
  buffer[n] = 0;
  // The buffer has already been filled when the closing quote turns out to be missing; only the
  // cursor is left as it was.
  if (*p != '"') return false;
  *cursor = p + 1;
  return true;
}

Boolean scan_integer(const char** cursor, SInt32* value) {
  const char* p = *cursor;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (!is_digit(*p)) return false;
  // Unsigned arithmetic makes overflow wrap rather than be undefined, and the sign is applied at
  // the end: 4294967295 gives -1.
  UInt32 v = 0;
  if (*p == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    for (;; ++p) {
      const char c = *p;
      if (is_digit(c)) v = v * 16 + UInt32(c - '0');
      else if (c >= 'a' && c <= 'f') v = v * 16 + UInt32(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v = v * 16 + UInt32(c - 'A' + 10);
      else break;
    }
  } else if (*p == '0') {
    ++p;
    // Stops at the first character that is not an octal digit: "017" gives 15, while "08" gives 0
    // and leaves the cursor on the 8.
    for (; *p >= '0' && *p <= '7'; ++p) v = v * 8 + UInt32(*p - '0');
  } else {
    for (; is_digit(*p); ++p) v = v * 10 + UInt32(*p - '0');
  }
  *value = SInt32(negative ? 0u - v : v);
  *cursor = p;
  return true;
}

Boolean scan_short(const char** cursor, SInt16* value) {
  const char* p = *cursor;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (!is_digit(*p)) return false;
  UInt16 v = 0;
  // Each step is cut to 16 bits, so 40000 ends up as -25536.
  for (; is_digit(*p); ++p) v = UInt16(v * 10 + UInt16(*p - '0'));
  *value = SInt16(negative ? UInt16(0 - v) : v);
  *cursor = p;
  return true;
}

Boolean scan_hex_byte(const char** cursor, UInt8* byte) {
  auto digit = [](char c, int* v) {
    if (is_digit(c)) *v = c - '0';
    else if (c >= 'A' && c <= 'Z') *v = 10 + c - 'A';
    else if (c >= 'a' && c <= 'z') *v = 10 + c - 'a';
    else return false;
    return true;
  };
  int hi, lo;
  const char* p = *cursor;
  // The second character is read only after the first is accepted, so a terminating zero in the
  // first place ends the test before anything beyond it is read.
  if (!digit(p[0], &hi) || !digit(p[1], &lo)) return false;
  *byte = UInt8((hi << 4) | lo);
  *cursor = p + 2;
  return true;
}

// Collects the digits twice, as doubles for the usual case and as text for convert_span, which
// takes over when the fraction has more than 37 digits or the exponent exceeds 37. The end is
// tested before each read, so the text needs no terminating zero.
SInt32 parse_real_counted(const char* text, SInt32 count, double* value) {
  const char* p = text;
  const char* end = text + (count > 0 ? count : 0);
  *value = 0;
  while (p < end && UInt8(*p) >= 0x01 && UInt8(*p) <= 0x20) ++p;
  if (p >= end) return SInt32(p - text);
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
    if (p >= end) return SInt32(p - text);
  }
  std::string whole, fraction;
  double integer = 0;
  for (; p < end && is_digit(*p); ++p) {
    integer = integer * 10 + (*p - '0');
    whole += *p;
  }
  // Negated here so that the early returns already carry the sign; result() then subtracts the
  // fraction. "-2.5e1" gives (-2 - 0.5) * 10 = -25.
  if (negative) integer = -integer;
  double frac = 0, multiplier = 1;
  SInt64 exponent = 0;
  bool beyond = false;
  // Captures by reference, so each call uses the fraction and exponent reached by then.
  // convert_span gets the sign separately because the collected texts hold digits only.
  auto result = [&] {
    if (beyond) return convert_span(negative, whole, fraction, exponent);
    return (negative ? integer - frac : integer + frac) * multiplier;
  };
  if (p >= end) {
    *value = integer;
    return SInt32(p - text);
  }
  bool point = false;
  if (*p == '.') {
    point = true;
    ++p;
    if (p >= end) {
      *value = integer;
      return SInt32(p - text);
    }
    double f = 0;
    // The fraction is gathered as an integer and divided once: "25" gives 25 / 100.
    for (; p < end && is_digit(*p); ++p) {
      f = f * 10 + (*p - '0');
      fraction += *p;
    }
    if (fraction.size() > 37) beyond = true;
    else frac = f / kPowers.v[fraction.size()];
  }
  // An exponent needs a number before it: a text starting with a letter takes nothing.
  const bool mantissa = !whole.empty() || point;
  if (mantissa && p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p >= end) {
      *value = result();
      return SInt32(p - text);
    }
    bool exp_negative = false;
    if (*p == '+' || *p == '-') {
      exp_negative = *p == '-';
      ++p;
    }
    // Stops growing once it reaches 100000, so it stays below a million and cannot overflow, while
    // the remaining digits are still consumed.
    SInt64 e = 0;
    for (; p < end && is_digit(*p); ++p)
      if (e < 100000) e = e * 10 + (*p - '0');
    exponent = exp_negative ? -e : e;
    if (e > 37) beyond = true;
    else multiplier = exp_negative ? 1 / kPowers.v[e] : kPowers.v[e];
  }
  *value = result();
  return SInt32(p - text);
}

Boolean scan_real(const char** cursor, double* value) {
  const SInt32 used = parse_real_counted(*cursor, SInt32(std::strlen(*cursor)), value);
  if (used <= 0) return false;
  *cursor += used;
  return true;
}
