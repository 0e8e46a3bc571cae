// Colour sets read from their text files.
#pragma once
#include "platform/base/mactypes.h"

// With `at_startup` the set named in the preferences (or the default set);
// otherwise one the user chooses.
void read_color_set_text(Boolean at_startup);
