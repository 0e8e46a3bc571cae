#include "selection/seed_fill.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/dialogs/dialogs.h"
#include "platform/memory/memory.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/quickdraw.h"
#include "resources/resource_ids.h"
#include "selection/colour_range_tables.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/memory_lending.h"

SeedFillState seed_fill;

namespace {

constexpr SInt32 kStackBlock = 10000;  // entries per block of the span stack
constexpr SInt32 kHeapReserve = 288000;
constexpr SInt32 kLendSlack = 64000;

// Grows the stack by one block, lending tiles when the heap is short.
bool grow_stack() {
  SeedFillState& s = seed_fill;
  const Size bytes = Size(s.stack_capacity + kStackBlock) * Size(sizeof(SpanStackEntry));
  Ptr p = NewPtr(bytes);
  if (!p) {
    lend_memory(SInt32(kStackBlock * sizeof(SpanStackEntry)));
    p = NewPtr(bytes);
  }
  if (!p) return false;
  if (s.stack) {
    std::memcpy(p, s.stack, size_t(s.stack_count) * sizeof(SpanStackEntry));
    DisposePtr(reinterpret_cast<Ptr>(s.stack));
  }
  s.stack = reinterpret_cast<SpanStackEntry*>(p);
  s.stack_capacity += kStackBlock;
  return true;
}

inline void push(SInt32 l, SInt32 r, SInt32 pl, SInt32 pr, SInt32 row, SInt32 step) {
  SeedFillState& s = seed_fill;
  if (row < s.search.top || row >= s.search.bottom) return;  // would be skipped when popped
  if (s.stack_count == s.stack_capacity && !grow_stack()) {
    s.overflow = true;
    return;
  }
  s.stack[s.stack_count++] = SpanStackEntry{SInt16(l), SInt16(r), SInt16(pl), SInt16(pr), SInt16(row), SInt16(step)};
}

// The long-fill note: dialog 43 once the fill has run two seconds.
class LongFillNote {
 public:
  LongFillNote() : start_(TickCount()) {}
  ~LongFillNote() {
    if (dialog_) DisposeDialog(dialog_);
  }
  void check() {
    if (dialog_ || shown_ || TickCount() - start_ <= 120) return;
    shown_ = true;
    dialog_ = new_dialog_placed(res::dialog::filling_region, nullptr, reinterpret_cast<WindowPtr>(-1), 25);
    if (!dialog_) return;
    ShowWindow(dialog_);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog_);
    DrawDialog(dialog_);
    SetPort(saved);
  }

 private:
  UInt32 start_;
  DialogPtr dialog_ = nullptr;
  bool shown_ = false;
};

}  // namespace

void prepare_region_search() {
  PictureRecord* p = current_picture;
  seed_fill.search = p ? Rect{0, 0, p->height, p->width} : Rect{0, 0, 0, 0};
  seed_fill.test = kTestColourRanges;
}

Boolean alloc_fill_mask(PictureRecord* target) {
  free_fill_mask();
  if (!target) return false;
  SeedFillState& s = seed_fill;
  const SInt32 row_bytes = (SInt32(target->width) + 7) / 8;
  const SInt32 size = row_bytes * target->height;
  const SInt32 need = size + kHeapReserve;
  const SInt32 free_bytes = FreeMem();
  if (free_bytes < need) {
    const SInt32 shortfall = need - free_bytes;
    if (lend_memory(shortfall) < shortfall - kLendSlack) return false;
  }
  Ptr bits = NewPtrClear(size > 0 ? size : 1);
  if (!bits) return false;
  s.mask = RegionMask{reinterpret_cast<UInt8*>(bits), row_bytes, target->width, target->height, Rect{0, 0, 0, 0}};
  s.target = target;
  s.stack_count = 0;
  s.stack_capacity = 0;
  if (!grow_stack()) {
    free_fill_mask();
    return false;
  }
  return true;
}

void free_fill_mask() {
  SeedFillState& s = seed_fill;
  if (s.mask.bits) DisposePtr(reinterpret_cast<Ptr>(s.mask.bits));
  if (s.stack) DisposePtr(reinterpret_cast<Ptr>(s.stack));
  s.mask = RegionMask{};
  s.stack = nullptr;
  s.stack_count = s.stack_capacity = 0;
}

namespace {

// The fill proper, with the test fixed at compile time: runs are scanned
// straight through the tile cells, one tile row segment at a time.
template <class T>
void seed_fill_with(SInt32 x0, SInt32 y0, const T& test) {
  SeedFillState& s = seed_fill;
  const Rect sb = s.search;
  TileGrid* grid = &s.target->pixel_grid;
  UInt8* const bits = s.mask.bits;
  const SInt32 row_bytes = s.mask.row_bytes;
  SInt32 top = y0, bottom = y0, left = x0, right = x0;
  // A tile row segment: cells of row y from column `base` to `end`.
  const UInt32* cells = nullptr;
  SInt32 base = 0, end = 0, cached_row = -1;
  auto segment = [&](SInt32 x, SInt32 y) {
    const SInt32 tc = x / kTileSide, tr = y / kTileSide;
    const UInt32* t = tile_cells_for_read(grid, tc, tr);
    cells = t ? t + (y - tr * kTileSide) * kTileSide : nullptr;
    base = tc * kTileSide;
    end = base + kTileSide;
    cached_row = y;
  };
  auto joins = [&](SInt32 x, SInt32 y) {
    if ((bits[y * row_bytes + (x >> 3)] >> (x & 7)) & 1) return false;
    if (y != cached_row || x < base || x >= end) segment(x, y);
    return cells && test(cells[x - base]);
  };
  // The first column at or after x (up to limit) that does not join.
  auto run_end = [&](SInt32 x, SInt32 y, SInt32 limit) {
    const UInt8* row = bits + y * row_bytes;
    while (x < limit) {
      if (y != cached_row || x < base || x >= end) segment(x, y);
      if (!cells) return x;
      const SInt32 stop = end < limit ? end : limit;
      const UInt32* c = cells - base;
      for (; x < stop; ++x)
        if (((row[x >> 3] >> (x & 7)) & 1) || !test(c[x])) return x;
    }
    return x;
  };
  // The first column at or after x (up to limit) that joins.
  auto gap_end = [&](SInt32 x, SInt32 y, SInt32 limit) {
    const UInt8* row = bits + y * row_bytes;
    while (x < limit) {
      if (y != cached_row || x < base || x >= end) segment(x, y);
      const SInt32 stop = end < limit ? end : limit;
      if (!cells) {
        x = stop;
        continue;
      }
      const UInt32* c = cells - base;
      for (; x < stop; ++x)
        if (!((row[x >> 3] >> (x & 7)) & 1) && test(c[x])) return x;
    }
    return x;
  };
  // The leftmost column of the run that joins through x (x joins).
  auto run_start = [&](SInt32 x, SInt32 y) {
    const UInt8* row = bits + y * row_bytes;
    while (x > sb.left) {
      const SInt32 n = x - 1;
      if (y != cached_row || n < base || n >= end) segment(n, y);
      if (!cells) return x;
      const SInt32 stop = base > sb.left ? base : sb.left;
      const UInt32* c = cells - base;
      for (; x > stop; --x)
        if (((row[(x - 1) >> 3] >> ((x - 1) & 7)) & 1) || !test(c[x - 1])) return x;
    }
    return x;
  };
  auto mark_run = [&](SInt32 l, SInt32 r, SInt32 y) {
    UInt8* row = bits + y * row_bytes;
    SInt32 x = l;
    for (; x <= r && (x & 7); ++x) row[x >> 3] |= UInt8(1u << (x & 7));
    for (; x + 7 <= r; x += 8) row[x >> 3] = 0xFF;
    for (; x <= r; ++x) row[x >> 3] |= UInt8(1u << (x & 7));
    if (l < left) left = l;
    if (r > right) right = r;
    if (y < top) top = y;
    if (y > bottom) bottom = y;
  };

  const SInt32 l0 = run_start(x0, y0), r0 = run_end(x0 + 1, y0, sb.right) - 1;
  mark_run(l0, r0, y0);
  push(l0, r0, l0, r0, y0 + 1, 1);
  push(l0, r0, l0, r0, y0 - 1, -1);

  LongFillNote note;
  UInt32 pops = 0;
  while (s.stack_count > 0) {
    if ((++pops & 4095) == 0) {
      note.check();
      if (user_cancelled()) {
        s.cancelled = true;
        break;
      }
    }
    const SpanStackEntry e = s.stack[--s.stack_count];
    const SInt32 y = e.row;
    // A child run of this row, pushed against the parent run.
    auto child = [&](SInt32 l, SInt32 r) {
      mark_run(l, r, y);
      push(l, r, l - 1, r + 1, y + e.step, e.step);
      if (r > e.parent_right) push(e.parent_right + 1, r, l - 1, r + 1, y - e.step, -e.step);
      if (l < e.parent_left) push(l, e.parent_left - 1, l - 1, r + 1, y - e.step, -e.step);
    };
    SInt32 x = e.left < sb.left ? sb.left : e.left;
    if (x >= sb.right) continue;
    if (joins(x, y)) {
      const SInt32 l = run_start(x, y), r = run_end(x + 1, y, sb.right);
      child(l, r - 1);
      x = r;
    }
    // x does not join; the scan ends at the first gap at or past the run's right end.
    while (x < sb.right && x < e.right) {
      const SInt32 limit = (e.right < sb.right ? e.right : sb.right - 1) + 1;
      x = gap_end(x + 1, y, limit);
      if (x >= limit) break;
      const SInt32 r = run_end(x + 1, y, sb.right);
      child(x, r - 1);
      x = r;
    }
  }
  s.stack_count = 0;
  s.mask.bounds = Rect{SInt16(top), SInt16(left), SInt16(bottom + 1), SInt16(right + 1)};
}

}  // namespace

void seed_fill_from(SInt32 x0, SInt32 y0) {
  SeedFillState& s = seed_fill;
  s.overflow = false;
  s.cancelled = false;
  cancel_requested = false;
  if (!s.mask.bits || !s.target) return;
  const Rect& sb = s.search;
  if (x0 < sb.left || x0 >= sb.right || y0 < sb.top || y0 >= sb.bottom) return;
  UInt32 seed;
  if (!tile_grid_read_row(&s.target->pixel_grid, y0, x0, 1, &seed)) return;
  s.seed_colour = seed & 0x00FFFFFFu;
  switch (s.test) {
    case kTestExactColour: {
      const UInt32 c = s.seed_colour;
      seed_fill_with(x0, y0, [c](UInt32 p) { return (p & 0x00FFFFFFu) == c; });
      break;
    }
    case kTestColourRanges: {
      const ColourRangeTables* t = colour_range_tables;
      if (!t || !colour_in_range(seed, *t, hue_range_edited)) return;
      const Boolean by_table = hue_range_edited;
      seed_fill_with(x0, y0, [t, by_table](UInt32 p) { return colour_in_range(p, *t, by_table); });
      break;
    }
    case kTestMaskAbove: {
      const UInt32 th = s.threshold;
      if ((seed >> 24) <= th) return;  // a mask region starting at or below its threshold
      seed_fill_with(x0, y0, [th](UInt32 p) { return (p >> 24) > th; });
      break;
    }
  }
}

void mark_colour_range_pixels() {
  SeedFillState& s = seed_fill;
  if (!s.mask.bits || !s.target || !colour_range_tables) return;
  Rect b = s.search;
  const Rect whole{0, 0, s.target->height, s.target->width};
  s.mask.bounds = Rect{0, 0, 0, 0};
  if (!SectRect(&b, &whole, &b)) return;
  const SInt32 w = b.right - b.left;
  UInt32* row = reinterpret_cast<UInt32*>(NewPtr(Size(w) * 4));
  if (!row) return;
  const ColourRangeTables& t = *colour_range_tables;
  SInt32 top = b.bottom, left = b.right, bottom = b.top - 1, right = b.left - 1;
  for (SInt32 y = b.top; y < b.bottom; ++y) {
    if (!tile_grid_read_row(&s.target->pixel_grid, y, b.left, w, row)) continue;
    for (SInt32 i = 0; i < w; ++i) {
      if (!colour_in_range(row[i], t, hue_range_edited)) continue;
      const SInt32 x = b.left + i;
      s.mask.bits[y * s.mask.row_bytes + (x >> 3)] |= UInt8(1 << (x & 7));
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  DisposePtr(reinterpret_cast<Ptr>(row));
  if (bottom >= top) s.mask.bounds = Rect{SInt16(top), SInt16(left), SInt16(bottom + 1), SInt16(right + 1)};
}

void mask_region_to_frisket() {
  SeedFillState& s = seed_fill;
  if (!s.mask.bits || !s.target) return;
  const Rect b = s.mask.bounds;
  const SInt32 w = b.right - b.left;
  if (w <= 0) return;
  UInt32* row = reinterpret_cast<UInt32*>(NewPtr(Size(w) * 4));
  if (!row) return;
  for (SInt32 y = b.top; y < b.bottom; ++y) {
    tile_grid_read_row(&s.target->pixel_grid, y, b.left, w, row);
    for (SInt32 i = 0; i < w; ++i)
      if (s.mask.marked(b.left + i, y)) row[i] &= 0x00FFFFFFu;
    tile_grid_write_row(&s.target->pixel_grid, y, b.left, w, row);
  }
  DisposePtr(reinterpret_cast<Ptr>(row));
}
