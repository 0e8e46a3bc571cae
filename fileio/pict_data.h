// The picture-data procedure QuickDraw calls while it draws a PICT file
// being read: it feeds the picture's bytes from the file and, once they
// run out, the end opcode.
#pragma once
#include "platform/base/mactypes.h"

void GETPICTDATA(void* destination, SInt16 count);
