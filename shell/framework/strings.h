// Length-prefixed (Pascal) and zero-terminated string helpers, and the
// locale's decimal separator for numbers shown in dialogs. A length-prefixed
// string holds at most 255 characters; every routine truncates to that (or
// to the destination capacity it is given) rather than overrun.
#pragma once
#include <cstddef>

#include "platform/base/mactypes.h"

// The decimal separator of the locale ('.' until start-up reads it).
extern char decimal_separator;

// In place: the characters move up one byte and the first byte becomes the
// length. A longer text (a Linux path can be 4096 bytes) keeps its first 255.
void cstring_to_pstring(char* s);
inline void cstring_to_pstring(unsigned char* s) { cstring_to_pstring(reinterpret_cast<char*>(s)); }
// In place: the characters move down one byte and a zero byte follows them.
void pstring_to_cstring(unsigned char* s);
inline void pstring_to_cstring(char* s) { pstring_to_cstring(reinterpret_cast<unsigned char*>(s)); }

// Copies the length byte and the characters; dest_size is the destination's
// size in bytes (256 for a Str255, 64 for a Str63...).
void copy_pstring(StringPtr dest, ConstStringPtr src, size_t dest_size = sizeof(Str255));
// Appends src's characters to dest, keeping the result within dest_size.
void append_pstring(StringPtr dest, ConstStringPtr src, size_t dest_size = sizeof(Str255));
// Same length and characters (case matters).
bool equal_pstrings(ConstStringPtr a, ConstStringPtr b);

// A name that names a file of a folder and nothing more: not empty, no
// folder separator of any of the systems (":", "/", "\\"), not "." or "..",
// no control character.
bool is_bare_file_name(ConstStringPtr name);
// Replaces every "." by decimal_separator (zero-terminated).
void use_decimal_separator(char* s);
