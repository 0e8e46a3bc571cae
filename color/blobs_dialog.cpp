// Dialog 86: four number fields, checked on OK; a refused value keeps the
// dialog open with its field selected.
#include "color/blobs.h"
#include "picture/picture_globals.h"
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
#include "shell/framework/number_fields.h"

namespace {

enum : SInt16 { kItemOk = 1, kItemCancel = 2, kItemCount, kItemMinimum, kItemMaximum, kItemSubsample, kItemHidden };
constexpr SInt16 kMost = 30000;

// The result is false in every case, so a check can refuse and return in one statement. The
// message is asked for only by the checks made in read_fields itself.
bool refuse(DialogPtr d, SInt16 item, bool message) {
  if (message) show_message(res::message::number_out_of_range);
  // The message's box covered part of the dialog's own drawing.
  SetPort(d);
  frame_default_button(d);
  // 0 to 32767 selects the whole text, so typing replaces the refused value.
  SelIText(d, item, 0, 32767);
  return false;
}

// All four fields read and checked; false (the field selected) when one is refused.
bool read_fields(DialogPtr d, SInt16* count, float* minimum, float* maximum, SInt16* subsample) {
  // Values are gathered in locals and handed over only after the last check, so a refused OK
  // leaves the caller's settings as they were.
  SInt16 n = 0, sub = 0;
  double lo = 0, hi = 0;
  // The reader accepts the full SInt16 range, and the limits of 1 to 30,000 are checked further
  // down, where a value outside them brings up the message.
  if (!get_int_field(dialog_item_handle(d, kItemCount), &n, SInt16(0x8000), 32767)) return refuse(d, kItemCount, false);
  if (!get_real_field(dialog_item_handle(d, kItemMinimum), &lo, 0.1, 1000.0)) return refuse(d, kItemMinimum, false);
  if (!get_real_field(dialog_item_handle(d, kItemMaximum), &hi, 0.1, 1000.0)) return refuse(d, kItemMaximum, false);
  if (!get_int_field(dialog_item_handle(d, kItemSubsample), &sub, SInt16(0x8000), 32767))
    return refuse(d, kItemSubsample, false);
  if (n < 1 || n > kMost) return refuse(d, kItemCount, true);
  // Equal sizes pass and make all drops alike; 80 with 70 is refused with the minimum selected.
  if (lo > hi) return refuse(d, kItemMinimum, true);
  if (sub < 1 || sub > kMost) return refuse(d, kItemSubsample, true);
  *count = n;
  *minimum = float(lo);
  *maximum = float(hi);
  *subsample = sub;
  return true;
}

}  // namespace

// Shows the current settings and loops until Cancel or an accepted OK. On Cancel, or if the dialog
// cannot be made, the result is false and the arguments are unchanged.
Boolean blobs_dialog(SInt16* count, float* minimum, float* maximum, SInt16* subsample) {
  SetCursor(&qd.arrow);
  DialogPtr d = new_dialog_centred(res::dialog::blobs, nullptr, vx_in_front());
  if (!d) return false;
  SetPort(d);
  HideDItem(d, kItemHidden);
  set_int_field(dialog_item_handle(d, kItemCount), *count);
  set_real_field(dialog_item_handle(d, kItemMinimum), *minimum);
  set_real_field(dialog_item_handle(d, kItemMaximum), *maximum);
  set_int_field(dialog_item_handle(d, kItemSubsample), *subsample);
  SelIText(d, kItemCount, 0, 32767);
  ShowWindow(d);
  frame_default_button(d);
  Boolean ok = false;
  for (;;) {
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    if (item == kItemCancel) break;
    // The fields are read only on OK; a refusal falls through to the next turn of the loop with
    // the dialog still open.
    if (item == kItemOk && read_fields(d, count, minimum, maximum, subsample)) {
      ok = true;
      break;
    }
  }
  DisposeDialog(d);
  // The dialog's port went with it, so drawing must be pointed at a living window again.
  if (current_picture && current_picture->window) SetPort(current_picture->window);
  return ok;
}
