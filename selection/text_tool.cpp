#include "selection/text_tool.h"

#include "platform/base/pending.h"

Boolean text_mode = false;
Boolean text_caret_shown = false;

// No font is ready until the text tool exists: a click places nothing.
void place_text_origin(const EventRecord*) { VX_PENDING("text tool: placing the pen"); }
void type_text_char(PictureRecord*, UInt8) { VX_PENDING("text tool: typing glyph outlines"); }
void delete_last_text_char(PictureRecord*) { VX_PENDING("text tool: removing the last character"); }
void toggle_text_caret(PictureRecord*) {
  VX_PENDING("text tool: drawing the caret bar");
  text_caret_shown = !text_caret_shown;
}
void run_point_size_dialog() { VX_PENDING("text tool: point size dialog"); }
