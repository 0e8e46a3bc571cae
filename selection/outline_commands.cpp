#include "selection/outline_commands.h"

#include "platform/base/pending.h"

void end_text_mode(PictureRecord*) { VX_PENDING("text tool: ending the text being typed"); }

void sync_text_tool_to_picture(PictureRecord*) { VX_PENDING("text tool follows the current document"); }
