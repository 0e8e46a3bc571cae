#include "picture/annotation_tree.h"

#include "picture/picture_record.h"
#include "platform/base/pending.h"

namespace {

bool tree_has_annotations(PictureRecord* r) {
  if (!r) return false;
  if (r->annotations.next && !list_is_empty(&r->annotations)) return true;
  if (!r->floaters.next) return false;
  for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next)
    if (tree_has_annotations(picture_of_link(l))) return true;
  return false;
}

}  // namespace

Boolean any_annotations(PictureRecord* picture, PictureRecord* floater) {
  if (picture && picture->annotations.next && !list_is_empty(&picture->annotations)) return true;
  return tree_has_annotations(floater ? floater : picture);
}

void annotation_bounds(PictureRecord*, PictureRecord*, Rect* r) {
  VX_PENDING("colour annotation label bounds");
  *r = Rect{0, 0, 0, 0};
}

void copy_annotations(PictureRecord*, PictureRecord*) {
  VX_PENDING("copying colour annotations");
}
