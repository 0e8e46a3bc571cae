#include "color/color_set_mapping.h"

#include <vector>

#include "color/color_sets.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"

namespace {

// Colour to the first entry's second colour: a bit for every colour says
// whether the set has it (most pixels match nothing), then open addressing
// over a power of two at least twice the entries finds the first entry.
class FirstMatchTable {
 public:
  FirstMatchTable() {
    size_t size = 16;
    while (size < size_t(current_color_set.count) * 2) size <<= 1;
    mask_ = size - 1;
    present_.assign(size_t(1) << 18, 0);  // one bit for each of the 2^24 colours
    keys_.assign(size, kEmpty);
    values_.assign(size, 0);
    for (SInt16 i = 0; i < current_color_set.count; ++i) {
      const ColorSetEntry* e = color_set_entry(i);
      present_[e->color >> 6] |= UInt64(1) << (e->color & 63);
      size_t at = slot(e->color);
      while (keys_[at] != kEmpty && keys_[at] != e->color) at = (at + 1) & mask_;
      if (keys_[at] == kEmpty) {  // a later entry of the same colour never wins
        keys_[at] = e->color;
        values_[at] = e->second;
      }
    }
  }
  bool find(UInt32 colour, UInt32* second) const {
    // Most colours are not in the set: one bit says so.
    if (!(present_[colour >> 6] >> (colour & 63) & 1)) return false;
    for (size_t at = slot(colour);; at = (at + 1) & mask_) {
      if (keys_[at] == colour) {
        *second = values_[at];
        return true;
      }
      if (keys_[at] == kEmpty) return false;
    }
  }

 private:
  static constexpr UInt32 kEmpty = 0xFFFFFFFFu;  // no colour has its top byte set
  size_t slot(UInt32 c) const { return size_t((c * 2654435761u) >> 8) & mask_; }
  size_t mask_ = 0;
  std::vector<UInt64> present_;
  std::vector<UInt32> keys_, values_;
};

}  // namespace

void apply_color_set_mapping(PictureRecord* picture, const Rect* rect) {
  if (!picture || !rect || current_color_set.count == 0) return;
  const SInt32 n = rect->right - rect->left;
  if (n <= 0) return;
  std::vector<UInt32> row(static_cast<size_t>(n));
  const FirstMatchTable table;
  // The last colour looked up is remembered: a run of one colour searches once.
  UInt32 last = 0xFFFFFFFFu, second = 0;
  bool matched = false;
  for (SInt32 y = rect->top; y < rect->bottom; ++y) {
    tile_grid_read_row(&picture->pixel_grid, y, rect->left, n, row.data());
    bool changed = false;
    for (UInt32& p : row) {
      const UInt32 c = p & 0x00FFFFFFu;
      if (c != last) {
        last = c;
        matched = table.find(c, &second);
      }
      if (!matched) continue;
      // Only the second colour's colour bits: the mask byte stays the pixel's.
      const UInt32 q = (p & 0xFF000000u) | (second & 0x00FFFFFFu);
      changed |= q != p;
      p = q;
    }
    if (changed) tile_grid_write_row(&picture->pixel_grid, y, rect->left, n, row.data());
  }
}
