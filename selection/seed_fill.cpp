#include "selection/seed_fill.h"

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

// One tile row of the target at a time, so that runs read straight from
// the tile cells.
class TilePixels {
 public:
  explicit TilePixels(TileGrid* grid) : grid_(grid) {}
  // Null when the tile could not be had.
  const UInt32* at(SInt32 x, SInt32 y) {
    if (y != y_ || x < left_ || x >= right_) load(x, y);
    return row_ ? row_ + (x - left_) : nullptr;
  }

 private:
  void load(SInt32 x, SInt32 y) {
    const SInt32 tc = x / kTileSide, tr = y / kTileSide;
    const UInt32* cells = tile_cells_for_read(grid_, tc, tr);
    row_ = cells ? cells + (y - tr * kTileSide) * kTileSide : nullptr;
    left_ = tc * kTileSide;
    right_ = left_ + kTileSide;
    y_ = y;
  }
  TileGrid* grid_;
  const UInt32* row_ = nullptr;
  SInt32 left_ = 0, right_ = 0, y_ = -1;
};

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

// The region test for one pixel, the mark aside.
struct Test {
  RegionTest kind;
  UInt32 seed;
  UInt32 threshold;
  const ColourRangeTables* tables;
  Boolean by_hue_table;
  bool operator()(UInt32 p) const {
    switch (kind) {
      case kTestExactColour: return (p & 0x00FFFFFFu) == seed;
      case kTestColourRanges: return tables && colour_in_range(p, *tables, by_hue_table);
      case kTestMaskAbove: return (p >> 24) > threshold;
    }
    return false;
  }
};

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

void seed_fill_from(SInt32 x0, SInt32 y0) {
  SeedFillState& s = seed_fill;
  s.overflow = false;
  s.cancelled = false;
  cancel_requested = false;
  if (!s.mask.bits || !s.target) return;
  const Rect& sb = s.search;
  if (x0 < sb.left || x0 >= sb.right || y0 < sb.top || y0 >= sb.bottom) return;
  TilePixels pixels(&s.target->pixel_grid);
  const UInt32* seed = pixels.at(x0, y0);
  if (!seed) return;
  s.seed_colour = *seed & 0x00FFFFFFu;
  const Test test{s.test, s.seed_colour, s.threshold, colour_range_tables, hue_range_edited};
  UInt8* const bits = s.mask.bits;
  const SInt32 row_bytes = s.mask.row_bytes;
  SInt32 top = y0, bottom = y0, left = x0, right = x0;

  // The run [l, r] of row y is marked and widens the bounds.
  auto mark_run = [&](SInt32 l, SInt32 r, SInt32 y) {
    UInt8* row = bits + y * row_bytes;
    for (SInt32 x = l; x <= r; ++x) row[x >> 3] |= UInt8(1u << (x & 7));
    if (l < left) left = l;
    if (r > right) right = r;
    if (y < top) top = y;
    if (y > bottom) bottom = y;
  };
  // Whether (x, y) joins: unmarked and passing the test (x inside the bounds).
  auto joins = [&](SInt32 x, SInt32 y) {
    if ((bits[y * row_bytes + (x >> 3)] >> (x & 7)) & 1) return false;
    const UInt32* p = pixels.at(x, y);
    return p && test(*p);
  };
  if (!test(*seed)) return;  // a mask region starting at or below its threshold

  SInt32 r0 = x0;
  while (r0 + 1 < sb.right && joins(r0 + 1, y0)) ++r0;
  SInt32 l0 = x0;
  while (l0 - 1 >= sb.left && joins(l0 - 1, y0)) --l0;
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
    // Children of this row against the parent run [pl, pr].
    auto child = [&](SInt32 l, SInt32 r) {
      push(l, r, l - 1, r + 1, y + e.step, e.step);
      if (r > e.parent_right) push(e.parent_right + 1, r, l - 1, r + 1, y - e.step, -e.step);
      if (l < e.parent_left) push(l, e.parent_left - 1, l - 1, r + 1, y - e.step, -e.step);
    };
    SInt32 x = e.left < sb.left ? sb.left : e.left;
    SInt32 run = -1;
    if (x < sb.right && joins(x, y)) {
      run = x;
      while (run - 1 >= sb.left && joins(run - 1, y)) --run;
      ++x;
    }
    for (; x < sb.right; ++x) {
      if (joins(x, y)) {
        if (run < 0) run = x;
        continue;
      }
      if (run >= 0) {
        mark_run(run, x - 1, y);
        child(run, x - 1);
        run = -1;
      }
      if (x >= e.right) break;
    }
    if (run >= 0) {
      mark_run(run, x - 1, y);
      child(run, x - 1);
    }
  }
  s.stack_count = 0;
  s.mask.bounds = Rect{SInt16(top), SInt16(left), SInt16(bottom + 1), SInt16(right + 1)};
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
