#include "picture/floater_name_dialog.h"

#include <cstring>

#include "picture/floater_attributes.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/number_fields.h"
#include "shell/framework/popups.h"
#include "shell/framework/window_objects.h"

namespace {

enum : SInt16 { kItemOK = 1, kItemCancel = 2, kItemName = 3, kItemTop = 4, kItemLeft = 5, kItemMethodTitle = 6, kItemMethod = 7 };
constexpr SInt16 kMethodMenu = 132;
constexpr UInt8 kNameLimit = 32;

// A whole number field, or none when the text is not one.
bool read_whole(Handle item, SInt32* value) {
  Str255 text;
  GetIText(item, text);
  if (text[0] == 0) return false;
  SInt32 v = 0;
  bool digits = false;
  UInt8 i = 1;
  const bool negative = text[1] == '-';
  if (negative || text[1] == '+') ++i;
  for (; i <= text[0]; ++i) {
    if (text[i] < '0' || text[i] > '9' || v > 1000000) return false;
    v = v * 10 + (text[i] - '0');
    digits = true;
  }
  *value = negative ? -v : v;
  return digits;
}

}  // namespace

Boolean floater_position_fits(SInt32 top, SInt32 left, SInt32 height, SInt32 width) {
  auto in = [](SInt32 v) { return v >= -kFloaterCoordinateLimit && v <= kFloaterCoordinateLimit; };
  return in(top) && in(left) && in(top + height) && in(left + width);
}

Boolean run_floater_name_dialog(const PictureRecord* f, FloaterNameAnswer* answer) {
  DialogPtr d = show_dialog_centred(res::dialog::floater_attributes, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) {
    show_message(res::message::out_of_memory);
    return false;
  }
  SetCursor(&qd.arrow);
  SetIText(dialog_item_handle(d, kItemName), f->picture_name);
  set_int_field(dialog_item_handle(d, kItemTop), f->selection_rect.top);
  set_int_field(dialog_item_handle(d, kItemLeft), f->selection_rect.left);
  SelIText(d, kItemName, 0, 255);
  SInt16 method = SInt16(f->composite_method + 1);
  PopupControl popup{};
  popup_list_init(d);
  popup_attach(&popup, d, res::dialog::floater_attributes, kItemMethod, kItemMethodTitle, kMethodMenu, nullptr, &method,
               POPUP_DIALOG_UPDATE, true);
  if (f->is_group) popup_disable(&popup);
  frame_default_button(d);
  const SInt32 height = f->selection_rect.bottom - f->selection_rect.top;
  const SInt32 width = f->selection_rect.right - f->selection_rect.left;
  SInt16 hit = 0;
  SInt32 top = 0, left = 0;
  for (;;) {
    run_modal_dialog(nullptr, &hit);
    if (hit == kItemCancel) break;
    if (hit == kItemMethod) {
      if (!f->is_group) popup_track_click(&popup);
      continue;
    }
    if (hit != kItemOK) continue;
    // A position that would take the floater out of the coordinate range is refused.
    if (!read_whole(dialog_item_handle(d, kItemTop), &top) || !read_whole(dialog_item_handle(d, kItemLeft), &left) ||
        !floater_position_fits(top, left, height, width)) {
      SysBeep(1);
      SelIText(d, kItemTop, 0, 255);
      continue;
    }
    break;
  }
  if (hit == kItemOK) {
    GetIText(dialog_item_handle(d, kItemName), answer->name);
    if (answer->name[0] > kNameLimit) answer->name[0] = kNameLimit;
    answer->top = SInt16(top);
    answer->left = SInt16(left);
    answer->method = SInt16(method - 1);
  }
  popup_list_dispose(d);
  DisposeDialog(d);
  return hit == kItemOK;
}
