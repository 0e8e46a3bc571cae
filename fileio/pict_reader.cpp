// Reads PICT files by letting QuickDraw draw the picture, band by band,
// into a 32-bit offscreen port fed from the file, and copying each band
// into the new picture.
#include <algorithm>
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_readers.h"
#include "fileio/pict_data.h"
#include "fileio/pict_start.h"
#include "picture/picture_record.h"
#include "picture/tile_lending.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/base/bigendian.h"
#include "platform/base/errors.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/quickdraw.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/progress.h"

namespace {

constexpr SInt32 kBandTilePixels = 14400;

// Where GETPICTDATA reads from during one read.
struct PictSource {
  bool direct;        // through the file's own reference, not the stream
  SInt16 ref;
  SInt32 position;    // direct mode
  SInt32 length;
  int64_t total;      // progress: bytes over all bands, 0 for none
  int64_t done;
  bool ended;         // the data ran out before the end opcode
} source;

bool two_digit_name(const FSSpec* file) {
  return file->name[0] == 2 && file->name[1] >= '0' && file->name[1] <= '9' && file->name[2] >= '0' &&
         file->name[2] <= '9';
}

// Up to `count` bytes at the reading position; answers how many came.
SInt32 read_some(void* bytes, SInt32 count) {
  if (source.direct) {
    const SInt32 n = std::clamp<SInt32>(source.length - source.position, 0, count);
    ParamBlockRec pb{};
    pb.ioParam.ioRefNum = source.ref;
    pb.ioParam.ioBuffer = static_cast<Ptr>(bytes);
    pb.ioParam.ioReqCount = n;
    pb.ioParam.ioPosMode = fsFromStart;
    pb.ioParam.ioPosOffset = source.position;
    if (n > 0) (void)PBRead(&pb, false);
    const SInt32 got = std::clamp<SInt32>(pb.ioParam.ioActCount, 0, n);
    source.position += got;
    return got;
  }
  FileStream* s = &main_file_stream;
  const SInt32 n = std::clamp<SInt32>(s->bytes_left, 0, count);
  return n > 0 && stream_read(s, bytes, n) == 0 ? n : 0;
}

void seek_to(SInt32 position) {
  if (source.direct) source.position = position;
  else stream_seek(&main_file_stream, position);
}

void show_read_progress(SInt32 bytes) {
  if (source.total <= 0) return;
  source.done += bytes;
  int64_t done = source.done, total = source.total;
  while (total >= 16384) {
    done >>= 1;
    total >>= 1;
  }
  GrafPtr port;
  GetPort(&port);
  update_progress(done >= total ? 65535 : SInt32(done * 65536 / std::max<int64_t>(total, 1)));
  SetPort(port);
}

bool read_start(PictStart* st) {
  UInt8 b[kPictStartSize] = {};
  seek_to(kPictFileHeader);
  return parse_pict_start(b, read_some(b, kPictStartSize), st);
}

}  // namespace

void GETPICTDATA(void* destination, SInt16 count) {
  auto* d = static_cast<UInt8*>(destination);
  if (count <= 0) return;
  const SInt32 got = read_some(d, count);
  if (got < count) {
    // The file ended: the end opcode stops the drawing, and nothing the
    // drawing reads is left undefined.
    source.ended = true;
    std::memset(d + got, 0, size_t(count - got));
    if (count - got >= 2) {
      d[got] = 0x00;
      d[got + 1] = 0xFF;
    } else if (got > 0) {
      d[got] = 0xFF;
    }
  }
  show_read_progress(got);
}

PictureRecord* read_pict_file(const FSSpec* file, Boolean) {
  source = PictSource{};
  source.direct = two_digit_name(file);
  source.ref = main_file_stream.pb.ioParam.ioRefNum;
  SInt32 length = 0;
  if (source.direct) {
    ParamBlockRec pb{};
    pb.ioParam.ioRefNum = source.ref;
    if (PBGetEOF(&pb, false) == noErr) length = SInt32(reinterpret_cast<intptr_t>(pb.ioParam.ioMisc));
  } else if (!begin_foreign_read(131072, &length)) {
    return nullptr;
  }
  source.length = length;
  auto give_back = [&]() {
    if (!source.direct) release_io_buffer();
    source = PictSource{};
  };
  PictStart st{};
  if (!read_start(&st) || st.width <= 1 || st.height <= 1) {
    give_back();
    return nullptr;
  }
  if (st.width > kMaxPixmap32Width) {
    show_message(res::message::unreadable_pict);
    give_back();
    return nullptr;
  }
  const SInt16 w = st.width, h = st.height;
  PictureRecord* p = make_foreign_picture(h, w, file);
  if (p == nullptr) {
    give_back();
    return nullptr;
  }
  // The band: at most half the tile pool's pixels, after the pool gave
  // back what the new picture will not need.
  int64_t band_pixels = std::min<int64_t>(int64_t(w) * h, int64_t(tiles_allocated) * kBandTilePixels / 2);
  const SInt32 keep = (w + 119) / 120 + 10;
  if (SInt32(tiles_allocated) > keep) release_tile_memory_for(p, (SInt32(tiles_allocated) - keep) * kTileBlockBytes);
  UInt32* band = nullptr;
  while (band_pixels >= w) {
    band = reinterpret_cast<UInt32*>(NewPtr(Size(band_pixels * 4)));
    if (band) break;
    band_pixels = band_pixels * 6 / 10;
  }
  PixMapHandle pm = band ? new_pixmap_32_header() : nullptr;
  PicHandle pic = pm ? reinterpret_cast<PicHandle>(NewHandle(sizeof(Picture))) : nullptr;
  GDHandle device = pic ? begin_offscreen_device() : nullptr;
  if (device == nullptr) {
    show_message(res::message::out_of_memory);
    if (pic) DisposeHandle(reinterpret_cast<Handle>(pic));
    if (pm) DisposePixMap(pm);
    if (band) DisposePtr(reinterpret_cast<Ptr>(band));
    dispose_picture_record(p);
    give_back();
    return nullptr;
  }
  const SInt16 band_rows = SInt16(std::min<int64_t>(band_pixels / w, h));
  attach_pixmap_32(pm, Point{band_rows, w}, reinterpret_cast<Ptr>(band));
  GrafPtr saved;
  GetPort(&saved);
  CGrafPort port;
  OpenCPort(&port);
  SetPortPix(pm);
  CQDProcs procs;
  SetStdCProcs(&procs);
  procs.getPicProc = GETPICTDATA;
  port.grafProcs = &procs;
  SetRectRgn(port.visRgn, -30000, -30000, 30000, 30000);
  ForeColor(blackColor);
  BackColor(whiteColor);
  show_watch_cursor();
  const SInt32 bands = (h + band_rows - 1) / band_rows;
  begin_foreign_progress(false);
  source.total = int64_t(bands) * length;
  source.done = kPictFileHeader + 10;
  const Rect picture_rect{0, 0, h, w};
  bool no_tile = false;
  for (SInt32 top = 0; top < h && !no_tile; top += band_rows) {
    const SInt16 rows = SInt16(std::min<SInt32>(band_rows, h - top));
    std::fill(band, band + SInt32(band_rows) * w, 0x00FFFFFFu);
    (**pm).bounds = Rect{SInt16(top), 0, SInt16(top + band_rows), w};
    port.portRect = (**pm).bounds;
    ClipRect(&(**pm).bounds);
    // The picture is drawn anew for every band, from its size-and-frame on.
    UInt8 head[10] = {};
    seek_to(kPictFileHeader);
    (void)read_some(head, 10);
    (**pic).picSize = get_be16s(head);
    (**pic).picFrame = st.frame;
    DrawPicture(pic, &picture_rect);
    for (SInt32 r = 0; r < rows && !no_tile; ++r)
      no_tile = !tile_grid_write_row(&p->pixel_grid, top + r, 0, w, band + r * w);
  }
  ClosePort(reinterpret_cast<GrafPtr>(&port));
  SetPort(saved);
  end_offscreen_device(device);
  end_progress();
  show_arrow_cursor();
  DisposeHandle(reinterpret_cast<Handle>(pic));
  (**pm).baseAddr = nullptr;
  DisposePixMap(pm);
  DisposePtr(reinterpret_cast<Ptr>(band));
  const bool ended = source.ended;
  give_back();
  if (no_tile) {
    show_message(res::message::out_of_memory);
    dispose_picture_record(p);
    return nullptr;
  }
  if (st.resolution > 0) p->pixels_per_unit = st.resolution;
  p->mask_made_otherwise = true;
  if (ended) report_file_ended_early();
  return p;
}
