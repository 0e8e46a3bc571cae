// Reads run-length coded PCX files: 1 bit in 1 to 4 planes, 2 or 8 bits
// in one plane through a palette, and 8 bits in 3 planes as true colour.
#include <algorithm>
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_readers.h"
#include "fileio/pcx_header.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

constexpr UInt32 kFixedColors[8] = {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,
                                    0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};

enum class Layout { kPlaneBits, kTrueColor, kOneBit, kTwoBit, kEightBit };

// The combinations the reader converts; false for the others.
bool layout_of(const PcxHeader& h, Layout* l) {
  if (h.bits == 1 && h.planes >= 2 && h.planes <= 4) *l = Layout::kPlaneBits;
  else if (h.bits == 8 && h.planes == 3) *l = Layout::kTrueColor;
  else if (h.bits == 1 && h.planes == 1) *l = Layout::kOneBit;
  else if (h.bits == 2 && h.planes == 1) *l = Layout::kTwoBit;
  else if (h.bits == 8 && h.planes == 1) *l = Layout::kEightBit;
  else return false;
  return true;
}

void triplets(const UInt8* rgb, SInt32 n, UInt32* colors) {
  for (SInt32 i = 0; i < n; ++i)
    colors[i] = 0xFF000000u | UInt32(rgb[3 * i]) << 16 | UInt32(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
}

// The palette for the header's combination; entries the file has no
// colour for stay black.
void read_pcx_palette(FileStream* s, SInt32 length, const PcxHeader& h, const UInt8* head, UInt32* colors) {
  std::fill(colors, colors + 256, 0xFF000000u);
  const SInt32 n = std::min(1 << std::min(h.bits * h.planes, 8), 256);
  if (h.version == 3) {
    if (h.bits == 1 && h.planes == 3) {
      std::copy(kFixedColors, kFixedColors + 8, colors);
    } else {
      // Evenly spaced greys from black to white.
      for (SInt32 i = 0; i < n; ++i) colors[i] = 0xFF000000u | 0x010101u * UInt32(n > 1 ? i * 255 / (n - 1) : 0);
    }
    return;
  }
  if (h.version == 5 && h.bits == 8 && h.planes == 1 && length >= kPcxHeadSize + 769) {
    UInt8 tail[769];
    stream_seek(s, length - 769);
    if (stream_read(s, tail, 769) == 0 && tail[0] == 12) {
      triplets(tail + 1, 256, colors);
      return;
    }
  }
  triplets(head + kPcxPaletteAt, 16, colors);
  // A one-bit image whose two colours are the same could show nothing:
  // it is black and white.
  if (h.bits == 1 && h.planes == 1 && colors[0] == colors[1]) {
    colors[0] = 0xFF000000u;
    colors[1] = 0xFFFFFFFFu;
  }
}

void convert_pcx_row(Layout l, const UInt8* b, SInt32 bpl, SInt32 planes, SInt32 width, const UInt32* colors,
                     UInt32* out) {
  switch (l) {
    case Layout::kPlaneBits:
      for (SInt32 x = 0; x < width; ++x) {
        UInt32 index = 0;
        for (SInt32 k = 0; k < planes; ++k) index |= UInt32((b[k * bpl + (x >> 3)] >> (7 - (x & 7))) & 1) << k;
        out[x] = colors[index];
      }
      break;
    case Layout::kTrueColor:
      for (SInt32 x = 0; x < width; ++x)
        out[x] = 0xFF000000u | UInt32(b[x]) << 16 | UInt32(b[bpl + x]) << 8 | b[2 * bpl + x];
      break;
    case Layout::kOneBit:
      for (SInt32 x = 0; x < width; ++x) out[x] = colors[(b[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case Layout::kTwoBit:
      for (SInt32 x = 0; x < width; ++x) out[x] = colors[(b[x >> 2] >> (6 - 2 * (x & 3))) & 3];
      break;
    case Layout::kEightBit:
      for (SInt32 x = 0; x < width; ++x) out[x] = colors[b[x]];
      break;
  }
}

}  // namespace

PictureRecord* read_pcx_file(const FSSpec* file, Boolean) {
  SInt32 length = 0;
  if (!begin_foreign_read(65536, &length)) return nullptr;
  FileStream* s = &main_file_stream;
  UInt8 head[kPcxHeadSize] = {};
  PcxHeader h{};
  const bool whole = stream_read(s, head, kPcxHeadSize) == 0;
  read_fields(kPcxHeaderTable, ByteOrder::kMachine, head, kPcxHeadSize, &h);
  UInt32* row = nullptr;
  UInt8* planes = nullptr;
  ByteWindow window{};
  auto finish = [&](SInt16 message, PictureRecord* p) {
    if (message) show_message(message);
    if (planes) DisposePtr(reinterpret_cast<Ptr>(planes));
    close_byte_window(&window);
    end_foreign_read(row);
    return p;
  };
  Layout layout;
  const SInt32 width = SInt32(h.xmax) - h.xmin + 1, height = SInt32(h.ymax) - h.ymin + 1;
  if (!whole || h.manufacturer != 10 || h.xmin >= h.xmax || h.ymin >= h.ymax || h.bits < 1 || h.bits > 32 ||
      h.planes < 1 || h.planes > 8 || !layout_of(h, &layout) || SInt32(h.bytes_per_line) * 8 < width * h.bits)
    return finish(res::message::unreadable_pcx, nullptr);
  UInt32 colors[256];
  if (layout != Layout::kTrueColor) read_pcx_palette(s, length, h, head, colors);
  const SInt32 bpl = h.bytes_per_line, total = bpl * h.planes;
  planes = reinterpret_cast<UInt8*>(NewPtr(total + 64));
  row = new_foreign_row(width);
  if (planes == nullptr || row == nullptr) return finish(planes ? 0 : res::message::out_of_memory, nullptr);
  if (!open_byte_window(&window, s, std::min<SInt32>((width + 16) * 20, 65536))) return finish(0, nullptr);
  PictureRecord* p = make_foreign_picture(height, width, file);
  if (p == nullptr) return finish(0, nullptr);
  stream_seek(s, kPcxHeadSize);
  begin_foreign_progress(false);
  // A run may go on into the next row.
  SInt32 run = 0;
  UInt8 value = 0;
  bool ended = false;
  for (SInt32 y = 0; y < height; ++y) {
    for (SInt32 i = 0; i < total && !ended;) {
      if (run > 0) {
        const SInt32 n = std::min(run, total - i);
        std::memset(planes + i, value, size_t(n));
        i += n;
        run -= n;
        continue;
      }
      const UInt8 b = window_byte(&window);
      if (window.ended) {
        ended = true;
      } else if (b < 192) {
        planes[i++] = b;  // most bytes stand for themselves
      } else {
        run = b & 63;
        value = window_byte(&window);
        ended = window.ended;
        if (!ended && run == 1 && i < total) {
          planes[i++] = value;  // an escaped single byte
          run = 0;
        }
      }
    }
    if (ended) std::fill(row, row + width, kWhiteRowPixel);
    else convert_pcx_row(layout, planes, bpl, h.planes, width, colors, row);
    if (!put_picture_row(p, y, row)) {
      dispose_picture_record(p);
      return finish(0, nullptr);
    }
    update_foreign_progress(y, height);
  }
  if (h.x_resolution > 0) p->pixels_per_unit = float(h.x_resolution);
  finish(0, nullptr);
  if (ended) report_file_ended_early();
  return p;
}
