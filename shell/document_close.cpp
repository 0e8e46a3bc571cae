#include "shell/document_close.h"

#include "fileio/document_files.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/app_startup.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"

namespace {
enum : SInt16 { kSaveItem = 1, kCancelItem = 2, kDontSaveItem = 3 };
}  // namespace

Boolean confirm_close_document(PictureRecord* picture) {
  if (!picture->changed) return true;
  show_arrow_cursor();
  if (app_resource_file > 0) UseResFile(app_resource_file);
  // The question names the document as its window does.
  ParamText(picture->file_name[0] ? picture->file_name : picture->picture_name, nullptr, nullptr, nullptr);
  switch (stop_alert(res::alert::save_changes)) {
    case kSaveItem:
      return save_document(picture, false);
    case kDontSaveItem:
      return true;
    default:
      return false;  // Cancel, or no answer: the document stays open
  }
}
