/*
 * Keeps the list of lights and computes their effect on rows of 32-bit pixels. A rendering first
 * turns each light's relative placement into pixel positions and factors for its rectangle. Each
 * row then starts from the ambient light, gathers the share of each usable light in three float
 * sums, and is multiplied by the sums and the exposure. apply_lights does this in place on a
 * picture's tiles, and light_preview_rows on a packed buffer. The row code reads the prepared
 * fields, so preparation must come before it and be repeated for another rectangle or an edited
 * light.
 */
#include "color/lights.h"

// The row kernels are the hot loops of the lighting effect and its preview:
// let the compiler vectorise them (the build compiles this file without
// errno and traps for its square roots).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Builds a kernel twice, with and without AVX2; the choice is made at run time from the processor.
#define VX_LIGHT_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define VX_LIGHT_KERNEL
#endif

#include <algorithm>
#include <cmath>

#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/memory_blocks.h"
#include "shell/framework/progress.h"

// The list is circular and an empty head points to itself. The functions below also accept a
// zeroed head and initialise it first.
ListHead light_list{&light_list, &light_list};
float lighting_exposure = 1.0f;
float lighting_ambient_red = 0.3f, lighting_ambient_green = 0.3f, lighting_ambient_blue = 0.3f;

void reset_lights() {
  free_light_list();
  lighting_exposure = 1.0f;
  lighting_ambient_red = lighting_ambient_green = lighting_ambient_blue = 0.3f;
}

namespace {

LightRecord* new_light(float x, float y, float distance, float vx, float vy, float vz, float spread,
                       float brightness, UInt32 colour) {
  // The record is built in a block from the memory manager and released with DisposePtr, which
  // runs no destructor, so LightRecord must not come to need one.
  Ptr p = NewPtrClear(Size(sizeof(LightRecord)));
  if (!p) return nullptr;
  LightRecord* l = new (p) LightRecord;
  l->x = x, l->y = y, l->distance = distance;
  l->vx = vx, l->vy = vy, l->vz = vz;
  l->spread = spread, l->brightness = brightness, l->colour = colour & 0x00FFFFFFu;
  return l;
}


void prepare_all(const Rect& rect) {
  for (LightRecord* l = first_light(); l; l = next_light(l)) {
    place_light(l, rect);
    prepare_light(l);
  }
}

inline UInt32 lit_channel(float v) {
  // NaN and negatives give 0.
  v = v > 0.0f ? v : 0.0f;
  // Limited before the conversion, because turning an out-of-range float into an integer is
  // undefined. Adding 0.5 rounds: 99.6 becomes 100, and 255.5 is still cut to 255.
  v = v < 255.0f ? v : 255.0f;
  return UInt32(SInt32(v + 0.5f));
}

// Adds one light's share to the row's accumulators.
VX_LIGHT_KERNEL void add_light_to_row(const LightRecord& l, float x0, float y, SInt32 n, float* __restrict ar,
                      float* __restrict ag, float* __restrict ab) {
  // The terms that stay the same along a row are worked out once, which leaves just the horizontal
  // part for the loop.
  const float dy = l.sy - y;
  const float row_d2 = dy * dy + l.sz2;
  const float row_dot = dy * l.vy + l.sz_vz;
  const float sx = l.sx - x0, vx = l.vx, cs = l.cos_spread, f = l.sz * l.factor;
  const float r = l.red, g = l.green, b = l.blue;
  for (SInt32 i = 0; i < n; ++i) {
    // The light's horizontal distance to the pixel falls by one a pixel.
    const float dx = sx - float(i);
    const float d2 = dx * dx + row_d2;
    const float inv = 1.0f / std::sqrt(d2);
    // The cosine of the angle between the light's axis and the line from the pixel to the light, 1
    // on the axis itself.
    const float c = (dx * vx + row_dot) * inv;
    // Outside the cone (cos(spread) > c) the light adds nothing; at the
    // light itself it is whole.
    float over = c - cs;
    over = over > 0.0f ? over : 0.0f;
    // One inv with the height in f gives the slant of the light on the surface, the other two its
    // fall with the square of the distance. At the aimed point the result is 1: with vz 0.6, d 100
    // and a spread of 90 degrees, factor is 10000 / 0.6, f is 1000000, inv cubed 0.000001 and over
    // 1.
    float intensity = f * inv * inv * inv * over;
    // At zero distance the lines above yield NaN, which is replaced here. A select instead of a
    // branch lets the loop be vectorised.
    intensity = d2 > 0.0f ? intensity : 1.0f;
    ar[i] += intensity * r;
    ag[i] += intensity * g;
    ab[i] += intensity * b;
  }
}

}  // namespace

LightRecord* add_light(float x, float y, float distance, float vx, float vy, float vz, float spread,
                       float brightness, UInt32 colour) {
  const float len = std::sqrt(vx * vx + vy * vy + vz * vz);
  // prepare_light and the cone test need a unit vector. A zero vector is left as it is, and with
  // vz at 0 it lights nothing.
  if (len > 0) vx /= len, vy /= len, vz /= len;
  LightRecord* l = new_light(x, y, distance, vx, vy, vz, spread, brightness, colour);
  if (!l) return nullptr;
  if (!light_list.next) list_init(&light_list);
  // Goes in front of the others, whereas append_light adds at the end and so keeps the order of
  // its calls.
  list_insert_after(&light_list, &l->links);
  return l;
}

LightRecord* append_light(float x, float y, float distance, float vx, float vy, float vz, float spread,
                          float brightness, UInt32 colour) {
  // The direction is stored as given, so the caller has to pass a unit vector.
  LightRecord* l = new_light(x, y, distance, vx, vy, vz, spread, brightness, colour);
  if (!l) return nullptr;
  if (!light_list.next) list_init(&light_list);
  list_insert_after(light_list.prev, &l->links);
  return l;
}

void free_light_list() {
  if (!light_list.next) list_init(&light_list);
  while (!list_is_empty(&light_list)) {
    ListHead* n = light_list.next;
    list_unlink(n);
    // The link's address is used as the block's address, so links has to remain the first member
    // of LightRecord.
    DisposePtr(reinterpret_cast<Ptr>(n));
  }
}

SInt16 light_count() { return light_list.next ? list_count(&light_list) : 0; }

void place_light(LightRecord* l, const Rect& rect) {
  // Placement is relative so that one set of lights suits both the preview and the full picture.
  // In a rectangle from 100 to 500, x = 0.25 gives px = 200 and distance 2 gives d = 800; the
  // distance is measured in widths for both axes.
  const float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);
  l->px = float(rect.left) + l->x * w;
  l->py = float(rect.top) + l->y * h;
  l->d = l->distance * w;
}

void prepare_light(LightRecord* l) {
  // The light stands d pixels from the aimed point along its direction. px, py and d come from
  // place_light, which must run first.
  l->sx = l->px + l->vx * l->d;
  l->sy = l->py + l->vy * l->d;
  l->sz = l->vz * l->d;
  l->cos_spread = std::cos(l->spread);
  l->sz2 = l->sz * l->sz;
  l->sz_vz = l->sz * l->vz;
  // A light at or below the picture, or without a cone, lights nothing
  // (its normalising factor would divide by zero).
  const float open = 1.0f - l->cos_spread;
  l->lit = l->vz > 0 && open >= 1e-6f && std::isfinite(l->d) && std::isfinite(l->sx) && std::isfinite(l->sy);
  // Chosen so that the aimed point receives exactly the light's colour times its brightness,
  // whatever the distance, elevation and spread.
  l->factor = l->lit ? l->d * l->d / l->vz / open : 0.0f;
  // White at brightness 2 gives 2.0 in each channel, which doubles a pixel at the aimed point
  // before ambient light is added.
  l->red = float((l->colour >> 16) & 0xFF) * l->brightness / 255.0f;
  l->green = float((l->colour >> 8) & 0xFF) * l->brightness / 255.0f;
  l->blue = float(l->colour & 0xFF) * l->brightness / 255.0f;
}

namespace {

VX_LIGHT_KERNEL void expose_row(UInt32* __restrict px, SInt32 n, const float* __restrict ar,
                                const float* __restrict ag, const float* __restrict ab, float e) {
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 c = px[i];
    // A channel of 200 under a sum of 1.3 at exposure 1 comes to 260 and is cut to 255.
    const UInt32 r = lit_channel(float((c >> 16) & 0xFF) * ar[i] * e);
    const UInt32 g = lit_channel(float((c >> 8) & 0xFF) * ag[i] * e);
    const UInt32 b = lit_channel(float(c & 0xFF) * ab[i] * e);
    // The top byte of the pixel is carried over unchanged.
    px[i] = (c & 0xFF000000u) | (r << 16) | (g << 8) | b;
  }
}

void light_row_with(UInt32* px, SInt32 n, float x0, float y, float* sums) {
  // sums holds 3 * n floats as three separate runs, which the kernels' __restrict pointers rely
  // on.
  float* ar = sums;
  float* ag = sums + n;
  float* ab = sums + 2 * n;
  std::fill(ar, ar + n, lighting_ambient_red);
  std::fill(ag, ag + n, lighting_ambient_green);
  std::fill(ab, ab + n, lighting_ambient_blue);
  for (LightRecord* l = first_light(); l; l = next_light(l))
    if (l->lit) add_light_to_row(*l, x0, y, n, ar, ag, ab);
  expose_row(px, n, ar, ag, ab, lighting_exposure);
}

}  // namespace

Boolean alloc_light_rows(LightRows* r, SInt32 width, Boolean limit) {
  *r = LightRows{};
  r->width = width > 0 ? width : 1;
  r->row = reinterpret_cast<UInt32*>(NewPtr(Size(r->width) * 4));
  r->copy = limit ? reinterpret_cast<UInt32*>(NewPtr(Size(r->width) * 4)) : nullptr;
  // Three floats of 4 bytes for each pixel.
  r->sums = reinterpret_cast<float*>(NewPtr(Size(r->width) * 12));
  if (r->row && r->sums && (!limit || r->copy)) return true;
  // All or nothing: whatever was obtained is given back, and the null members are skipped.
  free_light_rows(r);
  return false;
}

void free_light_rows(LightRows* r) {
  for (void* p : {static_cast<void*>(r->row), static_cast<void*>(r->copy), static_cast<void*>(r->sums)})
    if (p) DisposePtr(reinterpret_cast<Ptr>(p));
  *r = LightRows{};
}

void apply_lights(PictureRecord* p, const Rect& rect, Boolean limit, LightRows* given) {
  const SInt32 n = rect.right - rect.left;
  if (!p || n <= 0 || rect.bottom <= rect.top) return;
  LightRows own;
  LightRows& rows = given ? *given : own;
  if (!given && !alloc_light_rows(&own, n, limit)) return;
  // Buffers passed in may be too narrow or lack the copy that limit needs; nothing is drawn then.
  if (rows.width < n || (limit && !rows.copy)) {
    if (!given) free_light_rows(&own);
    return;
  }
  prepare_all(rect);
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, res::message::lighting_progress);
  begin_progress(title);
  // Cleared so that an earlier cancel does not stop this run.
  cancel_requested = false;
  const SInt32 height = rect.bottom - rect.top;
  for (SInt32 y = rect.top; y < rect.bottom; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, rect.left, n, rows.row);
    UInt32* work = rows.row;
    // With limit set, rows.row keeps the original pixels while the copy is lit; the mask then
    // decides how the two combine in rows.row.
    if (limit) {
      move_longs(rows.copy, rows.row, n);
      work = rows.copy;
    }
    light_row_with(work, n, float(rect.left), float(y), rows.sums);
    if (limit) composite_row_by_mask(rows.row, rows.copy, n, false);
    tile_grid_write_row(&p->pixel_grid, y, rect.left, n, rows.row);
    // Progress is a 16.16 fraction, 0x8000 at half the height. The shift is done in 64 bits, as
    // 32768 rows would already overflow 32.
    update_progress(SInt32((SInt64(y - rect.top) << 16) / height));
    // Rows already written stay lit after a cancel, and the buffers are still freed below.
    if (user_cancelled()) break;
  }
  end_progress();
  if (!given) free_light_rows(&own);
}

void light_preview_rows(const UInt32* src, UInt32* dst, SInt32 rows_n, SInt32 columns, Boolean limit) {
  if (rows_n <= 0 || columns <= 0) return;
  // The preview is its own rectangle starting at 0, 0, which is why the rows below are lit with x0
  // = 0.
  prepare_all(Rect{0, 0, SInt16(rows_n), SInt16(columns)});
  LightRows rows;
  if (!alloc_light_rows(&rows, columns, limit)) return;
  for (SInt32 y = 0; y < rows_n; ++y) {
    const UInt32* in = src + size_t(y) * size_t(columns);
    UInt32* out = dst + size_t(y) * size_t(columns);
    if (limit) {
      move_longs(rows.row, in, columns);
      move_longs(rows.copy, in, columns);
      light_row_with(rows.copy, columns, 0.0f, float(y), rows.sums);
      composite_row_by_mask(rows.row, rows.copy, columns, false);
      move_longs(out, rows.row, columns);
    } else {
      // src and dst may be the same buffer; the copy is then skipped and the row lit in place.
      if (out != in) move_longs(out, in, columns);
      light_row_with(out, columns, 0.0f, float(y), rows.sums);
    }
  }
  free_light_rows(&rows);
}

void light_preview_pixmap(PixMapHandle src, PixMapHandle dst, Boolean limit) {
  if (!src || !dst || !(*src)->baseAddr || !(*dst)->baseAddr) return;
  const Rect& b = (*src)->bounds;
  const SInt32 rows = b.bottom - b.top, columns = b.right - b.left;
  // Both are packed 32-bit pixmaps of one size.
  if (vx_row_byte_count((*src)->rowBytes) != columns * 4 || vx_row_byte_count((*dst)->rowBytes) != columns * 4)
    return;
  // Rows are reached as y * columns with no stride of their own, which is why padded pixmaps are
  // turned away above.
  light_preview_rows(reinterpret_cast<const UInt32*>((*src)->baseAddr), reinterpret_cast<UInt32*>((*dst)->baseAddr),
                     rows, columns, limit);
}
