// Walking the tokens of one source file, with the helpers every resource
// body uses to read values and append big-endian fields.
#pragma once
#include <string>
#include <vector>

#include "tools/rescomp/source_lexer.h"

// A name the program gives a number: a resource's id or a string list's item.
struct RcSymbol {
  std::string name;
  SInt16 value = 0;
  std::string where;  // "file:line"
};

struct RcCursor {
  const std::vector<RcToken>* tokens = nullptr;
  size_t pos = 0;
  std::string file;    // for messages
  std::string folder;  // files named in the source are relative to it
  std::string error;   // "file:line: message" once something failed
  std::vector<RcSymbol> itemSymbols;  // the named items of the body being read

  std::string where() const { return file + ":" + std::to_string(peek().line); }

  const RcToken& peek() const { return (*tokens)[pos]; }
  const RcToken& next() { return (*tokens)[pos < tokens->size() - 1 ? pos++ : pos]; }
  bool ok() const { return error.empty(); }
  bool fail(const std::string& message);
  bool at_close() const { return peek().kind == RcToken::kClose; }

  // Each reads one token of its kind or fails.
  bool number(int64_t min, int64_t max, int64_t* out);
  bool real(double* out);
  bool text(std::string* out);
  bool type(OSType* out);
  bool word(std::string* out);
  bool boolean(bool* out);  // true / false
  bool open_block();
  // `symbol NAME` when it comes next: true with the name (empty when absent).
  bool symbol(std::string* out);
  // A path named in the source, made relative to the source's folder.
  std::string resolve(const std::string& path) const;
};

void rc_put8(std::string& out, uint32_t v);
void rc_put16(std::string& out, uint32_t v);
void rc_put32(std::string& out, uint32_t v);
// A length-prefixed string (false when longer than 255 bytes).
bool rc_put_pstring(std::string& out, const std::string& s);

// The field statements any record can use: byte, word, long, fixed, rect,
// point, pstring, cstring, text, bytes, words, hex, file, bytes_wordswapped,
// hex_wordswapped, align. Answers false with *handled false for other words.
bool rc_field(RcCursor& c, const std::string& word, std::string& out, bool* handled);

// Reads whole files named in sources.
bool rc_read_file(const std::string& path, std::string* out);
