#include "selection/outline_commands.h"

#include "selection/text_font.h"
#include "selection/text_run.h"
#include "selection/text_tool.h"

// Typing ends on the picture being typed into; the caret goes first.
void end_text_mode(PictureRecord* picture) {
  if (!text_mode) return;
  if (text_caret_shown) toggle_text_caret(text_run ? text_run->picture : picture);
  text_caret_shown = false;
  text_mode = false;
  if (text_run) text_run->picture = nullptr;
}

void sync_text_tool_to_picture(PictureRecord* picture) {
  if (text_mode && text_run && text_run->picture != picture) end_text_mode(text_run->picture);
  update_text_glyph_size();
}
