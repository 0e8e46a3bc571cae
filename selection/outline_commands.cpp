#include "selection/outline_commands.h"

#include "platform/base/pending.h"

void colour_range_dialog() { VX_PENDING("colour range dialog"); }

Boolean colour_range_dialog_running() {
  VX_PENDING("the colour-range dialog's running flag");
  return false;  // the dialog never runs yet
}

void end_text_mode(PictureRecord*) { VX_PENDING("text tool: ending the text being typed"); }

void sync_text_tool_to_picture(PictureRecord*) { VX_PENDING("text tool follows the current document"); }
