// PostScript text from string list 5: items filled in with numbers (reals
// always with '.'), letters and names (made safe inside PostScript
// strings), and the printer's way of taking it: one picture comment 192 per
// line, image bytes as hexadecimal lines.
#pragma once
#include <string>

#include "platform/base/mactypes.h"

// Receives one zero-terminated line.
using PostScriptLineWriter = void (*)(const char* line);

struct PsArg {
  enum Kind : UInt8 { kInt, kReal, kChar, kText } kind;
  SInt32 i;
  double r;
  const char* s;
  PsArg(int v) : kind(kInt), i(v), r(0), s(nullptr) {}
  PsArg(SInt32 v, int) : kind(kInt), i(v), r(0), s(nullptr) {}
  PsArg(double v) : kind(kReal), i(0), r(v), s(nullptr) {}
  PsArg(char c) : kind(kChar), i(c), r(0), s(nullptr) {}
  PsArg(const char* t) : kind(kText), i(0), r(0), s(t) {}
};

// Item n of string list 5 with its placeholders (%d %g %f %c %s, each with
// the C library's flags, width and precision) filled from `args` in order.
// A text argument loses its control characters and has ( ) \ escaped.
std::string fill_postscript_item(SInt16 item, const PsArg* args, int count);
std::string fill_postscript_text(const std::string& format, const PsArg* args, int count);
// A name or label as it may stand inside a PostScript string.
std::string postscript_string_text(const char* text);

// Sends item n, filled in, through the writer.
void emit_item(PostScriptLineWriter put, SInt16 item);
void emit_item(PostScriptLineWriter put, SInt16 item, std::initializer_list<PsArg> args);

// The printer's way: each line (CR turned into CR LF, and CR LF added unless
// it ends with CR) is picture comment 192 in the text handle.
Boolean open_postscript_text();  // false when the handle cannot be had
void close_postscript_text();
void put_postscript_line(const char* text);
// 32 bytes a line as 64 upper-case hexadecimal digits and CR LF.
void put_postscript_hex(const UInt8* bytes, SInt32 count);
// The same lines into a buffer (EPS files and tests), with the given line end.
void append_hex_lines(std::string* out, const UInt8* bytes, SInt32 count, const char* line_end);
