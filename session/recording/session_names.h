// Library names in records are kept in a neutral form: a default library's
// file name becomes the portable name listed before it in string list 3,
// so a session plays back wherever the libraries are installed.
#pragma once
#include "platform/base/mactypes.h"

// Writes to `out` the portable name of `name`: item i of string list 3
// when `name` equals item i + 1, for i = first, first + 2, ... last;
// else `name` itself.
void portable_library_name(ConstStringPtr name, SInt16 first, SInt16 last, StringPtr out);

// The reverse: item i + 1 when `name` equals item i (the local name of a
// portable one); else `name` itself.
void local_library_name(ConstStringPtr name, SInt16 first, SInt16 last, StringPtr out);
