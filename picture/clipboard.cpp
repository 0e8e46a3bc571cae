#include "picture/clipboard.h"

#include <algorithm>

#include "picture/clipboard_dib.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_lending.h"
#include "picture/tile_spans.h"
#include "platform/base/bigendian.h"
#include "platform/kit/scrap.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

SInt16 scrap_count_seen = 0;
Boolean clipboard_export_pending = false;

namespace {

constexpr SInt32 kBandBytes = 65536;
constexpr SInt64 kLargeExport = 0x80000;
constexpr SInt64 kHeapReserve = 193536;
constexpr SInt64 kLendingSlack = 64000;
constexpr SInt64 kMostImportedPixels = 16000000;

SInt16 scrap_count() { return InfoScrap()->scrapCount; }

void begin_titled_progress(SInt16 item) {
  Str255 title;
  GetIndString(title, res::string_list::message, item);
  begin_progress(title);
}

SInt32 band_rows(SInt32 bytes_per_row, SInt32 height) {
  return std::clamp<SInt32>(kBandBytes / std::max<SInt32>(bytes_per_row, 1), 1, height);
}

}  // namespace

Boolean make_scrap_room(SInt64 bytes) {
  const SInt64 need = bytes + kHeapReserve - FreeMem();
  if (need <= 0) return true;
  if (need > 0x7FFFFFFF || lendable_tile_memory() < need - kLendingSlack) return false;
  release_tile_memory(SInt32(need));
  return true;
}

Boolean scrap_frame_acceptable(SInt32 h, SInt32 w) {
  return h >= 2 && w >= 2 && SInt64(h) * w <= kMostImportedPixels;
}

OSErr clear_system_scrap() {
  const OSErr err = OSErr(ZeroScrap());
  if (err == -42) show_message(res::message::disk_full);
  return err;
}

void remember_scrap_count() {
  clipboard_export_pending = true;
  scrap_count_seen = scrap_count();
}

Handle make_scrap_picture(PictureRecord* f) {
  const SInt32 w = f->width, h = f->height;
  const SInt64 total = kScrapPictureHeader + kDibInfoHeader + SInt64(w) * h * 4;
  if (w <= 0 || h <= 0 || total > 0x7FFFFFFF) return nullptr;
  Handle pic = NewHandle(Size(total));
  if (!pic) return nullptr;
  UInt32* band = reinterpret_cast<UInt32*>(NewPtr(kBandBytes));
  if (!band) {
    DisposeHandle(pic);
    return nullptr;
  }
  HLock(pic);
  UInt8* p = reinterpret_cast<UInt8*>(*pic);
  put_be16(p, UInt16(total & 0xFFFF));
  put_be16(p + 2, 0);
  put_be16(p + 4, 0);
  put_be16(p + 6, UInt16(h));
  put_be16(p + 8, UInt16(w));
  write_dib32_header(p + kScrapPictureHeader, w, h);
  UInt8* rows = p + kScrapPictureHeader + kDibInfoHeader;
  // A row wider than a band goes through the band a part at a time.
  const SInt32 span = std::min<SInt32>(w, kBandBytes / 4);
  const SInt32 per_band = band_rows(span * 4, h);
  begin_titled_progress(res::message::converting_clipboard);
  for (SInt32 t = 0; t < h; t += per_band) {
    const SInt32 n = std::min(per_band, h - t);
    for (SInt32 x0 = 0; x0 < w; x0 += span) {
      const SInt32 count = std::min(span, w - x0);
      for (SInt32 r = 0; r < n; ++r) tile_grid_read_row(&f->pixel_grid, t + r, x0, count, band + r * count);
      for (SInt32 r = 0; r < n; ++r) {
        UInt8* out = rows + (size_t(t + r) * size_t(w) + size_t(x0)) * 4;
        const UInt32* in = band + r * count;
        // Blue, green, red, then 0: the mask byte is the program's own.
        for (SInt32 x = 0; x < count; ++x) put_le32(out + x * 4, in[x] & 0x00FFFFFFu);
      }
    }
    update_progress(SInt32(SInt64(t + n) * 65536 / h));
  }
  end_progress();
  DisposePtr(reinterpret_cast<Ptr>(band));
  HUnlock(pic);
  return pic;
}

Boolean export_selection_to_scrap() {
  PictureRecord* f = clipboard_floater;
  Boolean warned = false;
  // A group has no pixels of its own and never goes to the scrap.
  if (f && !f->is_group && f->width > 0 && f->height > 0) {
    const SInt64 s = SInt64(f->height) * f->width * 4;
    bool go = true;
    if (s > kLargeExport) {
      warned = true;
      go = stop_alert(res::alert::large_clipboard) == 1;
    }
    if (go) {
      bool ok = make_scrap_room(s);
      if (ok) {
        show_watch_cursor();
        Handle pic = make_scrap_picture(f);
        ok = pic != nullptr;
        if (ok) {
          const SInt32 size = SInt32(GetHandleSize(pic));
          ZeroScrap();
          HLock(pic);
          ok = PutScrap(size, FOURCC("PICT"), *pic) == noErr;
          DisposeHandle(pic);
        }
      }
      if (!ok) show_message(res::message::clipboard_not_exported);
    }
  }
  // Done or failed, it is not tried again.
  scrap_count_seen = scrap_count();
  clipboard_export_pending = false;
  UnloadScrap();
  show_arrow_cursor();
  return warned;
}

PictureRecord* floater_from_scrap_picture(const UInt8* pic, SInt32 size, Boolean* made) {
  *made = false;
  if (!pic || size < kScrapPictureHeader) return nullptr;
  const SInt32 h = SInt32(SInt16(get_be16(pic + 6))) - SInt16(get_be16(pic + 2));
  const SInt32 w = SInt32(SInt16(get_be16(pic + 8))) - SInt16(get_be16(pic + 4));
  if (!scrap_frame_acceptable(h, w)) return nullptr;
  const UInt8* dib = pic + kScrapPictureHeader;
  DibInfo info;
  // The bitmap is another program's: its header, palette and rows must lie
  // inside the block and agree with the frame.
  if (!check_packed_dib(dib, size - kScrapPictureHeader, &info) || info.width != w || info.height != h)
    return nullptr;
  PictureRecord* f = new_floater_record(SInt16(h), SInt16(w));
  if (!f) return nullptr;
  *made = true;
  // A row wider than a band gets a band of its own width.
  UInt32* band = reinterpret_cast<UInt32*>(NewPtr(std::max<SInt32>(kBandBytes, w * 4)));
  if (!band) {
    dispose_floater_record(f);
    return nullptr;
  }
  const SInt32 per_band = band_rows((w + 1) * 4, h);
  begin_titled_progress(res::message::copying);
  bool ok = true;
  for (SInt32 t = 0; t < h && ok; t += per_band) {
    const SInt32 n = std::min(per_band, h - t);
    std::fill(band, band + n * w, 0x00FFFFFFu);  // white, opaque, where nothing is drawn
    for (SInt32 r = 0; r < n; ++r) read_dib_row(dib, info, t + r, band + r * w);
    for (SInt32 r = 0; r < n && ok; ++r) ok = tile_grid_write_row(&f->pixel_grid, t + r, 0, w, band + r * w);
    update_progress(SInt32(SInt64(t + n) * 65536 / h));
  }
  end_progress();
  DisposePtr(reinterpret_cast<Ptr>(band));
  if (!ok) {
    dispose_floater_record(f);
    return nullptr;
  }
  f->is_masked = false;
  f->is_mask_inverted = false;
  f->floater_opacity = 0xFFFF;
  f->is_feathered = false;
  f->feather_radius_fixed = 0;
  f->feather_limit = 0;
  f->composite_method = 0;
  return f;
}

void read_scrap_picture() {
  if (clipboard_export_pending && scrap_count() == scrap_count_seen) return;  // ours is the newest
  SInt32 offset = 0;
  const SInt32 size = GetScrap(nullptr, FOURCC("PICT"), &offset);
  if (size <= 0) return;
  dispose_floater_record(clipboard_floater);
  clipboard_floater = nullptr;
  clipboard_export_pending = false;
  show_watch_cursor();
  if (!make_scrap_room(SInt64(size) * 3 / 2)) {
    show_arrow_cursor();
    return;
  }
  Handle pic = NewHandle(0);
  if (!pic) {
    show_arrow_cursor();
    return;
  }
  offset = 0;
  if (GetScrap(pic, FOURCC("PICT"), &offset) < 0) {
    DisposeHandle(pic);
    show_arrow_cursor();
    return;
  }
  HLock(pic);
  Boolean made = false;
  clipboard_floater =
      floater_from_scrap_picture(reinterpret_cast<const UInt8*>(*pic), SInt32(GetHandleSize(pic)), &made);
  DisposeHandle(pic);
  show_arrow_cursor();
  if (!clipboard_floater && made) show_message(res::message::clipboard_not_pasted);
}

void check_scrap_changed() {
  if (scrap_count() == scrap_count_seen) return;
  read_scrap_picture();
  scrap_count_seen = scrap_count();
}
