#include "color/color_sets.h"

#include "platform/base/pending.h"

void read_color_set_text(Boolean at_startup) {
  // No colour set is read; start-up goes on with none, and a set the user
  // asks for is named apart, since start-up has already noted the first.
  if (at_startup)
    VX_PENDING("colour set text files");
  else
    VX_PENDING("colour set text files: choosing a set to open");
}
