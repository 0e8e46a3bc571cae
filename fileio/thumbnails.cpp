#include "fileio/thumbnails.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brush/brush_library_icons.h"
#include "brush/colour_samplers.h"
#include "picture/picture_record.h"
#include "picture/wet_display.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"

namespace {

constexpr UInt32 kNoWetPaint = 0xFFFFFFFFu;

// The thumbnail's pixels: the picture sampled at steps of its size over
// the thumbnail's, each sample averaged over a third of a step, wet paint
// blended over it.
PicHandle make_thumbnail(PictureRecord* p) {
  SInt16 th = 0, tw = 0;
  thumbnail_size(p->height, p->width, &th, &tw);
  std::vector<UInt32> pixels;
  if (th < 1 || tw < 1) return nullptr;
  pixels.resize(size_t(th) * tw);
  const Fixed row_step = Fixed((int64_t(p->height) << 16) / th);
  const Fixed column_step = Fixed((int64_t(p->width) << 16) / tw);
  const Fixed radius = row_step / 3;
  const bool wet = p->wet_layer_on && p->wet_grid.entries != nullptr;
  Fixed sy = 0;
  for (SInt16 r = 0; r < th; ++r, sy += row_step) {
    Fixed sx = 0;
    for (SInt16 c = 0; c < tw; ++c, sx += column_step) {
      const SInt32 x = sx >> 16, y = sy >> 16;
      UInt32 v = sample_source_colour(p, x, y, radius);
      if (wet) {
        const UInt32 w = sample_layer_colour_flagged(p, x, y, radius);
        if (w != kNoWetPaint) composite_wet_span(&v, &w, 1, 1);
      }
      pixels[size_t(r) * tw + c] = v & 0x00FFFFFF;
    }
  }
  return picture_of_pixels(pixels.data(), th, tw);
}

}  // namespace

void thumbnail_size(SInt32 height, SInt32 width, SInt16* th, SInt16* tw) {
  if (height > width) {
    *th = kThumbnailSide;
    *tw = SInt16(std::max<SInt32>(1, width * kThumbnailSide / height));
  } else {
    *tw = kThumbnailSide;
    *th = SInt16(std::max<SInt32>(1, width > 0 ? height * kThumbnailSide / width : 1));
  }
}

Rect fit_thumbnail(const Rect& frame, const Rect& box) {
  const SInt32 fh = std::max(1, frame.bottom - frame.top), fw = std::max(1, frame.right - frame.left);
  const SInt32 bh = box.bottom - box.top, bw = box.right - box.left;
  SInt32 h, w;
  if (fh > fw) {
    h = bh;
    w = std::max<SInt32>(1, fw * bh / fh);
  } else {
    w = bw;
    h = std::max<SInt32>(1, fh * bw / fw);
  }
  const SInt16 top = SInt16(box.top + (bh - h) / 2), left = SInt16(box.left + (bw - w) / 2);
  return Rect{top, left, SInt16(top + h), SInt16(left + w)};
}

SInt16 open_preview_file(SInt16 volume, SInt32 directory) {
  Str255 name;
  GetIndString(name, res::string_list::file_name, res::file_name::thumbnails);
  const SInt16 saved = CurResFile();
  const SInt16 ref = HOpenResFile(volume, directory, name, fsRdPerm);
  UseResFile(saved);
  return ref;
}

void store_picture_thumbnail(PictureRecord* picture) {
  Str255 name;
  GetIndString(name, res::string_list::file_name, res::file_name::thumbnails);
  const SInt16 saved = CurResFile();
  const SInt16 vol = picture->file_volume;
  const SInt32 dir = picture->file_directory;
  FInfo info;
  if (HGetFInfo(vol, dir, name, &info) != noErr) HCreateResFile(vol, dir, name);
  const SInt16 ref = HOpenResFile(vol, dir, name, fsRdWrPerm);
  if (ref != -1) {
    UseResFile(ref);
    if (PicHandle pic = make_thumbnail(picture)) {
      // One thumbnail per name: the earlier one goes.
      if (Handle old = Get1NamedResource(FOURCC("PICT"), picture->file_name)) {
        RemoveResource(old);
        DisposeHandle(old);
      }
      AddResource(reinterpret_cast<Handle>(pic), FOURCC("PICT"), Unique1ID(FOURCC("PICT")), picture->file_name);
      if (ResError() == noErr) {
        WriteResource(reinterpret_cast<Handle>(pic));
        DetachResource(reinterpret_cast<Handle>(pic));
      }
      KillPicture(pic);
    }
    CloseResFile(ref);
  }
  UseResFile(saved);
}
