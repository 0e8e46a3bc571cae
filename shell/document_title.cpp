#include "shell/document_title.h"

#include <cstring>

#include "picture/picture_record.h"
#include "platform/menus/menus.h"
#include "shell/framework/app_menus.h"

namespace {
constexpr SInt16 kScaleItemOffset = 9;  // scale menu item = zoom level + 9

void append(Str255 title, const unsigned char* text, size_t length) {
  const size_t room = 255 - title[0];
  if (length > room) length = room;
  std::memcpy(title + 1 + title[0], text, length);
  title[0] = UInt8(title[0] + length);
}
}  // namespace

void set_document_window_title(WindowPtr window, PictureRecord* picture) {
  if (!window || !picture) return;
  Str255 title;
  title[0] = 0;
  append(title, picture->file_name + 1, picture->file_name[0] < 64 ? picture->file_name[0] : 63);
  static const unsigned char kAt[] = {' ', '@', ' '};
  append(title, kAt, sizeof kAt);
  Str255 scale;
  scale[0] = 0;
  if (scale_menu) GetItem(scale_menu, SInt16(picture->zoom_level + kScaleItemOffset), scale);
  append(title, scale + 1, scale[0]);
  SetWTitle(window, title);
}
