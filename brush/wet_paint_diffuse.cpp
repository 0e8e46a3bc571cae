#include <algorithm>

#include "brush/dab_state.h"
#include "brush/paper_grain.h"
#include "brush/wet_paint.h"
#include "color/model/colour_maths.h"
#include "color/model/density_tables.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"

namespace {

struct Offset {
  int dx, dy;
};
// Axis candidates first, then the diagonals, each list in the order ties are settled.
constexpr Offset kAxis[4] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
constexpr Offset kDiagonal[4] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
// The two knight-move cells beside each diagonal; `tie` is taken on equal grain.
struct Knight {
  Offset a, b, tie;
};
constexpr Knight kKnight[4] = {
    {{-1, -2}, {-2, -1}, {-1, -2}},
    {{1, -2}, {2, -1}, {2, -1}},
    {{2, 1}, {1, 2}, {1, 2}},
    {{-1, 2}, {-2, 1}, {-2, 1}},
};

inline int ch(UInt32 v, int k) { return int((v >> (16 - 8 * k)) & 0xFF); }

// Five rows around the centre row: the layer as the step began (empty cells
// as all ones), the step's output, and the mask weights when masked.
struct Window {
  UInt32* snap[5] = {};
  UInt32* out[5] = {};
  UInt32* pixels[5] = {};
  bool changed[5] = {};
  void shift() {
    UInt32* s = snap[0];
    UInt32* o = out[0];
    UInt32* p = pixels[0];
    for (int i = 0; i < 4; ++i) {
      snap[i] = snap[i + 1], out[i] = out[i + 1], pixels[i] = pixels[i + 1];
      changed[i] = changed[i + 1];
    }
    snap[4] = s, out[4] = o, pixels[4] = p;
    changed[4] = false;
  }
};

struct Diffusion {
  PictureRecord* picture;
  bool masked;
  bool outside;  // masked: paint moves where the mask is not
  SInt32 x0, count, y0, y1;
  Window w;
  const UInt8* grain_rows[5] = {};
  bool flat_grain;

  bool allocate(SInt32 width) {
    int rows = masked ? 15 : 10;
    UInt32** slots[15];
    int n = 0;
    for (int i = 0; i < 5; ++i) slots[n++] = &w.snap[i];
    for (int i = 0; i < 5; ++i) slots[n++] = &w.out[i];
    if (masked)
      for (int i = 0; i < 5; ++i) slots[n++] = &w.pixels[i];
    for (int i = 0; i < rows; ++i) {
      *slots[i] = reinterpret_cast<UInt32*>(NewPtr(Size(width) * 4));
      if (!*slots[i]) {
        release();
        return false;
      }
    }
    return true;
  }
  void release() {
    for (int i = 0; i < 5; ++i) {
      for (UInt32** p : {&w.snap[i], &w.out[i], &w.pixels[i]}) {
        if (*p) DisposePtr(reinterpret_cast<Ptr>(*p));
        *p = nullptr;
      }
    }
  }

  // Reads picture row `row` into window slot `slot`.
  void load(int slot, SInt32 row) {
    tile_grid_read_row(&picture->wet_grid, row, x0, count, w.snap[slot]);
    std::copy_n(w.snap[slot], count, w.out[slot]);
    mark_empty_wet_pixels(w.snap[slot], count);
    if (masked) tile_grid_read_row(&picture->pixel_grid, row, x0, count, w.pixels[slot]);
    w.changed[slot] = false;
  }

  // Writes an output row back when the step changed it, saving its tiles
  // for undo first when the level covers the wet layer.
  void store(int slot, SInt32 row) {
    if (!w.changed[slot]) return;
    SInt32 tr = row / kTileSide;
    for (SInt32 tc = x0 / kTileSide; tc <= (x0 + count - 1) / kTileSide; ++tc)
      touch_wet_tile_for_undo(picture, tc, tr);
    wet_layer_write_row(&picture->wet_grid, row, x0, count, w.out[slot]);
    w.changed[slot] = false;
  }

  int weight(int slot, SInt32 i) const {
    int m = int(w.pixels[slot][i] >> 24);
    return outside ? 255 - m : m;
  }

  void grain_for_row(SInt32 y) {
    if (flat_grain) return;
    for (int k = 0; k < 5; ++k) {
      SInt32 r = (y - 2 + k + dab_grain_v) % grain_height;
      if (r < 0) r += grain_height;
      grain_rows[k] = grain_row_table[r];
    }
  }

  void step() {
    for (int k = 1; k <= 4; ++k) load(k, y0 - 3 + k);
    for (SInt32 y = y0; y < y1; ++y) {
      w.shift();
      load(4, y + 2);
      if (masked) flat_grain ? row<true, true>(y) : row<true, false>(y);
      else flat_grain ? row<false, true>(y) : row<false, false>(y);
      store(0, y - 2);
    }
    // The rows still in the window hold paint moved in this step too.
    if (y1 > y0)
      for (int k = 1; k <= 4; ++k) store(k, y1 - 3 + k);
  }

  template <bool kMasked, bool kFlat>
  void row(SInt32 y) {
    const SInt16* D = density_log_table;
    const UInt8* E = density_exp_table;
    grain_for_row(y);
    SInt32 gcol = 0;
    if (!kFlat) {
      gcol = (x0 + dab_grain_h) % grain_width;
      if (gcol < 0) gcol += grain_width;
    }
    // gcol is the grain column of buffer cell i - 2.
    for (SInt32 i = 2; i <= count - 3; ++i, gcol = kFlat ? 0 : (gcol + 1 == grain_width ? 0 : gcol + 1)) {
      const UInt32 s0 = w.snap[2][i];
      if (s0 == kWetEmpty || (s0 & kWetFixedMark)) continue;
      int wc = 255;
      if (kMasked && (wc = weight(2, i)) == 0) continue;
      auto grain = [&](int dx, int dy) -> int { return kFlat ? 0 : grain_rows[dy + 2][gcol + dx + 2]; };
      const int r0 = ch(s0, 0), g0 = ch(s0, 1), b0 = ch(s0, 2);
      const int gc = grain(0, 0);
      auto score = [&](const Offset& o) {
        UInt32 c = w.snap[2 + o.dy][i + o.dx];
        int z = std::max({ch(c, 0) - r0, ch(c, 1) - g0, ch(c, 2) - b0});
        if (z > 4) z += (grain(o.dx, o.dy) - gc) / 2;
        return z;
      };
      int best_axis = 2, axis = -1, best_diag = 2, diag = -1;
      for (int k = 0; k < 4; ++k)
        if (int z = score(kAxis[k]); z > best_axis) best_axis = z, axis = k;
      for (int k = 0; k < 4; ++k)
        if (int z = score(kDiagonal[k]); z > best_diag) best_diag = z, diag = k;
      Offset t;
      if (diag >= 0 && 4 * best_diag > 5 * best_axis) {
        const Knight& kn = kKnight[diag];
        int ga = grain(kn.a.dx, kn.a.dy), gb = grain(kn.b.dx, kn.b.dy);
        t = ga > gb ? kn.a : gb > ga ? kn.b : kn.tie;
      } else if (axis >= 0) {
        t = kAxis[axis];
      } else {
        continue;
      }
      const UInt32 st = w.snap[2 + t.dy][i + t.dx];
      UInt32& ot = w.out[2 + t.dy][i + t.dx];
      UInt32& oc = w.out[2][i];
      const UInt32 a = ot ? ot : kWetEmpty, b = oc ? oc : kWetEmpty;
      UInt32 nt = kWetDiffused, nc = kWetDiffused;
      for (int k = 0; k < 3; ++k) {
        int d = D[ch(s0, k)] - D[ch(st, k)];
        int e = d > 0 ? d * 6 / 16 : 0;
        nt |= UInt32(E[clamp_density_index(D[ch(a, k)] + e)]) << (16 - 8 * k);
        nc |= UInt32(E[clamp_density_index(D[ch(b, k)] - e)]) << (16 - 8 * k);
      }
      if (kMasked) {
        if (wc < 255) nc = (blend_pixels(b, nc, UInt16(wc * 257)) & 0x00FFFFFF) | kWetDiffused;
        int wt = weight(2 + t.dy, i + t.dx);
        if (wt == 0) nt = ot;
        else if (wt < 255) nt = (blend_pixels(a, nt, UInt16(wt * 257)) & 0x00FFFFFF) | kWetDiffused;
      }
      oc = nc;
      ot = nt;
      w.changed[2] = true;
      w.changed[2 + t.dy] = true;
    }
  }
};

bool rect_empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// The work rectangle: `rect` grown by two cells a step, inside the picture.
Rect work_rect(const PictureRecord* p, const Rect& r, SInt32 steps) {
  SInt32 g = 2 * std::max<SInt32>(steps, 0);
  Rect w;
  w.top = SInt16(std::max<SInt32>(SInt32(r.top) - g, 0));
  w.left = SInt16(std::max<SInt32>(SInt32(r.left) - g, 0));
  w.bottom = SInt16(std::min<SInt32>(SInt32(r.bottom) + g, p->height));
  w.right = SInt16(std::min<SInt32>(SInt32(r.right) + g, p->width));
  return w;
}

// False when the row buffers could not be had (the message is shown, nothing changed).
bool run(PictureRecord* p, const Rect& W, SInt32 steps, bool masked) {
  ensure_density_tables();
  Diffusion d{};
  d.picture = p;
  d.masked = masked;
  d.outside = p->mask_limit_outside;
  d.flat_grain = !grain_row_table || !grain_data || grain_width <= 0 || grain_height <= 0;
  if (!d.allocate(p->width)) {
    show_message(res::message::out_of_memory);
    return false;
  }
  d.y0 = std::max<SInt32>(W.top, 2);
  d.y1 = std::min<SInt32>(W.bottom, p->height - 2);
  d.x0 = std::max<SInt32>(SInt32(W.left) - 2, 0);
  d.count = std::min<SInt32>(SInt32(W.right) + 2 - d.x0, p->width - d.x0);
  if (d.count >= 5)
    for (SInt32 s = 0; s < steps; ++s) d.step();
  d.release();
  return true;
}

bool can_diffuse(const PictureRecord* p) {
  return p && p->wet_layer_on && p->wet_layer_painted && p->wet_grid.entries && p->width > 0 && p->height > 0;
}

}  // namespace

void diffuse_wet_layer(PictureRecord* p, Rect* rect, SInt16 steps) {
  if (!rect || !can_diffuse(p)) return;
  show_watch_cursor();
  Rect W = work_rect(p, *rect, steps);
  if (rect_empty(W)) return;
  if (rect_empty(p->wet_rect)) p->wet_rect = W;
  else {
    p->wet_rect.top = std::min(p->wet_rect.top, W.top);
    p->wet_rect.left = std::min(p->wet_rect.left, W.left);
    p->wet_rect.bottom = std::max(p->wet_rect.bottom, W.bottom);
    p->wet_rect.right = std::max(p->wet_rect.right, W.right);
  }
  if (p->mask_limit_on) {
    diffuse_wet_layer_masked(p, &W, steps);
    *rect = W;
    return;
  }
  if (run(p, W, std::max<SInt16>(steps, 0), false)) *rect = W;
}

void diffuse_wet_layer_masked(PictureRecord* p, Rect* rect, SInt16 steps) {
  if (!rect || !can_diffuse(p) || !p->pixel_grid.entries || rect_empty(*rect)) return;
  run(p, *rect, std::max<SInt16>(steps, 0), true);
}
