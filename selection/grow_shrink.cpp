/*
 * Asks for a distance and moves the selection from outlines to copies offset by it. The dialog
 * reads whole pixels into the remembered 16.16 distance and passes that to the offsetting, which
 * can also be called alone. The source outlines stay in the list, unselected, each followed by its
 * copy if one was made.
 */
#include "selection/grow_shrink.h"

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "platform/dialogs/dialogs.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/cursors.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "selection/model/outline_offset.h"
#include "selection/outline_areas.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/number_fields.h"

Fixed outline_offset_distance = 10 << 16;

namespace {

constexpr SInt16 kOkItem = 1, kCancelItem = 2, kDistanceItem = 3;

Handle item_handle(DialogPtr d, SInt16 item) {
  SInt16 type = 0;
  Handle h = nullptr;
  Rect box;
  GetDItem(d, item, &type, &h, &box);
  return h;
}

}  // namespace

void offset_selected_outlines(Fixed distance) {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  // Copies inserted during the walk are not visited.
  std::vector<OutlineRecord*> selected;
  for (OutlineRecord* o : OutlineRange{&pic->outlines})
    if (o->flags & kOutlineSelected) selected.push_back(o);
  for (OutlineRecord* o : selected) {
    OutlineRecord* copy = copy_outline_tree(o);
    // Running out of memory ends the walk: outlines already handled keep their results, while this
    // one and the later ones stay selected.
    if (!copy) break;
    invalidate_outline_area(pic, o);
    // One fixed direction for the outer contour, with holes opposite, gives the distance's sign
    // the same meaning whichever way the outline was drawn.
    orient_outline_tree(copy, 1);
    const SInt16 r = grow_shrink_outline(copy, distance);
    o->flags = UInt16(o->flags & ~kOutlineSelected);
    if (r != kOffsetDone) {
      free_outline_tree(copy);
      continue;
    }
    copy->flags |= kOutlineSelected;
    list_insert_after(&o->links, &copy->links);
    invalidate_outline_area(pic, copy);
  }
}

Boolean run_outline_offset_dialog() {
  PictureRecord* pic = current_picture;
  if (!pic || !has_selected_outline(pic)) return false;
  show_arrow_cursor();
  DialogPtr d = show_dialog_centred(res::dialog::grow_shrink, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!d) return false;
  set_int_field(item_handle(d, kDistanceItem), SInt16(outline_offset_distance >> 16));
  SelIText(d, kDistanceItem, 0, 32767);
  Boolean done = false;
  for (;;) {
    SInt16 item = 0;
    run_modal_dialog(nullptr, &item);
    // Cancel leaves the remembered distance as it was; items other than OK keep the dialog open.
    if (item == kCancelItem) break;
    if (item != kOkItem) continue;
    // Whole pixels within +-32,767: beyond that the 16.16 distance would wrap.
    SInt16 pixels = 0;
    if (!get_int_field(item_handle(d, kDistanceItem), &pixels, -32767, 32767)) {
      SelIText(d, kDistanceItem, 0, 32767);
      continue;
    }
    // An entry of -3 becomes -196,608; the largest, 32,767, becomes 2,147,418,112, which still
    // fits 32 bits.
    outline_offset_distance = Fixed(pixels) * 65536;
    done = true;
    break;
  }
  DisposDialog(d);
  if (done) offset_selected_outlines(outline_offset_distance);
  return done;
}
