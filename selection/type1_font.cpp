// Loading a Type 1 font from its PFB segments: the clear text's name, type
// and matrix, then the private part decrypted and its subroutines and
// charstrings indexed.
#include "selection/type1_font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/text_font.h"
#include "shell/framework/messages.h"

Type1FontState type1_font = {};

namespace {

constexpr SInt32 kMostFontBytes = 8 << 20;  // larger files are no Type 1 text font
constexpr UInt16 kEexecKey = 55665, kCharstringKey = 4330, kC1 = 52845, kC2 = 22719;

bool blank(UInt8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool line_end(UInt8 c) { return c == '\r' || c == '\n'; }

bool starts(const UInt8* p, const UInt8* end, const char* word) {
  const size_t n = std::strlen(word);
  return size_t(end - p) >= n && std::memcmp(p, word, n) == 0;
}

// A decimal number at p (after blanks on the line); false when none.
bool read_number(const UInt8*& p, const UInt8* end, SInt32* out) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && *p == '-') {
    negative = true;
    ++p;
  }
  if (p >= end || *p < '0' || *p > '9') return false;
  SInt64 v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  }
  *out = SInt32(negative ? -v : v);
  return true;
}

// The key for the next byte depends on the encrypted byte, so c is saved before p[i] is
// overwritten. The product fits 32 bits: at most (255 + 65535) * 52845 + 22719.
void decrypt(UInt8* p, SInt32 n, UInt16 key) {
  UInt16 r = key;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt8 c = p[i];
    p[i] = UInt8(c ^ (r >> 8));
    r = UInt16((UInt32(c) + r) * kC1 + kC2);
  }
}

// The entries start at 0, which stands for undefined throughout the offset tables. A count of 0
// gives no table.
SInt32* new_table(SInt32 n) {
  return n > 0 ? reinterpret_cast<SInt32*>(NewPtrClear(Size(n) * Size(sizeof(SInt32)))) : nullptr;
}
void free_table(SInt32*& t) {
  if (t) DisposePtr(reinterpret_cast<Ptr>(t));
  t = nullptr;
}

// The clear text's lines: the full name, the font type and the matrix.
SInt16 read_clear_text(const UInt8* p, const UInt8* end) {
  Type1FontState& f = type1_font;
  while (p < end) {
    while (p < end && blank(*p)) ++p;
    const UInt8* line = p;
    while (p < end && !line_end(*p)) ++p;
    const UInt8* stop = p;
    const std::string text(reinterpret_cast<const char*>(line), size_t(stop - line));
    if (starts(line, stop, "/FullName")) {
      const size_t open = text.find('('), close = text.find(')', open == std::string::npos ? 0 : open);
      if (open != std::string::npos && close != std::string::npos) {
        // The name is kept as a Pascal string, so it is cut at 255 bytes to fit the length byte.
        const size_t n = std::min<size_t>(close - open - 1, 255);
        f.full_name[0] = UInt8(n);
        std::memcpy(f.full_name + 1, text.data() + open + 1, n);
      }
    } else if (starts(line, stop, "/FontType")) {
      const size_t space = text.find(' ');
      if (space == std::string::npos || space + 1 >= text.size() || text[space + 1] != '1')
        return res::message::not_a_type1_font;
    } else if (starts(line, stop, "/FontMatrix")) {
      const size_t open = text.find('['), close = text.find(']');
      if (open != std::string::npos && close != std::string::npos && close > open) {
        const std::string inside = text.substr(open + 1, close - open - 1);
        double m[6];
        // The matrix is replaced only when all six numbers are read; otherwise the default set by
        // read_type1_font() stays.
        if (std::sscanf(inside.c_str(), "%lf %lf %lf %lf %lf %lf", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]) == 6)
          std::memcpy(f.matrix, m, sizeof m);
      }
    }
  }
  return 0;
}

// Walks the private part line by line and records offsets from base. State 0 looks for the
// subroutines, 1 collects them, 2 looks for the charstrings, 3 collects glyphs and 4 ends the
// walk. The methods return false only when a table cannot be allocated.
struct PrivateParser {
  UInt8* base;
  SInt32 size;
  int state = 0;
  bool hires_met = false;
  bool count_on_next_line = false;
  SInt32 subrs_seen = 0;

  bool begin_charstrings(const UInt8* after, const UInt8* stop) {
    Type1FontState& f = type1_font;
    free_table(f.standard_codes);
    free_table(f.character_codes);
    f.standard_codes = new_table(256);
    f.character_codes = new_table(256);
    if (!f.standard_codes || !f.character_codes) return false;
    const UInt8* p = after;
    SInt32 n = 0;
    while (p < stop && *p == ' ') ++p;
    // When "hires" follows /CharStrings, the count is taken from the start of the next line.
    if (starts(p, stop, "hires")) count_on_next_line = true;
    else if (read_number(p, stop, &n)) f.charstring_count = n;
    state = 3;
    return true;
  }

  bool begin_subrs(const UInt8* after, const UInt8* stop) {
    Type1FontState& f = type1_font;
    free_table(f.subrs);
    f.subr_count = 0;
    subrs_seen = 0;
    const UInt8* p = after;
    SInt32 n = 0;
    if (!read_number(p, stop, &n) || n < 0) n = 0;
    if (n > 0x10000) n = 0x10000;  // no font needs more; the rest stay undefined
    f.subrs = new_table(n);
    if (n && !f.subrs) return false;
    f.subr_count = n;
    // With no subroutines to collect, the search goes straight on to the charstrings.
    state = n ? 1 : 2;
    return true;
  }

  // One line's meaning, from its start and its first slash.
  bool line(const UInt8* start, const UInt8* text_end) {
    Type1FontState& f = type1_font;
    const UInt8* slash = start;
    while (slash < text_end && *slash != '/') ++slash;
    if (count_on_next_line) {
      count_on_next_line = false;
      const UInt8* p = start;
      SInt32 n = 0;
      if (read_number(p, text_end, &n)) f.charstring_count = n;
    }
    switch (state) {
      case 0:
        if (starts(start, text_end, "/Subrs ")) return begin_subrs(start + 7, text_end);
        if (starts(slash, text_end, "/CharStrings ")) {
          // A font without /Subrs gets four undefined entries, so that the zero-count test in
          // read_type1_font() does not reject it. A call to one of them just beeps.
          free_table(f.subrs);
          f.subrs = new_table(4);
          if (!f.subrs) return false;
          f.subr_count = 4;
          return begin_charstrings(slash + 13, text_end);
        }
        break;
      case 1:
        if (starts(start, text_end, "dup ")) {
          const UInt8* p = start + 4;
          SInt32 index = 0;
          // The stored offset is that of "dup", where charstring_at() begins for a subroutine. An
          // index out of range is not stored, but its line still counts toward the end of the
          // array.
          if (read_number(p, text_end, &index) && index >= 0 && index < f.subr_count)
            f.subrs[index] = SInt32(start - base);
          if (++subrs_seen >= f.subr_count) state = 2;
        }
        break;
      case 2:
        // Until a line starting with "hires" is met, another /Subrs replaces the table already
        // gathered; after it, further ones are passed over.
        if (!hires_met && starts(start, text_end, "/Subrs ")) return begin_subrs(start + 7, text_end);
        if (starts(start, text_end, "hires")) hires_met = true;
        else if (starts(slash, text_end, "/CharStrings ")) return begin_charstrings(slash + 13, text_end);
        break;
      case 3:
        if (*start == '/' && start + 1 < text_end) {
          const UInt8* p = start + 1;
          while (p < text_end && (std::isalnum(*p) || *p == '.' || *p == '_')) ++p;
          SInt16 standard = -1, character = -1;
          lookup_glyph_name(reinterpret_cast<const char*>(start + 1), SInt32(p - start - 1), &standard, &character);
          // The offset is just past the name, where charstring_at() expects the length: "/A 120 RD
          // " at offset 500 is stored as 502.
          const SInt32 offset = SInt32(p - base);
          // run_type1_charstring() uses this table to find the parts of an accented glyph.
          if (standard >= 0 && standard <= 255) f.standard_codes[standard] = offset;
          // Both -1, for an unknown name, and 255 in the table mean that the glyph has no
          // character code.
          if (character != -1 && character != 255) {
            if (f.character_codes[character]) SysBeep(1);  // two names for one code: the later wins
            f.character_codes[character] = offset;
          }
        } else if (starts(start, text_end, "hires")) {
          state = 4;
        }
        break;
      default: break;
    }
    return true;
  }

  // The length before "RD " or "-| " at p, or -1.
  SInt32 binary_length_at(const UInt8* line_start, const UInt8* p, const UInt8* end) const {
    if (!(starts(p, end, "RD ") || starts(p, end, "-| "))) return -1;
    // Reads backward from the token over the spaces and then the digits, so at the RD of "dup 5 23
    // RD " it gives 23. At least one digit and one space must come before the token.
    const UInt8* q = p;
    while (q > line_start && q[-1] == ' ') --q;
    const UInt8* digits_end = q;
    while (q > line_start && q[-1] >= '0' && q[-1] <= '9') --q;
    if (q == digits_end || digits_end == p) return -1;
    SInt64 n = 0;
    for (const UInt8* d = q; d < digits_end; ++d) n = std::min<SInt64>(n * 10 + (*d - '0'), 0x7FFFFFFF);
    return SInt32(n);
  }

  bool run() {
    Type1FontState& f = type1_font;
    // The first four bytes of an eexec part are random filler: they have to be decrypted to carry
    // the key along, but hold no text.
    UInt8* p = base + std::min<SInt32>(4, size);
    UInt8* end = base + size;
    while (p < end && state < 4) {
      while (p < end && blank(*p)) ++p;
      if (p >= end) break;
      UInt8* start = p;
      // The text part of the line ends at its end or its first binary data.
      const UInt8* text_end = start;
      while (text_end < end && !line_end(*text_end) && binary_length_at(start, text_end, end) < 0) ++text_end;
      if (!line(start, text_end)) return false;
      // The rest of the line: binary data decrypted and passed over, /lenIV noted.
      while (p < end && !line_end(*p)) {
        if (starts(p, end, "/lenIV ")) {
          const UInt8* q = p + 7;
          SInt32 n = 0;
          // A negative lenIV means the charstrings are not encrypted. It must be known before the
          // first binary data, because that is decrypted as it is passed.
          if (read_number(q, end, &n)) f.len_iv = SInt16(std::max<SInt32>(-1, std::min<SInt32>(n, 0x7FFF)));
        }
        const SInt32 n = binary_length_at(start, p, end);
        if (n >= 0) {
          // Passes the token and its single space. The binary data must be stepped over by its
          // length, since its bytes can look like line ends or keywords.
          p += 3;
          const SInt32 left = SInt32(end - p);
          const SInt32 take = std::min(n, left);
          // Decrypted in place, so charstring_at() later finds plain bytes. The key starts afresh
          // for each charstring.
          if (f.len_iv >= 0) decrypt(p, take, kCharstringKey);
          p += take;
          continue;
        }
        ++p;
      }
    }
    return true;
  }
};

// The tables and the block are released before the state is cleared, since clearing loses their
// pointers. It may be called when nothing is loaded.
void drop_tables() {
  Type1FontState& f = type1_font;
  free_table(f.subrs);
  free_table(f.standard_codes);
  free_table(f.character_codes);
  if (f.private_block) DisposeHandle(f.private_block);
  f = Type1FontState{};
}

}  // namespace

void reset_type1_font() {
  clear_text_font_name();
  drop_tables();
  release_type1_encoding();
}

// Returns 0, or the number of the message to show after dropping everything it had built. The
// glyph-name table must be installed first, because names are looked up while the charstrings are
// indexed.
SInt16 read_type1_font(const UInt8* data, SInt32 size) {
  drop_tables();
  Type1FontState& f = type1_font;
  // The value Type 1 gives lenIV when the font does not state it.
  f.len_iv = 4;
  const double identity[6] = {0.001, 0, 0, 0.001, 0, 0};
  std::memcpy(f.matrix, identity, sizeof identity);
  // First pass: the clear text read, the binary lengths summed.
  SInt64 total = 0;
  SInt32 at = 0;
  // A segment has a marker byte, a type byte and a 4-byte length, low byte first: 00 01 00 00 is
  // 256 bytes. Type 1 is text, 2 is binary and 3 ends the file.
  while (at + 6 <= size) {
    const UInt8 type = data[at + 1];
    const UInt32 length = UInt32(data[at + 2]) | UInt32(data[at + 3]) << 8 | UInt32(data[at + 4]) << 16 |
                          UInt32(data[at + 5]) << 24;
    at += 6;
    if (length > UInt32(size - at)) break;  // a short body ends the file
    if (type == 1) {
      if (const SInt16 m = read_clear_text(data + at, data + at + length)) {
        drop_tables();
        return m;
      }
    } else if (type == 2) {
      total += length;
    } else if (type == 3) {
      break;
    }
    at += SInt32(length);
  }
  if (total > kMostFontBytes) {
    drop_tables();
    return res::message::no_memory_for_font;
  }
  f.private_block = NewHandle(Size(total));
  if (!f.private_block) {
    drop_tables();
    return res::message::no_memory_for_font;
  }
  // The block is left locked, as the interpreter keeps direct pointers into it while running a
  // glyph.
  HLock(f.private_block);
  UInt8* block = reinterpret_cast<UInt8*>(*f.private_block);
  f.private_size = SInt32(total);
  // Second pass: the binary segments joined.
  SInt32 filled = 0;
  at = 0;
  while (at + 6 <= size) {
    const UInt8 type = data[at + 1];
    const UInt32 length = UInt32(data[at + 2]) | UInt32(data[at + 3]) << 8 | UInt32(data[at + 4]) << 16 |
                          UInt32(data[at + 5]) << 24;
    at += 6;
    // Stops at the same segments as the first pass, so the bytes copied add up to the size
    // allocated.
    if (length > UInt32(size - at) || type == 3) break;
    if (type == 2) {
      std::memcpy(block + filled, data + at, length);
      filled += SInt32(length);
    }
    at += SInt32(length);
  }
  // Decrypting waits until the segments are joined, because the key runs on from one to the next.
  decrypt(block, f.private_size, kEexecKey);
  PrivateParser parser{block, f.private_size};
  if (!parser.run()) {
    drop_tables();
    return res::message::no_memory_for_font;
  }
  if (f.subr_count == 0 || f.charstring_count == 0 || !f.standard_codes) {
    drop_tables();
    return res::message::font_unusable;
  }
  // Set last, so a font that failed part way does not count as loaded.
  f.loaded = true;
  return 0;
}

// Replaces the current font: the old one is dropped first, so a failure leaves none loaded. Each
// failure shows a message except the file not opening, which just returns false.
bool load_type1_font(ConstStringPtr name, SInt16 volume) {
  reset_type1_font();
  static const UInt8 kSymbolFile[] = "\x0CSY______.PFB";
  // One exact file name, compared byte for byte with its length, takes the second encoding table;
  // other names take the first.
  const bool symbol = name[0] == kSymbolFile[0] && std::memcmp(name + 1, kSymbolFile + 1, name[0]) == 0;
  Handle table = GetResource(FOURCC("ENCV"), symbol ? 2 : 1);
  if (!table || !*table) {
    show_message(res::message::font_unusable);
    return false;
  }
  const bool installed = install_type1_encoding(reinterpret_cast<const UInt8*>(*table), GetHandleSize(table));
  // The table's records were copied, so the resource can go before the result is checked.
  ReleaseResource(table);
  if (!installed) {
    show_message(res::message::font_unusable);
    return false;
  }
  SInt16 ref = 0;
  if (FSOpen(name, volume, &ref) != noErr) {
    release_type1_encoding();
    return false;
  }
  SInt32 size = 0;
  GetEOF(ref, &size);
  if (size < 0 || size > kMostFontBytes) {
    FSClose(ref);
    release_type1_encoding();
    show_message(res::message::font_unusable);
    return false;
  }
  Handle bytes = NewHandle(size);
  if (!bytes) {
    FSClose(ref);
    release_type1_encoding();
    show_message(res::message::out_of_memory);
    return false;
  }
  HLock(bytes);
  SInt32 count = size;
  // Reaching the end of the file is accepted, and count then tells how many bytes are parsed. An
  // empty file is not read at all and is left for the parser to reject.
  const OSErr err = size ? FSRead(ref, &count, *bytes) : noErr;
  FSClose(ref);
  const SInt16 message = err == noErr || err == eofErr
                             ? read_type1_font(reinterpret_cast<const UInt8*>(*bytes), count)
                             : SInt16(res::message::unreadable_file);
  DisposeHandle(bytes);
  if (message) {
    // The parser has already dropped its own tables, so just the glyph names are left to release.
    release_type1_encoding();
    show_message(message);
    return false;
  }
  type1_font_loaded(type1_font.full_name);
  return true;
}
