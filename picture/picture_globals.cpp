#include "picture/picture_globals.h"

ListHead open_pictures = {&open_pictures, &open_pictures};
PictureRecord* current_picture = nullptr;
WindowPtr current_picture_window = nullptr;
PictureRecord* clipboard_floater = nullptr;
PictureRecord* sample_stroke_picture = nullptr;
PictureRecord* clone_source_picture = nullptr;
Boolean clone_source_wraps = false;
Boolean stroke_reads_wet = false;
FixedPoint line_anchor = {0, 0};

void ensure_open_pictures_list() {
  if (!open_pictures.next || !open_pictures.prev) list_init(&open_pictures);
}
Boolean clone_offset_pending = false;
Boolean tracing_on = false;
