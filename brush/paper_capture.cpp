#include "brush/paper_capture.h"

#include <algorithm>
#include <vector>

#include "brush/paper_grain.h"
#include "brush/paper_record.h"
#include "brush/res_file_scope.h"
#include "resources/resource_ids.h"
#include "shell/framework/volumes.h"
#include "picture/picture_record.h"
#include "picture/tile_lending.h"
#include "picture/tile_spans.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/osutils/osutils.h"
#include "platform/resources/resources.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

constexpr Fixed kHalfPi = 0x1921F;

// Moves a toward b by weight w (Fixed), rounded.
inline uint8_t blend_toward(uint8_t a, uint8_t b, Fixed w) {
  return uint8_t(a + ((int64_t(int(b) - int(a)) * w + 0x8000) >> 16));
}

}  // namespace

Handle capture_paper(PictureRecord* picture, const Rect& rect, SInt16 blend) {
  if (!picture) return nullptr;
  const SInt32 w = SInt32(rect.right) - rect.left, h = SInt32(rect.bottom) - rect.top;
  if (w <= 0 || h <= 0) return nullptr;
  SInt32 k = std::max<SInt32>(blend, 0);
  k = std::min(k, w / 2);
  k = std::min(k, h / 2);
  if (w - k <= 0 || h - k <= 0) return nullptr;

  const int64_t need = int64_t(h) * w + 4 * k + 4 * w + int64_t(h - k) * (w - k) + 22 + 128000 - FreeMem();
  if (need > 0) {
    if (int64_t(lendable_tile_memory()) < need - 64000) return nullptr;
    release_tile_memory(SInt32(std::min<int64_t>(need, INT32_MAX)));
  }
  Ptr grey_mem = NewPtr(SInt32(h * w));
  Ptr row_mem = NewPtr(SInt32(w * 4));
  if (!grey_mem || !row_mem) {
    if (grey_mem) DisposePtr(grey_mem);
    if (row_mem) DisposePtr(row_mem);
    return nullptr;
  }
  uint8_t* grey = reinterpret_cast<uint8_t*>(grey_mem);
  UInt32* row = reinterpret_cast<UInt32*>(row_mem);
  bool ok = true;
  for (SInt32 y = 0; y < h && ok; ++y) {
    ok = tile_grid_read_row(&picture->pixel_grid, rect.top + y, rect.left, w, row);
    for (SInt32 x = 0; x < w; ++x) {
      const UInt32 p = row[x];
      grey[y * w + x] = uint8_t((30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF) + 50) / 100);
    }
  }
  DisposePtr(row_mem);
  if (!ok) {
    DisposePtr(grey_mem);
    return nullptr;
  }

  // cos^2 weights from 1.0 at the edge falling toward 0 over k cells.
  std::vector<Fixed> weight(static_cast<size_t>(k));
  for (SInt32 i = 0; i < k; ++i) {
    const Fixed c = FracCos(Fixed(int64_t(i) * kHalfPi / k)) >> 14;
    weight[size_t(i)] = Fixed((int64_t(c) * c) >> 16);
  }
  for (SInt32 y = 0; y < h; ++y) {
    uint8_t* r = grey + y * w;
    for (SInt32 j = 0; j < k; ++j) r[j] = blend_toward(r[j], r[w - k + j], weight[size_t(j)]);
  }
  for (SInt32 j = 0; j < k; ++j) {
    uint8_t* top = grey + j * w;
    const uint8_t* bottom = grey + (h - k + j) * w;
    for (SInt32 x = 0; x < w; ++x) top[x] = blend_toward(top[x], bottom[x], weight[size_t(j)]);
  }

  Handle out = new_grey_paper(SInt16(w - k), SInt16(h - k));
  if (out) {
    uint8_t* cells = reinterpret_cast<uint8_t*>(*out) + kPaperHeaderSize;
    for (SInt32 y = 0; y < h - k; ++y) std::copy(grey + y * w, grey + y * w + (w - k), cells + y * (w - k));
  }
  DisposePtr(grey_mem);
  return out;
}

void convert_colour_papers() {
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::converting_papers);
  begin_progress(title);
  ResFileScope scope;
  UseResFile(paper_library_file);
  const SInt16 count = Count1Resources(kColourPaperType);
  for (SInt16 i = 1; i <= count; ++i) {
    Handle colour = Get1IndResource(kColourPaperType, i);
    PaperHeader head;
    if (!colour || !*colour ||
        !read_paper_header(reinterpret_cast<uint8_t*>(*colour), GetHandleSize(colour), true, &head)) {
      SysBeep(1);
      continue;
    }
    SInt16 id;
    ResType type;
    Str255 name;
    GetResInfo(colour, &id, &type, name);
    Handle grey = NewHandle(kPaperHeaderSize + SInt32(head.width) * head.height);
    if (!grey) {
      show_message(res::message::out_of_memory);
      break;
    }
    PaperHeader grey_head = head;
    grey_head.kind = 2;
    grey_head.grain_offset = kPaperHeaderSize;
    write_grey_paper_header(grey_head, reinterpret_cast<uint8_t*>(*grey));
    const uint8_t* src = reinterpret_cast<uint8_t*>(*colour) + head.grain_offset;
    uint8_t* dst = reinterpret_cast<uint8_t*>(*grey) + kPaperHeaderSize;
    for (SInt32 c = 0, n = SInt32(head.width) * head.height; c < n; ++c)
      dst[c] = uint8_t((src[4 * c + 1] + src[4 * c + 2] + src[4 * c + 3] + 1) / 3);

    if (Handle old = Get1NamedResource(kGreyPaperType, name)) {
      RemoveResource(old);
      DisposeHandle(old);
    }
    AddResource(grey, kGreyPaperType, id, name);
    if (ResError() != noErr) {
      DisposeHandle(grey);
      continue;
    }
    WriteResource(grey);
    HPurge(grey);
    update_progress(SInt32((int64_t(i) - 1) * 65536 / count));
  }
  end_progress();
  UpdateResFile(paper_library_file);
  flush_volume(paper_library_volume);
  paper_library_is_color = false;
}
