#include "fileio/format_readers.h"

#include "platform/base/pending.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {
// Nothing is read: the user is told the file could not be opened.
PictureRecord* not_read() {
  show_message(res::message::file_not_opened);
  return nullptr;
}
}  // namespace



PictureRecord* read_psd_file(const FSSpec*, Boolean, Boolean) {
  VX_PENDING("the Photoshop reader");
  return not_read();
}



