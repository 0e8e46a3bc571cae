#include "tools/rescomp/source_cursor.h"

#include <cmath>
#include <fstream>
#include <sstream>

bool RcCursor::fail(const std::string& message) {
  if (error.empty()) error = file + ":" + std::to_string(peek().line) + ": " + message;
  return false;
}

bool RcCursor::number(int64_t min, int64_t max, int64_t* out) {
  const RcToken& t = peek();
  if (t.kind != RcToken::kNumber || t.isReal) return fail("a whole number is needed here");
  if (t.integer < min || t.integer > max)
    return fail("the number " + t.text + " is outside " + std::to_string(min) + " ... " + std::to_string(max));
  *out = t.integer;
  next();
  return true;
}

bool RcCursor::real(double* out) {
  const RcToken& t = peek();
  if (t.kind != RcToken::kNumber) return fail("a number is needed here");
  *out = t.real;
  next();
  return true;
}

bool RcCursor::text(std::string* out) {
  if (peek().kind != RcToken::kString) return fail("a quoted text is needed here");
  *out = next().text;
  return true;
}

bool RcCursor::type(OSType* out) {
  if (peek().kind != RcToken::kType) return fail("a resource type like 'STR#' is needed here");
  *out = next().type;
  return true;
}

bool RcCursor::word(std::string* out) {
  if (peek().kind == RcToken::kEnd) return fail("'}' is needed before the end of the file");
  if (peek().kind != RcToken::kWord) return fail("a keyword is needed here");
  *out = next().text;
  return true;
}

bool RcCursor::boolean(bool* out) {
  std::string w;
  if (!word(&w)) return false;
  if (w != "true" && w != "false") return fail("true or false is needed here");
  *out = w == "true";
  return true;
}

bool RcCursor::open_block() {
  if (peek().kind != RcToken::kOpen) return fail("'{' is needed here");
  next();
  return true;
}

bool RcCursor::symbol(std::string* out) {
  out->clear();
  if (peek().kind != RcToken::kWord || peek().text != "symbol") return true;
  next();
  if (peek().kind != RcToken::kWord) return fail("a name like out_of_memory is needed after symbol");
  *out = next().text;
  return true;
}

std::string RcCursor::resolve(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return path;
  return folder.empty() ? path : folder + "/" + path;
}

void rc_put8(std::string& out, uint32_t v) { out.push_back(char(v & 0xFF)); }
void rc_put16(std::string& out, uint32_t v) {
  rc_put8(out, v >> 8);
  rc_put8(out, v);
}
void rc_put32(std::string& out, uint32_t v) {
  rc_put16(out, v >> 16);
  rc_put16(out, v);
}
bool rc_put_pstring(std::string& out, const std::string& s) {
  if (s.size() > 255) return false;
  rc_put8(out, uint32_t(s.size()));
  out += s;
  return true;
}

bool rc_read_file(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

namespace {

bool hex_bytes(RcCursor& c, std::string* out) {
  std::string s;
  if (!c.text(&s)) return false;
  int pending = -1;
  for (char ch : s) {
    if (ch == ' ' || ch == '\t' || ch == '\n') continue;
    int v = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
    if (v < 0) return c.fail("hex data holds only hex digits and blanks");
    if (pending < 0) {
      pending = v;
    } else {
      out->push_back(char(pending * 16 + v));
      pending = -1;
    }
  }
  if (pending >= 0) return c.fail("hex data needs an even number of digits");
  return true;
}

// Byte values up to the end of the statement (numbers only).
bool byte_list(RcCursor& c, std::string* out) {
  if (c.peek().kind != RcToken::kNumber) return c.fail("byte values are needed here");
  while (c.peek().kind == RcToken::kNumber) {
    int64_t v;
    if (!c.number(-128, 255, &v)) return false;
    out->push_back(char(v));
  }
  return true;
}

// Stored so that swapping every 16-bit word gives back the bytes as written.
void word_swapped(const std::string& in, std::string& out) {
  std::string s = in;
  for (size_t i = 0; i + 1 < s.size(); i += 2) std::swap(s[i], s[i + 1]);
  out += s;
}

}  // namespace

bool rc_field(RcCursor& c, const std::string& w, std::string& out, bool* handled) {
  *handled = true;
  int64_t v;
  if (w == "byte") {
    if (!c.number(-128, 255, &v)) return false;
    rc_put8(out, uint32_t(v));
  } else if (w == "word") {
    if (!c.number(-32768, 65535, &v)) return false;
    rc_put16(out, uint32_t(v));
  } else if (w == "long") {
    if (!c.number(INT32_MIN, UINT32_MAX, &v)) return false;
    rc_put32(out, uint32_t(v));
  } else if (w == "fixed") {
    double d;
    if (!c.real(&d)) return false;
    double f = std::floor(d * 65536.0 + 0.5);
    if (f < double(INT32_MIN) || f > double(INT32_MAX)) return c.fail("the fixed-point value is too large");
    rc_put32(out, uint32_t(int32_t(f)));
  } else if (w == "rect" || w == "point") {
    for (int i = 0; i < (w == "rect" ? 4 : 2); ++i) {
      if (!c.number(-32768, 32767, &v)) return false;
      rc_put16(out, uint32_t(v));
    }
  } else if (w == "pstring" || w == "pstring_even") {
    std::string s;
    if (!c.text(&s)) return false;
    if (!rc_put_pstring(out, s)) return c.fail("a pstring holds at most 255 bytes");
    if (w == "pstring_even" && (s.size() + 1) % 2) rc_put8(out, 0);
  } else if (w == "cstring") {
    std::string s;
    if (!c.text(&s)) return false;
    out += s;
    out.push_back('\0');
  } else if (w == "text") {
    std::string s;
    if (!c.text(&s)) return false;
    out += s;
  } else if (w == "bytes") {
    if (!byte_list(c, &out)) return false;
  } else if (w == "words") {
    if (c.peek().kind != RcToken::kNumber) return c.fail("word values are needed here");
    while (c.peek().kind == RcToken::kNumber) {
      if (!c.number(-32768, 65535, &v)) return false;
      rc_put16(out, uint32_t(v));
    }
  } else if (w == "hex") {
    if (!hex_bytes(c, &out)) return false;
  } else if (w == "bytes_wordswapped" || w == "hex_wordswapped") {
    std::string raw;
    if (!(w == "hex_wordswapped" ? hex_bytes(c, &raw) : byte_list(c, &raw))) return false;
    word_swapped(raw, out);
  } else if (w == "file") {
    std::string name, bytes;
    if (!c.text(&name)) return false;
    if (!rc_read_file(c.resolve(name), &bytes)) return c.fail("cannot read " + c.resolve(name));
    out += bytes;
  } else if (w == "align") {
    if (!c.number(1, 4096, &v)) return false;
    while (out.size() % size_t(v)) rc_put8(out, 0);
  } else {
    *handled = false;
    return false;
  }
  return true;
}
