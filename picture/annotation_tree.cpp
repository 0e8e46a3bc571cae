/*
 * Answers for a picture and its nested floaters whether annotations exist and which window area
 * their lines and labels cover. Annotation points are stored relative to their owner, so they are
 * shifted by the owner's offset and mapped to the window before a rectangle is built. Label widths
 * are measured in the current port, which is why annotation_bounds switches to the picture's
 * window first and restores the old port afterwards.
 */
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
  // A null `next` is a list head that was never set up; an empty list is a different state, so
  // both are tested before the list is used.
  if (r->annotations.next && !list_is_empty(&r->annotations)) return true;
  if (!r->floaters.next) return false;
  for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next)
    if (tree_has_annotations(picture_of_link(l))) return true;
  return false;
}

}  // namespace

Boolean any_annotations(PictureRecord* picture, PictureRecord* floater) {
  // The picture's own annotations count even when a floater is given.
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
      const Rect box = annotation_window_rect(picture, offset, reinterpret_cast<const ColorAnnotation*>(l));
      // The first box replaces the empty starting rectangle instead of being joined with it.
      if (EmptyRect(all)) *all = box;
      else UnionRect(all, &box, all);
    }
  if (r->floaters.next)
    for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next) {
      PictureRecord* f = picture_of_link(l);
      // The nested floater's own corner is passed on, not added to its parent's, as selection_rect
      // is already in picture coordinates.
      add_bounds(picture, f, annotation_owner_offset(f), all);
    }
}

}  // namespace

SInt16 annotation_label_width(const char* label) {
  GrafPtr port;
  GetPort(&port);
  const SInt16 font = port ? port->txFont : 0, size = port ? port->txSize : 0;
  TextFont(kAnnotationFont);
  TextSize(kAnnotationFontSize);
  // At most 31 characters are measured, even if no terminator is found among them.
  const size_t n = strnlen(label, 31);
  const SInt16 width = TextWidth(label, 0, SInt16(n));
  // Measuring changes the port's font and size, so the caller's are put back.
  TextFont(font);
  TextSize(size);
  return width;
}

Point annotation_owner_offset(const PictureRecord* owner) {
  if (!owner || !is_floater(owner)) return Point{0, 0};
  return Point{owner->selection_rect.top, owner->selection_rect.left};
}

Rect annotation_box_and_line(Point pa, Point pb, const char* label) {
  Rect box = annotation_label_box(pa, pb, annotation_label_width(label));
  // The points may come in either order: (v 10, h 40) and (v 30, h 5) give top 10, left 5, bottom
  // 30, right 40.
  const Rect line{std::min(pa.v, pb.v), std::min(pa.h, pb.h), std::max(pa.v, pb.v), std::max(pa.h, pb.h)};
  UnionRect(&box, &line, &box);
  InsetRect(&box, -1, -1);
  return box;
}

void annotation_window_points(PictureRecord* picture, Point offset, const ColorAnnotation* a, Point* pa, Point* pb) {
  *pa = image_to_window_point(picture, Point{SInt16(a->a.v + offset.v), SInt16(a->a.h + offset.h)});
  *pb = image_to_window_point(picture, Point{SInt16(a->b.v + offset.v), SInt16(a->b.h + offset.h)});
}

Rect annotation_window_rect(PictureRecord* picture, Point offset, const ColorAnnotation* a) {
  Point pa, pb;
  annotation_window_points(picture, offset, a, &pa, &pb);
  return annotation_box_and_line(pa, pb, a->label);
}

void annotation_bounds(PictureRecord* picture, PictureRecord* floater, Rect* r) {
  *r = Rect{0, 0, 0, 0};
  if (!picture || !picture->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(picture->window);
  if (floater)
    add_bounds(picture, floater, annotation_owner_offset(floater), r);
  else
    add_bounds(picture, picture, Point{0, 0}, r);
  SetPort(saved);
  // Clipped to the window, so annotations scrolled out of view add no area.
  SectRect(r, &picture->window->portRect, r);
}

void copy_annotations(PictureRecord* destination, PictureRecord* source) {
  if (destination && source) copy_color_annotations(&destination->annotations, &source->annotations);
}
