// The script reader's line cursor and field parsers: each parser moves past
// what it read and, on a fault, records the first error code and answers false.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fileio/file_streams.h"
#include "platform/base/mactypes.h"
#include "session/script_commands.h"
#include "session/script_numbers.h"
#include "session/script_reader.h"
#include "shell/framework/text_tokenizer.h"

namespace script_reading {

// Longer text is cut to 255 characters, the most the length byte can state, so out needs room for
// n + 1 bytes, at most 256. No terminating zero is written.
inline void cstring_copy_to_pstring(StringPtr out, const char* text) {
  const size_t n = std::min<size_t>(std::strlen(text), 255);
  out[0] = UInt8(n);
  std::memcpy(out + 1, text, n);
}

// report() passes the code to GetIndString as the index into the script error strings, so a value
// cannot be changed or reused without changing that string list to match.
enum : SInt16 {
  kNoWord = 1,
  kUnknownCommand = 2,
  kValueMissing = 6,
  kNotNumber = 7,
  kStringMissing = 8,
  kBadString = 9,
  kBadDate = 10,
  kBadTime = 11,
  kLineGoesOn = 12,
  kNegativePercent = 13,
  kBadSwitch = 14,
  kBelowMinimum = 15,
  kAboveMaximum = 16,
  kKeywordMissing = 17,
  kWrongKeyword = 18,
  kBlockEnded = 19,
  kWrongBlockLine = 20,
  kLineTooLong = 23,
  kOutOfMemory = 21,
  kBadHexByte = 22,
  kNestedTooDeep = 24,
};

constexpr SInt32 kIoBufferBytes = 32768;
// 255 characters, the line end and the terminating zero.
constexpr SInt32 kLineBytes = 257;

// One Reader serves a whole import: block parsers read further lines through the same object, so
// the line number and the error hold across nested blocks. cur points into this object's own line,
// so a copied Reader would still point into the first one, and a cursor saved before read_line is
// stale after it. The stream is the shared main_file_stream, which must be bound and opened first.
struct Reader {
  FileStream* stream = &main_file_stream;
  SInt32 line_number = 0;
  SInt16 error = 0;
  char line[kLineBytes] = {};
  const char* cur = nullptr;

  bool failed() const { return error != 0; }
  bool fail(SInt16 code) {
    if (!error) error = code;
    return false;
  }
  void skip() { skip_to_token(&cur); }
  bool at_end() {
    skip();
    return *cur == 0 || *cur == '\r';
  }
  bool word_next() {
    skip();
    const UInt8 c = token_class(*cur);
    return c == kTokenLetter || *cur == '_';
  }
  bool take_word(char* buffer, size_t size) { return scan_word(&cur, buffer, size, false); }

  bool missing(const char* kw) {
    cstring_copy_to_pstring(last_script_error.expected, kw);
    return fail(kKeywordMissing);
  }
  bool expect_keyword(const char* kw) {
    if (at_end() || !word_next()) return missing(kw);
    // The expected word in place, without copying it out first.
    const size_t n = std::strlen(kw);
    // A letter or digit after the match means a longer word: `x` must not match the front of `xy`.
    // Such a word falls through to the copying path below, which fails and keeps both words for
    // the alert.
    if (std::strncmp(cur, kw, n) == 0) {
      const UInt8 next = token_class(cur[n]);
      if (next != kTokenLetter && next != kTokenDigit) {
        cur += n;
        skip();
        return true;
      }
    }
    char word[256];
    take_word(word, sizeof word);
    // Scripts of old wrote the grain position's column as `col`.
    const bool alias = std::strcmp(kw, "column") == 0 && std::strcmp(word, "col") == 0;
    if (std::strcmp(word, kw) != 0 && !alias) {
      cstring_copy_to_pstring(last_script_error.expected, kw);
      cstring_copy_to_pstring(last_script_error.found, word);
      return fail(kWrongKeyword);
    }
    skip();
    return true;
  }
  // False means either that the word is absent, with the cursor back on the unread word, or that a
  // fault was recorded because the next text is no word at all, such as a number. Callers ask
  // failed() to tell the two apart. An ended line is plain absence.
  bool accept_optional(const char* kw) {
    if (at_end()) return false;
    if (!word_next()) {
      missing(kw);
      return false;
    }
    const char* saved = cur;
    char word[256];
    take_word(word, sizeof word);
    if (std::strcmp(word, kw) == 0) {
      skip();
      return true;
    }
    cur = saved;
    return false;
  }
  bool range(double v, double lo, double hi) {
    // Callers pass 0 and -1 to leave a value unchecked.
    if (hi < lo) return true;
    if (v < lo) return fail(kBelowMinimum);
    if (v > hi) return fail(kAboveMaximum);
    return true;
  }
  bool number_start(const char* kw) {
    if (kw && !expect_keyword(kw)) return false;
    if (at_end()) return fail(kValueMissing);
    return true;
  }
  bool parse_short(const char* kw, SInt16* v, double lo, double hi) {
    if (!number_start(kw)) return false;
    if (!scan_short(&cur, v)) return fail(kNotNumber);
    skip();
    return range(*v, lo, hi);
  }
  bool parse_long(const char* kw, SInt32* v, double lo, double hi) {
    if (!number_start(kw)) return false;
    if (!scan_integer(&cur, v)) return fail(kNotNumber);
    skip();
    return range(*v, lo, hi);
  }
  bool parse_double(const char* kw, double* v, double lo, double hi) {
    if (!number_start(kw)) return false;
    if (!scan_real(&cur, v)) return fail(kNotNumber);
    skip();
    // Infinities and NaN are refused even when no range is asked for, because range() would then
    // accept them at once.
    if (!std::isfinite(*v)) return fail(*v < 0 ? kBelowMinimum : kAboveMaximum);
    return range(*v, lo, hi);
  }
  bool parse_fixed(const char* kw, Fixed* v, double lo, double hi) {
    double d = 0;
    if (!number_start(kw)) return false;
    // The quick scanner leaves the cursor alone when it refuses, as for the five decimals of
    // 0.12345, so scan_real starts again on the same text.
    if (scan_plain_fixed(&cur, v)) {
      skip();
    } else {
      if (!scan_real(&cur, &d)) return fail(kNotNumber);
      skip();
      if (!real_to_fixed(d, v)) return fail(d < 0 ? kBelowMinimum : kAboveMaximum);
    }
    if (hi < lo) return true;
    // The bounds in the same form; 0 and 1 are by far the commonest.
    const auto bound = [](double b) {
      if (b == 0) return Fixed(0);
      if (b == 1) return Fixed(0x10000);
      Fixed f = 0;
      real_to_fixed(b, &f);
      return f;
    };
    // The comparison is made after rounding to 16.16, so 1.000001 becomes 0x10000 and passes an
    // upper bound of 1. The bounds themselves must fit in 16.16.
    if (*v < bound(lo)) return fail(kBelowMinimum);
    if (*v > bound(hi)) return fail(kAboveMaximum);
    return true;
  }
  bool expect_end() { return at_end() || fail(kLineGoesOn); }
  bool parse_quoted(StringPtr out) {
    if (at_end()) return fail(kStringMissing);
    char text[256];
    if (!scan_quoted_string(&cur, text, sizeof text)) return fail(kBadString);
    cstring_copy_to_pstring(out, text);
    skip();
    return true;
  }
  // 0 a line, 1 a last line without its end, 2 the end, -1 a line too long.
  SInt16 read_line() {
    // Counted before the read, so the first line is 1 and a line that cannot be read is reported
    // by its own number.
    ++line_number;
    SInt32 count = 0;
    const SInt16 r = stream_read_line(stream, line, &count, kLineBytes);
    cur = line;
    return r;
  }
  bool read_block_line(const char* kw) {
    const SInt16 r = read_line();
    if (r == -1) return fail(kLineTooLong);
    if (r == 2) return fail(kBlockEnded);
    if (stream->sticky_error != noErr && stream->sticky_error != eofErr) return fail(kBlockEnded);
    // A blank line inside a block is a fault here, although the main loop of read_session_script
    // passes over blank lines between commands.
    if (!word_next()) return fail(kNoWord);
    char word[256];
    take_word(word, sizeof word);
    if (std::strcmp(word, kw) != 0) {
      cstring_copy_to_pstring(last_script_error.expected, kw);
      cstring_copy_to_pstring(last_script_error.found, word);
      return fail(kWrongBlockLine);
    }
    skip();
    return true;
  }
};


// The block lines of outline sets, distortions, lighting and plug-in data.
bool read_frisket_selection(Reader& rd);
bool read_distort(Reader& rd);
bool read_lighting(Reader& rd);
bool read_plugin_filter(Reader& rd);

}  // namespace script_reading
