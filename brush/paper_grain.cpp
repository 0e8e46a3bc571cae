#include "brush/paper_grain.h"

#include <algorithm>
#include <cstring>

#include "brush/paper_record.h"
#include "brush/paper_rescale.h"
#include "brush/res_file_scope.h"
#include "picture/tile_lending.h"
#include "picture/tile_pool.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

uint8_t* grain_data = nullptr;
uint8_t** grain_row_table = nullptr;
SInt32 grain_row_capacity = 0;
SInt16 grain_width = 0;
SInt16 grain_height = 0;
SInt32 grain_row_length = 0;
SInt16 grain_origin_v = 0;
SInt16 grain_origin_h = 0;

UInt8 paper_inverted = 0;
Fixed paper_scale = 0x10000;
Str63 current_paper_name = {0};
Str63 paper_library_name = {0};
SInt16 paper_library_file = -1;
SInt16 paper_library_volume = 0;
Boolean paper_library_is_color = false;

namespace {

constexpr SInt32 kLoadReserve = 131072;

SInt32 wrap(SInt32 v, SInt32 size) {
  SInt32 r = v % size;
  return r < 0 ? r + size : r;
}

}  // namespace

void load_paper(ConstStringPtr name) {
  ResFileScope scope;
  UseResFile(paper_library_file);
  const bool colour = paper_library_is_color;
  SetResLoad(false);
  Handle rec = Get1NamedResource(colour ? kColourPaperType : kGreyPaperType, name);
  SetResLoad(true);
  if (!rec) {
    show_message(res::message::file_not_found);
    return;
  }
  // Keep 128 KB free beyond the record, borrowing from the tile pool.
  int64_t room = int64_t(FreeMem()) - kLoadReserve - (*rec ? 0 : SizeResource(rec));
  if (room < 0) {
    (void)lendable_tile_memory();
    release_tile_memory(SInt32(std::min<int64_t>(-room, INT32_MAX)));
  }
  LoadResource(rec);
  if (!*rec) {
    show_message(res::message::file_not_found);
    return;
  }
  DetachResource(rec);

  PaperHeader head;
  if (!read_paper_header(reinterpret_cast<uint8_t*>(*rec), GetHandleSize(rec), colour, &head)) {
    DisposeHandle(rec);
    show_message(res::message::file_not_found);
    return;
  }
  if (!colour && paper_scale != 0x10000) {
    if (Handle scaled = rescale_texture(rec, paper_scale)) {
      DisposeHandle(rec);
      rec = scaled;
      read_paper_header(reinterpret_cast<uint8_t*>(*rec), GetHandleSize(rec), false, &head);
    }
  }
  if (head.width == 0 || head.height == 0) {
    DisposeHandle(rec);
    show_message(res::message::picture_empty);
    return;
  }

  // The new grain and, when needed, a larger row table; the previous paper
  // stays loaded until both exist.
  const SInt32 row_length = std::max<SInt32>(300, head.width + 100);
  uint8_t* block = reinterpret_cast<uint8_t*>(NewPtr(row_length * head.height));
  uint8_t** table = grain_row_table;
  SInt32 capacity = grain_row_capacity;
  if (block && head.height > capacity) {
    capacity = capacity == 0 ? 1024 : capacity;
    while (capacity < head.height) capacity = capacity * 2 >= head.height ? capacity * 2 : head.height * 4 / 3;
    table = reinterpret_cast<uint8_t**>(NewPtr(SInt32(capacity * sizeof(uint8_t*))));
  }
  if (!block || !table) {
    if (block) DisposePtr(reinterpret_cast<Ptr>(block));
    DisposeHandle(rec);
    show_message(res::message::out_of_memory);
    return;
  }

  const uint8_t* cells = reinterpret_cast<uint8_t*>(*rec) + head.grain_offset;
  for (SInt32 r = 0; r < head.height; ++r) {
    uint8_t* row = block + size_t(r) * row_length;
    if (colour) {
      const uint8_t* src = cells + size_t(r) * head.width * 4;
      for (SInt32 j = 0; j < head.width; ++j) {
        const uint8_t* px = src + 4 * j;  // 0x00RRGGBB as stored
        row[j] = uint8_t((px[1] + px[2] + px[3] + 1) / 3);
      }
    } else {
      std::memcpy(row, cells + size_t(r) * head.width, size_t(head.width));
    }
    for (SInt32 j = head.width; j < row_length; ++j) row[j] = row[j % head.width];
  }
  for (SInt32 r = 0; r < head.height; ++r) table[r] = block + size_t(r) * row_length;

  if (table != grain_row_table && grain_row_table) DisposePtr(reinterpret_cast<Ptr>(grain_row_table));
  if (grain_data) DisposePtr(reinterpret_cast<Ptr>(grain_data));
  grain_data = block;
  grain_row_table = table;
  grain_row_capacity = capacity;
  grain_width = head.width;
  grain_height = head.height;
  grain_row_length = row_length;
  grain_origin_v = grain_origin_h = 0;
  const SInt32 cells_count = SInt32(head.width) * head.height;
  DisposeHandle(rec);
  const uint8_t len = std::min<uint8_t>(name ? name[0] : 0, 63);
  current_paper_name[0] = len;
  if (len) std::memcpy(current_paper_name + 1, name + 1, len);

  if (paper_scale != 0x10000 || cells_count > 100000) refill_tile_pool();
  if (paper_inverted) invert_paper();
}

void read_paper_run(SInt32 row, SInt32 column, SInt32 count, uint8_t* dest) {
  if (count <= 0) return;
  if (!grain_data || grain_width <= 0 || grain_height <= 0) {
    std::memset(dest, 0, size_t(count));
    return;
  }
  const uint8_t* src = grain_row_table[wrap(row - grain_origin_v, grain_height)];
  SInt32 c = wrap(column - grain_origin_h, grain_width);
  while (count > 0) {
    const SInt32 n = std::min<SInt32>(count, grain_width - c);
    std::memcpy(dest, src + c, size_t(n));
    dest += n;
    count -= n;
    c = 0;
  }
}

void read_paper_run_pixels(SInt32 row, SInt32 column, SInt32 count, UInt32* dest) {
  if (count <= 0) return;
  uint8_t chunk[256];
  while (count > 0) {
    const SInt32 n = std::min<SInt32>(count, SInt32(sizeof chunk));
    read_paper_run(row, column, n, chunk);
    for (SInt32 i = 0; i < n; ++i) dest[i] = UInt32(chunk[i]) * 0x01010101u;
    dest += n;
    column += n;
    count -= n;
  }
}

void invert_paper() {
  if (!grain_data) return;
  int lo = 255, hi = 0;
  for (SInt32 r = 0; r < grain_height; ++r) {
    const uint8_t* row = grain_row_table[r];
    for (SInt32 j = 0; j < grain_width; ++j) {
      lo = std::min<int>(lo, row[j]);
      hi = std::max<int>(hi, row[j]);
    }
  }
  const int sum = lo + hi;
  for (SInt32 r = 0; r < grain_height; ++r) {
    uint8_t* row = grain_row_table[r];
    for (SInt32 j = 0; j < grain_row_length; ++j) row[j] = uint8_t(sum - row[j]);
  }
}

void set_grain_inverted(Boolean inverted) {
  const UInt8 flag = inverted ? 1 : 0;
  if (flag == paper_inverted) return;
  paper_inverted = flag;
  invert_paper();
}

void get_paper_settings(PaperSettings* out) {
  out->inverted = paper_inverted;
  out->scale = paper_scale;
  std::memcpy(out->library_name, paper_library_name, sizeof out->library_name);
  std::memcpy(out->paper_name, current_paper_name, sizeof out->paper_name);
}

SInt16 compare_paper_settings(const PaperSettings& a, const PaperSettings& b) {
  auto same = [](const Str63 x, const Str63 y) { return x[0] == y[0] && std::memcmp(x + 1, y + 1, x[0]) == 0; };
  return (a.inverted == b.inverted && a.scale == b.scale && same(a.library_name, b.library_name) &&
          same(a.paper_name, b.paper_name))
             ? 0
             : 1;
}

void vx_free_paper_grain() {
  if (grain_data) DisposePtr(reinterpret_cast<Ptr>(grain_data));
  if (grain_row_table) DisposePtr(reinterpret_cast<Ptr>(grain_row_table));
  grain_data = nullptr;
  grain_row_table = nullptr;
  grain_row_capacity = 0;
  grain_width = grain_height = 0;
  grain_row_length = 0;
}
