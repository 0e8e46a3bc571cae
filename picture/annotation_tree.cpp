#include "picture/annotation_tree.h"

#include "picture/picture_record.h"
#include <algorithm>
#include <cstring>

#include "color/model/annotations.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/text.h"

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

namespace {

// The window rectangles of a record's annotations and its floaters', offset
// by the record's place in the picture.
void add_bounds(PictureRecord* picture, PictureRecord* r, Point offset, Rect* all) {
  if (!r) return;
  if (r->annotations.next)
    for (ListHead* l = r->annotations.next; l != &r->annotations; l = l->next) {
      const auto* a = reinterpret_cast<const ColorAnnotation*>(l);
      const Point pa = image_to_window_point(picture, Point{SInt16(a->a.v + offset.v), SInt16(a->a.h + offset.h)});
      const Point pb = image_to_window_point(picture, Point{SInt16(a->b.v + offset.v), SInt16(a->b.h + offset.h)});
      Str255 text;
      const size_t n = strnlen(a->label, 31);
      text[0] = UInt8(n);
      std::memcpy(text + 1, a->label, n);
      Rect box = annotation_label_box(pa, pb, StringWidth(text));
      const Rect line{std::min(pa.v, pb.v), std::min(pa.h, pb.h), std::max(pa.v, pb.v), std::max(pa.h, pb.h)};
      UnionRect(&box, &line, &box);
      InsetRect(&box, -1, -1);
      if (EmptyRect(all)) *all = box;
      else UnionRect(all, &box, all);
    }
  if (r->floaters.next)
    for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next) {
      PictureRecord* f = picture_of_link(l);
      add_bounds(picture, f, Point{SInt16(f->selection_rect.top), SInt16(f->selection_rect.left)}, all);
    }
}

}  // namespace

void annotation_bounds(PictureRecord* picture, PictureRecord* floater, Rect* r) {
  *r = Rect{0, 0, 0, 0};
  if (!picture || !picture->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(picture->window);
  TextFont(3);
  TextSize(9);
  if (floater)
    add_bounds(picture, floater, Point{floater->selection_rect.top, floater->selection_rect.left}, r);
  else
    add_bounds(picture, picture, Point{0, 0}, r);
  SetPort(saved);
  SectRect(r, &picture->window->portRect, r);
}

void copy_annotations(PictureRecord* destination, PictureRecord* source) {
  if (destination && source) copy_color_annotations(&destination->annotations, &source->annotations);
}
