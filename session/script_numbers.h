// Fast forms of the writer's commonest conversions, giving exactly what
// printf gives: a 16.16 value as "%W.2f" and an integer as "%d".
#pragma once
#include <string>

#include "platform/base/mactypes.h"

void append_fixed_2(std::string& out, Fixed value, int width);
void append_int(std::string& out, SInt64 value);
