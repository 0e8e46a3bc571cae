#include "color/annotation_edit.h"

#include <cstring>
#include <string>

#include "color/color_sets.h"
#include "color/model/annotations.h"
#include "picture/annotation_tree.h"
#include "picture/canvas_scroll.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "selection/paint_bucket.h"

ColorAnnotation* selected_annotation = nullptr;
PictureRecord* selected_annotation_owner = nullptr;

namespace {

void invalidate_annotation(PictureRecord* document, PictureRecord* owner, const ColorAnnotation* a) {
  if (!document || !document->window || !a) return;
  const Rect r = annotation_label_rect(document, owner, a);
  invalidate_window_rect(document, &r);
}

bool list_has(const ListHead* list) { return list->next && !list_is_empty(list); }

}  // namespace

void annotation_label_for_color(UInt32 color, char label[32]) {
  Boolean exact = false;
  UInt32 nearest = 0;
  std::string name;
  if (!nearest_set_color(color & 0x00FFFFFFu, &exact, &nearest, &name)) {
    name.clear();
    exact = false;
  }
  make_annotation_label(name.c_str(), exact, label);
}

Rect annotation_label_rect(PictureRecord* document, PictureRecord* owner, const ColorAnnotation* a) {
  if (!document || !document->window) return Rect{0, 0, 0, 0};
  GrafPtr saved;
  GetPort(&saved);
  SetPort(document->window);
  const Rect r = annotation_window_rect(document, annotation_owner_offset(owner), a);
  SetPort(saved);
  return r;
}

void select_annotation(PictureRecord* document, PictureRecord* owner, ColorAnnotation* a) {
  if (selected_annotation == a) return;
  invalidate_annotation(document, selected_annotation_owner, selected_annotation);
  selected_annotation = a;
  selected_annotation_owner = a ? owner : nullptr;
  invalidate_annotation(document, owner, a);
}

Boolean add_annotation(PictureRecord* document, PictureRecord* owner, Point a, Point b) {
  if (!document) return false;
  if (!owner) owner = document;
  auto* n = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
  if (!n) return false;
  const Point at = annotation_owner_offset(owner);
  n->a = Point{SInt16(a.v - at.v), SInt16(a.h - at.h)};
  n->b = Point{SInt16(b.v - at.v), SInt16(b.h - at.h)};
  annotation_label_for_color(pixel_with_floaters_at(document, a.h, a.v), n->label);
  if (!owner->annotations.next) list_init(&owner->annotations);
  list_insert_after(owner->annotations.prev, &n->link);
  invalidate_annotation(document, owner, n);
  record_annotation(a, b);
  select_annotation(document, owner, n);
  return true;
}

void rename_annotation(PictureRecord* document, PictureRecord* owner, ColorAnnotation* a, UInt32 color) {
  if (!a) return;
  invalidate_annotation(document, owner, a);
  annotation_label_for_color(color, a->label);
  invalidate_annotation(document, owner, a);
}

void relabel_filled_annotations(PictureRecord* document, PictureRecord* record, const FilledArea* area) {
  if (!record || !area || !list_has(&record->annotations)) return;
  for (ListHead* l = record->annotations.next; l != &record->annotations; l = l->next) {
    auto* a = reinterpret_cast<ColorAnnotation*>(l);
    if (a->a.h < 0 || a->a.v < 0 || a->a.h >= record->width || a->a.v >= record->height) continue;
    if (!area->holds(a->a.h, a->a.v)) continue;
    rename_annotation(document, record, a, get_canvas_pixel(record, a->a.h, a->a.v));
  }
}

namespace {

ColorAnnotation* find_in(PictureRecord* document, PictureRecord* r, Point p, PictureRecord** owner) {
  if (list_has(&r->annotations)) {
    const Point offset = annotation_owner_offset(r);
    for (ListHead* l = r->annotations.next; l != &r->annotations; l = l->next) {
      auto* a = reinterpret_cast<ColorAnnotation*>(l);
      Point pa, pb;
      annotation_window_points(document, offset, a, &pa, &pb);
      const Rect box = annotation_label_box(pa, pb, annotation_label_width(a->label));
      if (PtInRect(p, &box)) {
        *owner = r;
        return a;
      }
    }
  }
  if (r->floaters.next)
    for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next)
      if (ColorAnnotation* a = find_in(document, picture_of_link(l), p, owner)) return a;
  return nullptr;
}

// 0 where the mask byte hides the floater, as the compositing reads it.
bool own_mask_shows(const PictureRecord* f, UInt32 pixel) {
  if (!f->is_masked) return true;
  const UInt32 m = pixel >> 24;
  return f->is_mask_inverted ? m != 0 : m != 255;
}
bool background_shows(const PictureRecord* f, UInt32 document_pixel) {
  if (!f->mask_limit_on) return true;
  const UInt32 m = document_pixel >> 24;
  return f->mask_limit_outside ? m != 255 : m != 0;
}

}  // namespace

ColorAnnotation* find_annotation_at(PictureRecord* document, PictureRecord* record, Point window_point,
                                    PictureRecord** owner) {
  *owner = nullptr;
  if (!document || !record || !document->window) return nullptr;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(document->window);
  ColorAnnotation* a = find_in(document, record, window_point, owner);
  SetPort(saved);
  return a;
}

PictureRecord* annotation_owner_at(PictureRecord* document, Point a) {
  if (!document->floaters.next) return document;
  const UInt32 below = get_canvas_pixel(document, a.h, a.v);
  begin_floater_walk_backward(&document->floaters, false);
  while (PictureRecord* f = next_floater_backward()) {
    const Rect& r = f->selection_rect;
    if (a.v < r.top || a.v >= r.bottom || a.h < r.left || a.h >= r.right) continue;
    if (f->floater_opacity == 0 || !f->pixel_grid.entries) continue;
    if (!own_mask_shows(f, get_canvas_pixel(f, a.h - r.left, a.v - r.top))) continue;
    if (!background_shows(f, below)) continue;
    return f;
  }
  return document;
}

void delete_selected_annotation(PictureRecord* document) {
  ColorAnnotation* a = selected_annotation;
  if (!a) return;
  invalidate_annotation(document, selected_annotation_owner, a);
  selected_annotation = nullptr;
  selected_annotation_owner = nullptr;
  list_unlink(&a->link);
  DisposePtr(reinterpret_cast<Ptr>(a));
}

void register_annotation_clients() { bucket_area_filled.add(relabel_filled_annotations); }
