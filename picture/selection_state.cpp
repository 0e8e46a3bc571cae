#include "picture/selection_state.h"

#include "picture/picture_record.h"
#include "platform/base/pending.h"

SInt16 floater_name_counter = 0;

Boolean get_selection_kind(PictureRecord*, Boolean* rectangular, Boolean* floater) {
  VX_PENDING("selection kinds");
  *rectangular = false;
  *floater = false;
  return false;
}
Boolean get_selection_bounds(PictureRecord* picture, Boolean* rectangular, Boolean* floater) {
  VX_PENDING("selection bounds");
  picture->selection_rect = Rect{0, 0, picture->height, picture->width};
  *rectangular = true;
  *floater = false;
  return true;
}
Boolean point_in_selection(PictureRecord*, Point, Boolean* rectangular, Boolean* floater) {
  VX_PENDING("point in selection");
  *rectangular = false;
  *floater = false;
  return false;
}
void switch_to_selection_tool() { VX_PENDING("switch to the selection tool"); }
void mark_selection_active() { VX_PENDING("mark selection active"); }
void clear_selection_active() { VX_PENDING("clear selection active"); }
Boolean float_selection(PictureRecord*, Boolean, Boolean) {
  VX_PENDING("floating a selection");
  return false;
}
void name_new_floater(PictureRecord*) { VX_PENDING("floater names"); }
void deselect_picture(PictureRecord* picture) {
  VX_PENDING("deselect: frisket modes, marquee, menus and session record");
  if (!picture) return;
  picture->marked = false;
  picture->floater_selected = false;
}
void drop_current_floater(PictureRecord*) { VX_PENDING("drop"); }
void drop_floater(PictureRecord*) { VX_PENDING("drop"); }
void delete_current_floater(PictureRecord*) { VX_PENDING("delete floater"); }
void drop_every_floater(PictureRecord*) { VX_PENDING("drop all"); }
PictureRecord* duplicate_current_floater(PictureRecord*) {
  VX_PENDING("duplicate floater");
  return nullptr;
}
PictureRecord* insert_floater_copy(PictureRecord*) {
  VX_PENDING("duplicate floater");
  return nullptr;
}
PictureRecord* copy_floater(PictureRecord*) {
  VX_PENDING("copy floater");
  return nullptr;
}
void invalidate_current_floater(PictureRecord*) { VX_PENDING("invalidate floater"); }
void commit_floater_pixels(PictureRecord*, PictureRecord*) { VX_PENDING("commit floater"); }
void composite_floater_into_picture(PictureRecord*, PictureRecord*) { VX_PENDING("composite floater"); }
void composite_current_floater_into_picture(PictureRecord*) { VX_PENDING("composite floater"); }
void copy_floater_colours_into_picture(PictureRecord*) { VX_PENDING("copy floater colours"); }
void paste_floater_into_image(PictureRecord*, Boolean) { VX_PENDING("paste floater"); }
void fill_floater_colour(PictureRecord*, UInt32) { VX_PENDING("fill floater"); }
void fill_rect_through_mask(PictureRecord*, const Rect*, UInt32, Boolean, Boolean) {
  VX_PENDING("fill through mask");
}
void composite_row_by_mask(UInt32*, const UInt32*, SInt32, Boolean) { VX_PENDING("row blend by mask"); }
void composite_row_by_mask_row(UInt32*, const UInt32*, SInt32, Boolean) { VX_PENDING("row blend by mask"); }
void apply_through_mask(PictureRecord*, const Rect*) { VX_PENDING("apply through mask"); }
