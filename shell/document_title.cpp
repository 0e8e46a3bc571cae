#include "shell/document_title.h"

#include "platform/base/pending.h"

void set_document_window_title(WindowPtr window, PictureRecord* picture) {
  (void)window;
  (void)picture;
  VX_PENDING("document window title from the picture's name and view scale");
}
