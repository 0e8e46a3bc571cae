#include "fileio/format_writers.h"

#include "platform/base/pending.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {
// Nothing is created: the user is told the file was not written.
SInt16 not_written() {
  show_message(res::message::file_not_written);
  return 1;
}
}  // namespace

SInt16 write_eps_file(PictureRecord*) {
  VX_PENDING("the EPS writer");
  return not_written();
}
