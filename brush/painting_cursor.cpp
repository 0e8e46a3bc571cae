#include "brush/painting_cursor.h"

#include "shell/framework/cursor_globals.h"
#include "shell/framework/preferences.h"

namespace {

// Paint-cursor numbers to cursor ids.
const SInt16 kPaintingCursors[33] = {228, 236, 244, 128, 213, 232, 240, 248, 132, 230, 238,
                                     246, 130, 235, 243, 251, 135, 229, 237, 245, 129, 234,
                                     242, 250, 134, 231, 239, 247, 131, 233, 241, 249, 133};

}  // namespace

SInt16 painting_cursor_id(SInt16 n) { return n >= 1 && n <= 33 ? kPaintingCursors[n - 1] : 0; }

void set_painting_cursor() {
  const SInt16 id = painting_cursor_id(preferences.cursor_choice);
  if (id) set_document_cursor(id);
}
