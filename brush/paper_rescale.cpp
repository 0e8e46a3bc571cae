#include "brush/paper_rescale.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/paper_record.h"
#include "color/model/cubic_weights.h"
#include "picture/tile_lending.h"
#include "picture/tile_pool.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

// One source row resampled across into 16-bit values (32 x the byte value).
void resample_row(const uint8_t* src, SInt32 w, SInt32 w2, Fixed step, uint8_t* padded, SInt16* out) {
  // Periodic padding: the last cell before the row, the first two after it.
  padded[0] = src[w - 1];
  std::memcpy(padded + 1, src, size_t(w));
  padded[w + 1] = src[0];
  padded[w + 2] = src[1 % w];
  for (SInt32 i = 0; i < w2; ++i) {
    const int64_t p = int64_t(i) * step;
    const SInt32 k = SInt32(p >> 16);
    const SInt16* wt = cubic_weight_table[(p >> 8) & 0xFF].w;
    const uint8_t* c = padded + k;  // c[0] is cell k - 1
    out[i] = SInt16((wt[0] * c[0] + wt[1] * c[1] + wt[2] * c[2] + wt[3] * c[3]) >> 8);
  }
}

}  // namespace

Handle rescale_texture(Handle record, Fixed scale) {
  if (!record || !*record || scale <= 0) return nullptr;
  PaperHeader head;
  if (!read_paper_header(reinterpret_cast<uint8_t*>(*record), GetHandleSize(record), false, &head)) return nullptr;
  const SInt32 w = head.width, h = head.height;
  const int64_t w2l = (int64_t(scale) * w + 0x8000) >> 16, h2l = (int64_t(scale) * h + 0x8000) >> 16;
  if (w2l == w && h2l == h) return nullptr;
  // A paper scaled to nothing, or past what a record can count, is not made.
  if (w == 0 || h == 0 || w2l <= 0 || h2l <= 0 || w2l > 32767 || h2l > 32767) return nullptr;
  const SInt32 w2 = SInt32(w2l), h2 = SInt32(h2l);

  const int64_t need =
      int64_t(h2) * w2 + int64_t(std::max<SInt32>(w2 + 100, 300)) * h2 + 32022 - int64_t(FreeMem());
  if (need > 0) {
    const Boolean saved = minimal_tile_reserve;
    minimal_tile_reserve = true;
    const SInt32 lendable = lendable_tile_memory();
    if (lendable < need) {
      minimal_tile_reserve = saved;
      show_message(res::message::out_of_memory);
      return nullptr;
    }
    release_tile_memory(SInt32(std::min<int64_t>(need, INT32_MAX)));
    minimal_tile_reserve = saved;
  }

  build_cubic_weights();
  if (!cubic_weight_table) return nullptr;
  Ptr rows_mem = NewPtr(SInt32(4 * (w2 + 1) * sizeof(SInt16)));
  Ptr padded_mem = NewPtr(w + 3);
  Handle out = rows_mem && padded_mem ? new_grey_paper(SInt16(w2), SInt16(h2)) : nullptr;
  if (!out) {
    if (rows_mem) DisposePtr(rows_mem);
    if (padded_mem) DisposePtr(padded_mem);
    return nullptr;
  }
  SInt16* rows[4];
  for (int i = 0; i < 4; ++i) rows[i] = reinterpret_cast<SInt16*>(rows_mem) + i * (w2 + 1);
  uint8_t* padded = reinterpret_cast<uint8_t*>(padded_mem);

  const uint8_t* src = reinterpret_cast<uint8_t*>(*record) + head.grain_offset;
  uint8_t* dst = reinterpret_cast<uint8_t*>(*out) + kPaperHeaderSize;
  const Fixed xstep = Fixed((int64_t(w) << 16) / w2), ystep = Fixed((int64_t(h) << 16) / h2);

  // The held rows are source rows last_read - 3 .. last_read; the first one
  // read is row -1, which by periodicity is the last row.
  SInt32 last_read = -2;
  auto read_next = [&]() {
    ++last_read;
    SInt16* recycled = rows[0];
    rows[0] = rows[1];
    rows[1] = rows[2];
    rows[2] = rows[3];
    rows[3] = recycled;
    const SInt32 r = ((last_read % h) + h) % h;
    resample_row(src + size_t(r) * w, w, w2, xstep, padded, rows[3]);
  };
  for (int i = 0; i < 4; ++i) read_next();  // rows -1, 0, 1, 2

  for (SInt32 j = 0; j < h2; ++j) {
    const int64_t q = int64_t(j) * ystep;
    const SInt32 k = SInt32(q >> 16);
    while (last_read < k + 2) read_next();
    const SInt16* wt = cubic_weight_table[(q >> 8) & 0xFF].w;
    uint8_t* out_row = dst + size_t(j) * w2;
    for (SInt32 i = 0; i < w2; ++i) {
      const SInt32 v = (wt[0] * rows[0][i] + wt[1] * rows[1][i] + wt[2] * rows[2][i] + wt[3] * rows[3][i] + 0x20000) >> 18;
      out_row[i] = uint8_t(std::clamp<SInt32>(v, 0, 255));
    }
  }
  DisposePtr(rows_mem);
  DisposePtr(padded_mem);
  return out;
}
