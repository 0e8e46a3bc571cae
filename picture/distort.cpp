#include "picture/distort.h"

#include <algorithm>
#include <cmath>

#include "picture/floater_name_dialog.h"
#include "picture/floater_replace.h"
#include "picture/picture_clients.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/pixel_sampling.h"
#include "picture/selection_float_helpers.h"
#include "picture/tile_spans.h"
#include "picture/transform_outlines.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

ProjectiveMapping projective_mapping;

namespace {

// 16.16 with saturation: positions far outside stay far outside.
Fixed to_fixed(double v) {
  const double f = std::trunc(v * 65536.0 + 0.5);
  if (!(f > -2147483648.0)) return Fixed(0x80000000);
  if (f >= 2147483647.0) return Fixed(0x7FFFFFFF);
  return Fixed(f);
}

struct Sampler {
  PictureRecord* source;
  double width, height;
  UInt32 transparent;
  // The pixel at (X / Z, Y / Z) of the source, or a transparent one when the
  // position is undefined or outside it.
  UInt32 at(double X, double Y, double Z) const {
    if (!(std::fabs(Z) > 1e-12)) return transparent;
    const double x = X / Z, y = Y / Z;
    if (!(x >= 0 && x <= width && y >= 0 && y <= height)) return transparent;
    return sample_bilinear(source, to_fixed(x), to_fixed(y));
  }
};

bool all_finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

}  // namespace

void compute_projective_mapping(ProjectiveMapping* m) {
  const double* k = m->corners;
  const double Ax = k[0], Ay = k[1], Bx = k[2], By = k[3], Cx = k[4], Cy = k[5], Dx = k[6], Dy = k[7];
  const double W = m->source ? m->source->width : 1, H = m->source ? m->source->height : 1;
  const double sx = Ax - Bx + Cx - Dx, sy = Ay - By + Cy - Dy;
  double a, b, c, d, e, f, g, h;
  if (sx == 0 && sy == 0) {
    a = Bx - Ax, b = Cx - Bx, c = Ax, d = By - Ay, e = Cy - By, f = Ay, g = h = 0;
  } else {
    const double ux = Bx - Cx, vx = Dx - Cx, uy = By - Cy, vy = Dy - Cy;
    const double den = ux * vy - vx * uy;
    g = (sx * vy - vx * sy) / den;
    h = (ux * sy - sx * uy) / den;
    a = Bx - Ax + g * Bx, b = Dx - Ax + h * Dx, c = Ax;
    d = By - Ay + g * By, e = Dy - Ay + h * Dy, f = Ay;
  }
  const double fw[8] = {a, d, g, b, e, h, c, f};
  std::copy(fw, fw + 8, m->forward);
  double* p = m->inverse;
  p[0] = (e - f * h) * W, p[1] = (f * g - d) * H, p[2] = d * h - g * e;
  p[3] = (c * h - b) * W, p[4] = (a - c * g) * H, p[5] = g * b - a * h;
  p[6] = (f * b - c * e) * W, p[7] = (c * d - f * a) * H, p[8] = a * e - d * b;
}

void map_forward(const ProjectiveMapping& m, double u, double v, double* x, double* y) {
  const double* q = m.forward;  // a, d, g, b, e, h, c, f
  const double w = q[2] * u + q[5] * v + 1;
  *x = (q[0] * u + q[3] * v + q[6]) / w;
  *y = (q[1] * u + q[4] * v + q[7]) / w;
}

void map_reference_points(ProjectiveMapping* m) {
  const double uv[4][2] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
  for (int i = 0; i < 4; ++i) map_forward(*m, uv[i][0], uv[i][1], &m->references[2 * i], &m->references[2 * i + 1]);
}

void map_outline_through_mapping(ListHead* outlines, const ProjectiveMapping& m, SInt32 W, SInt32 H) {
  for (OutlineRecord* o : OutlineRange{outlines}) {
    const bool was = mark_outline_if_unmarked(o);
    OutlinePoint* pts = outline_points(o);
    for (SInt32 i = 0; i <= o->point_count; ++i) {
      double x, y;
      map_forward(m, pts[i].x / 65536.0 / W, pts[i].y / 65536.0 / H, &x, &y);
      pts[i].x = to_fixed(x);
      pts[i].y = to_fixed(y);
    }
    map_outline_through_mapping(&o->holes, m, W, H);
    update_outline_bounds(o);
    restore_outline_mark(o, was);
  }
}

Boolean mapping_is_convex(const double k[8]) {
  if (!all_finite(k, 8)) return false;
  for (int i = 0; i < 4; ++i) {
    const int c = (i + 3) & 3, d = (i + 1) & 3;
    const double px = k[2 * i], py = k[2 * i + 1], cx = k[2 * c], cy = k[2 * c + 1], dx = k[2 * d], dy = k[2 * d + 1];
    if ((py - cy) * (dx - cx) >= (px - cx) * (dy - cy)) return false;
  }
  return true;
}

void render_distorted_floater(ProjectiveMapping* m, PictureRecord* D, Boolean oversampled, Boolean keep,
                              UInt32* given_row) {
  compute_projective_mapping(m);
  PictureRecord* S = m->source;
  const SInt32 W = S->width, H = S->height;
  const bool outlined = S->outlines.next && !list_is_empty(&S->outlines);
  const SInt32 w = D->width, h = D->height;
  PixelRow own(given_row ? 0 : w);
  UInt32* const buffer = given_row ? given_row : own.get();
  if (!keep && !outlined && buffer) {
    std::fill(buffer, buffer + w, 0xFF000000u);
    for (SInt32 y = 0; y < h; ++y) tile_grid_write_row(&D->pixel_grid, y, 0, w, buffer);
  }
  struct Ctx {
    ProjectiveMapping* m;
    SInt32 W, H;
  } ctx{m, W, H};
  carry_outlines_with(
      S, D, keep,
      [](ListHead* l, void* c) {
        auto* x = static_cast<Ctx*>(c);
        map_outline_through_mapping(l, *x->m, x->W, x->H);
      },
      &ctx, true);
  if (!buffer) return;
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::applying_perspective);
  begin_progress(title);
  const double* p = m->inverse;
  const Sampler sampler{S, double(W), double(H), D->is_mask_inverted ? 0x00FFFFFFu : 0xFFFFFFFFu};
  UInt32* out = buffer;
  for (SInt32 y = 0; y < h; ++y) {
    if (!keep) tile_grid_read_row(&D->pixel_grid, y, 0, w, out);
    double X = p[3] * y + p[6], Y = p[4] * y + p[7], Z = p[5] * y + p[8];
    for (SInt32 x = 0; x < w; ++x, X += p[0], Y += p[1], Z += p[2]) {
      UInt32 v;
      if (!oversampled) {
        v = sampler.at(X, Y, Z);
      } else {
        UInt32 sum[4] = {0, 0, 0, 0};
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i) {
            const double di = i / 3.0, dj = j / 3.0;
            const UInt32 s = sampler.at(X + p[0] * di + p[3] * dj, Y + p[1] * di + p[4] * dj,
                                        Z + p[2] * di + p[5] * dj);
            for (int c = 0; c < 4; ++c) sum[c] += (s >> (8 * c)) & 0xFF;
          }
        v = 0;
        for (int c = 0; c < 4; ++c) v |= ((sum[c] + 4) / 9) << (8 * c);
      }
      out[x] = keep ? v : ((v & 0x00FFFFFFu) | (out[x] & 0xFF000000u));
    }
    tile_grid_write_row(&D->pixel_grid, y, 0, w, out);
    if ((y & 7) == 0) update_progress(SInt32(SInt64(y) * 65536 / h));
  }
  end_progress();
}

void mapping_values(const ProjectiveMapping& m, double v[33]) {
  std::copy(m.corners, m.corners + 8, v);
  std::copy(m.references, m.references + 8, v + 8);
  std::copy(m.forward, m.forward + 8, v + 16);
  std::copy(m.inverse, m.inverse + 9, v + 24);
}

void replay_distort(ProjectiveMapping* m, Boolean oversampled) {
  PictureRecord* p = current_picture;
  if (!p || !p->current_floater || p->current_floater->is_group) return;
  PictureRecord* f = p->current_floater;
  m->source = f;
  if (!mapping_is_convex(m->corners)) return;
  // Bounds of the result, one pixel of margin outside the corners.
  SInt64 l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (int i = 0; i < 4; ++i) {
    const SInt64 x = to_fixed(m->corners[2 * i]), y = to_fixed(m->corners[2 * i + 1]);
    l = std::min(l, x >> 16), t = std::min(t, y >> 16);
    r = std::max(r, (x + 0xFFFF) >> 16), b = std::max(b, (y + 0xFFFF) >> 16);
  }
  const SInt64 left = l - 1, top = t - 1, right = r + 1, bottom = b + 1;
  const SInt64 width = right - left, height = bottom - top;
  if (!transform_size_fits(SInt32(std::min<SInt64>(height, 1 << 20)), SInt32(std::min<SInt64>(width, 1 << 20))) ||
      !floater_position_fits(SInt32(top), SInt32(left), SInt32(height), SInt32(width))) {
    show_message(res::message::no_memory_for_floater);
    return;
  }
  const Boolean keep = floater_keeps_pixel_mask(f);
  // The render's row buffer is had before the floater is replaced.
  PixelRow row{SInt32(width)};
  if (!row) {
    show_message(res::message::out_of_memory);
    return;
  }
  item_rect_outline_needed(p);
  save_floater_for_transform(p);
  PictureRecord* n = new_floater_record(SInt16(height), SInt16(width));
  if (!n) {
    show_message(res::message::no_memory_for_floater);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    m->corners[2 * i] -= double(left);
    m->corners[2 * i + 1] -= double(top);
  }
  n->is_mask_inverted = f->is_mask_inverted;
  {
    CountedWhileFilled counted(n);
    render_distorted_floater(m, n, oversampled, keep, row.get());
  }
  for (int i = 0; i < 4; ++i) {
    m->corners[2 * i] += double(left);
    m->corners[2 * i + 1] += double(top);
  }
  compute_projective_mapping(m);
  map_reference_points(m);
  const Rect bounds{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
  replace_transformed_floater(p, f, n, bounds, keep);
}
