#include "color/annotation_display.h"

#include <cstring>

#include "color/annotation_edit.h"
#include "color/model/annotations.h"
#include "picture/annotation_tree.h"
#include "picture/picture_record.h"
#include "platform/quickdraw/colors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/quickdraw/text.h"

namespace {

void draw_record(PictureRecord* picture, PictureRecord* r) {
  if (r->annotations.next) {
    const Point offset = annotation_owner_offset(r);
    for (ListHead* l = r->annotations.next; l != &r->annotations; l = l->next) {
      const auto* a = reinterpret_cast<const ColorAnnotation*>(l);
      Point pa, pb;
      annotation_window_points(picture, offset, a, &pa, &pb);
      MoveTo(pa.h, pa.v);
      LineTo(pb.h, pb.v);
      const SInt16 n = SInt16(strnlen(a->label, 31));
      const Rect box = annotation_label_box(pa, pb, TextWidth(a->label, 0, n));
      MoveTo(SInt16(box.left + 2), SInt16(box.top + 9));
      DrawText(a->label, 0, n);
      if (a == selected_annotation) InvertRect(&box);
    }
  }
  if (r->floaters.next)
    for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next) draw_record(picture, picture_of_link(l));
}

}  // namespace

void draw_annotations(PictureRecord* picture, PictureRecord* owner) {
  if (!picture || !owner || !picture->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(picture->window);
  GrafPtr port = picture->window;
  const SInt16 font = port->txFont, size = port->txSize;
  RgnHandle clip = NewRgn(), canvas = NewRgn();
  if (clip && canvas) {
    // Labels stay on the canvas, off the scroll bars.
    GetClip(clip);
    RectRgn(canvas, &picture->content_rect);
    SectRgn(clip, canvas, canvas);
    SetClip(canvas);
  }
  ForeColor(blackColor);
  PenNormal();
  TextFont(kAnnotationFont);
  TextSize(kAnnotationFontSize);
  draw_record(picture, owner);
  TextFont(font);
  TextSize(size);
  if (clip && canvas) SetClip(clip);
  if (clip) DisposeRgn(clip);
  if (canvas) DisposeRgn(canvas);
  SetPort(saved);
}
