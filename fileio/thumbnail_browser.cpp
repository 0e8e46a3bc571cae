#include "fileio/thumbnail_browser.h"

#include "platform/base/pending.h"

Boolean browse_image_files(SInt16, StringPtr file_name) {
  // Answered as cancelled: the open dialog comes back.
  VX_PENDING("the thumbnail browser");
  if (file_name) file_name[0] = 0;
  return false;
}

Boolean draw_file_thumbnail(SInt16, SInt32, ConstStringPtr, HDC, const RECT*) {
  // No thumbnail: the pane shows its "no preview" text.
  VX_PENDING("thumbnails read from the folder's preview file");
  return false;
}
