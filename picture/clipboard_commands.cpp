#include "picture/clipboard_commands.h"

#include "platform/base/pending.h"

void cut_selection(PictureRecord*) { VX_PENDING("clipboard: Cut"); }

void copy_selection(PictureRecord*) { VX_PENDING("clipboard: Copy"); }

Boolean paste_clipboard() {
  VX_PENDING("clipboard: Paste");
  return false;
}

Boolean paste_into_new_picture() {
  VX_PENDING("clipboard: Paste into a new picture");
  return false;
}

void clear_selection(PictureRecord*) { VX_PENDING("clipboard: Clear"); }
