#include "color/color_sets.h"

#include "platform/base/pending.h"

void read_color_set_text(Boolean) {
  // No colour set is read; start-up goes on with none.
  VX_PENDING("colour set text files");
}
