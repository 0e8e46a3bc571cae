// Fast forms of the writer's commonest conversions, giving exactly what
// printf gives: a 16.16 value as "%W.2f" and an integer as "%d".
#pragma once
#include <string>

#include "platform/base/mactypes.h"

void append_fixed_2(std::string& out, Fixed value, int width);
void append_int(std::string& out, SInt64 value);
// A plain decimal ("-12.5", up to four decimals, ending at a blank or the
// line's end) as a 16.16 value, rounded half away from zero as the general
// scanner's value would be; false, the cursor unmoved, for any other text.
bool scan_plain_fixed(const char** cursor, Fixed* value);
