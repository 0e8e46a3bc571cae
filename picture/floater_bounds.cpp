#include "picture/floater_bounds.h"

#include <algorithm>

#include "picture/picture_record.h"
#include "selection/model/outline.h"

void compute_floater_outline_bounds(PictureRecord* f, Rect* r) {
  if (list_is_empty(&f->outlines)) {
    *r = f->selection_rect;
    return;
  }
  SInt64 l = INT64_MAX, t = INT64_MAX, rt = INT64_MIN, b = INT64_MIN;
  for (OutlineRecord* o : OutlineRange{&f->outlines}) {
    update_outline_bounds(o);
    l = std::min<SInt64>(l, o->left);
    t = std::min<SInt64>(t, o->top);
    rt = std::max<SInt64>(rt, o->right);
    b = std::max<SInt64>(b, o->bottom);
  }
  SInt64 grow = f->feather_radius_fixed;
  auto down = [](SInt64 v) { return SInt64(v >> 16); };
  auto up = [](SInt64 v) { return SInt64((v + 0xFFFF) >> 16); };
  auto clamp16 = [](SInt64 v) { return SInt16(std::clamp<SInt64>(v, -32768, 32767)); };
  r->left = clamp16(down(l - grow) + f->selection_rect.left);
  r->top = clamp16(down(t - grow) + f->selection_rect.top);
  r->right = clamp16(up(rt + grow) + f->selection_rect.left);
  r->bottom = clamp16(up(b + grow) + f->selection_rect.top);
}
