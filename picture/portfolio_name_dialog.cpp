/*
 * Runs a modal dialog that opens with the floater's present name in its field and hands back the
 * edited text when the user stores it.
 */
#include "picture/portfolio_name_dialog.h"

#include <algorithm>

#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"

namespace {

enum : SInt16 { kStore = 1, kCancel = 2, kName = 3 };
constexpr UInt8 kNameLimit = 32;

}  // namespace

Boolean ask_portfolio_name(const PictureRecord* f, Str255 name) {
  DialogPtr d = show_dialog_centred(res::dialog::portfolio_name, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  SetCursor(&qd.arrow);
  Handle field = dialog_item_handle(d, kName);
  SetIText(field, f->picture_name);
  // Selects the whole text, so that typing replaces the suggested name.
  SelIText(d, kName, 0, 255);
  SInt16 hit = 0;
  do {
    run_modal_dialog(nullptr, &hit);
  } while (hit != kStore && hit != kCancel);
  if (hit == kStore) {
    GetIText(field, name);
    // Only the length byte is lowered: a 40-character entry keeps its first 32. On cancel the
    // caller's buffer is left untouched.
    name[0] = std::min(name[0], kNameLimit);
  }
  DisposeDialog(d);
  return hit == kStore;
}
