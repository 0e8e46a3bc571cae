/*
 * Builds PostScript text from string list items and typed arguments, and sends finished lines to
 * the open printer page as picture comments. Filling and sending meet at the writer pointer:
 * emit_item fills an item and hands the text to whichever writer the caller chose,
 * put_postscript_line being the printer's. Both printer senders share one text handle, so
 * open_postscript_text must succeed first; without it they return silently.
 */
#include "fileio/postscript_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/memory/memory.h"
#include "platform/quickdraw/pictures.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/postscript_text.h"

namespace {

constexpr SInt16 kPostScriptText = 192;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Null outside an open and close pair, which is how the senders know whether they may run.
Handle text_handle = nullptr;

// One conversion formatted alone; a locale's decimal comma becomes '.'.
std::string one_conversion(const std::string& spec, const PsArg* a) {
  char buf[512];
  const char conv = spec.back();
  buf[0] = 0;
  if (!a) return std::string();
  switch (conv) {
    case 'd':
    case 'i': {
      // The argument is widened to long, so "%3d" must become "%3ld" to match it. A real given to
      // an integer conversion is truncated: 2.9 prints as 2.
      long v = a->kind == PsArg::kReal ? long(a->r) : long(a->i);
      std::snprintf(buf, sizeof buf, (spec.substr(0, spec.size() - 1) + "ld").c_str(), v);
      break;
    }
    case 'f':
    case 'g':
    case 'e': {
      double v = a->kind == PsArg::kReal ? a->r : double(a->i);
      std::snprintf(buf, sizeof buf, spec.c_str(), v);
      for (char* c = buf; *c; ++c)
        if (*c == ',') *c = '.';
      break;
    }
    case 'c': buf[0] = a->kind == PsArg::kChar || a->kind == PsArg::kInt ? char(a->i) : ' '; buf[1] = 0; break;
    case 's': return postscript_string_text(a->kind == PsArg::kText && a->s ? a->s : "");
  }
  return buf;
}

}  // namespace

std::string postscript_string_text(const char* text) {
  char out[1024];
  postscript_string_text(text ? text : "", out, sizeof out);
  return out;
}

std::string fill_postscript_text(const std::string& format, const PsArg* args, int count) {
  std::string out;
  int next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && std::strchr("-+ #0123456789.", format[j])) ++j;
    // An unknown conversion stays literal and uses up no argument: only the '%' is copied here,
    // and the scan goes on with the next character.
    if (j >= format.size() || !std::strchr("dicsfge", format[j])) {
      out += format[i];
      continue;
    }
    const std::string spec = format.substr(i, j - i + 1);
    out += one_conversion(spec, next < count ? &args[next] : nullptr);
    // Advances even when the arguments have run out, so each surplus placeholder becomes empty
    // text.
    ++next;
    i = j;
  }
  return out;
}

std::string fill_postscript_item(SInt16 item, const PsArg* args, int count) {
  Str255 text;
  text[0] = 0;
  GetIndString(text, res::string_list::postscript, item);
  // The item is a Pascal string, with its length in byte 0 and no terminator, so the length is
  // passed explicitly.
  return fill_postscript_text(std::string(reinterpret_cast<const char*>(text + 1), text[0]), args, count);
}

// The text is a temporary that dies when the call ends, so a writer must not keep the pointer.
void emit_item(PostScriptLineWriter put, SInt16 item) { put(fill_postscript_item(item, nullptr, 0).c_str()); }

void emit_item(PostScriptLineWriter put, SInt16 item, std::initializer_list<PsArg> args) {
  put(fill_postscript_item(item, args.begin(), int(args.size())).c_str());
}

Boolean open_postscript_text() {
  if (!text_handle) text_handle = NewHandle(16);
  return text_handle != nullptr;
}

void close_postscript_text() {
  if (text_handle) DisposeHandle(text_handle);
  text_handle = nullptr;
}

void put_postscript_line(const char* text) {
  if (!text_handle) return;
  const size_t n = std::strlen(text);
  // Worst case, every character is a CR and doubles; the 64 spare bytes cover the added line end.
  // The handle is dereferenced only afterwards, because resizing can move its block.
  SetHandleSize(text_handle, Size(n * 2 + 64));
  if (MemError() != noErr) {
    // The line is dropped: the page goes on without it rather than stopping.
    return;
  }
  char* out = *text_handle;
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    out[k++] = text[i];
    if (text[i] == '\r') out[k++] = '\n';
  }
  // A line that does not end its own way gets the line end.
  if (n == 0 || text[n - 1] != '\r') {
    out[k++] = '\r';
    out[k++] = '\n';
  }
  SetHandleSize(text_handle, Size(k));
  // The length is passed in 16 bits, so an expanded line must stay within 32767 bytes.
  PicComment(kPostScriptText, SInt16(k), text_handle);
}

void append_hex_lines(std::string* out, const UInt8* bytes, SInt32 count, const char* line_end) {
  for (SInt32 at = 0; at < count; at += 32) {
    const SInt32 n = std::min<SInt32>(32, count - at);
    for (SInt32 i = 0; i < n; ++i) {
      *out += kHexDigits[bytes[at + i] >> 4];
      *out += kHexDigits[bytes[at + i] & 15];
    }
    *out += line_end;
  }
}

void put_postscript_hex(const UInt8* bytes, SInt32 count) {
  if (!text_handle) return;
  SetHandleSize(text_handle, 64 + 2 + 16);
  if (MemError() != noErr) return;
  for (SInt32 at = 0; at < count; at += 32) {
    // The last line may be short: 40 bytes give one line of 64 digits and one of 16.
    const SInt32 n = std::min<SInt32>(32, count - at);
    char* out = *text_handle;
    for (SInt32 i = 0; i < n; ++i) {
      out[i * 2] = kHexDigits[bytes[at + i] >> 4];
      out[i * 2 + 1] = kHexDigits[bytes[at + i] & 15];
    }
    out[n * 2] = '\r';
    out[n * 2 + 1] = '\n';
    PicComment(kPostScriptText, SInt16(n * 2 + 2), text_handle);
  }
}
