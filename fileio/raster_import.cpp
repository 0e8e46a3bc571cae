/*
 * Builds a new picture from strips of pixel rows supplied between begin_raster_import and
 * end_raster_import. The first creates the picture and a work buffer and keeps them in the global
 * `raster_import`; the convert functions clip each strip to that picture and write it directly
 * into its tiles. The last frees the buffer, clears the global and either opens the picture in a
 * window or disposes of it. As that state exists once, only one import can run at a time. The
 * remaining functions find memory for transfer buffers by drawing on tile memory.
 */
#include "fileio/raster_import.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_clients.h"
#include "picture/picture_record.h"
#include "picture/tile_lending.h"
#include "fileio/rgb_rows.h"
#include "fileio/tile_pieces.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/framework/preferences.h"
#include "shell/framework/program_hooks.h"

// A null `picture` means that no import is running; strips arriving then are ignored.
RasterImport raster_import;

namespace {

// Held back from the free memory that alloc_block_between counts as available.
constexpr SInt32 kHeapReserve = 64 * 1024;

// The part of a strip inside the picture; false when none of it is.
bool clip(SInt32* columns, SInt32* left, SInt32* rows, SInt32* top, SInt32* skipRows, SInt32* skipColumns) {
  const PictureRecord* p = raster_import.picture;
  if (!p) return false;
  *skipRows = std::max<SInt32>(0, -*top);
  *skipColumns = std::max<SInt32>(0, -*left);
  // The far edges must be computed before `left` and `top` move. With left -10, 50 columns and a
  // width of 30, right is 30, 10 source columns are skipped, and 30 columns remain from 0.
  const SInt32 right = std::min<SInt32>(*left + *columns, p->width);
  const SInt32 bottom = std::min<SInt32>(*top + *rows, p->height);
  *left += *skipColumns;
  *top += *skipRows;
  *columns = right - *left;
  *rows = bottom - *top;
  // A strip wholly outside gives a zero or negative count: left 100 in a width of 30 yields -70
  // columns.
  return *columns > 0 && *rows > 0;
}

// Converts the strip's rows straight into the picture's tiles; `convert`
// (source bytes, count, cells) keeps or replaces what the cells hold.
template <typename Convert>
void store_rows(SInt32 columns, SInt32 left, SInt32 rows, SInt32 top, SInt32 rowBytes, const UInt8* data,
                SInt32 bytesPerPixel, Convert convert) {
  SInt32 skipRows = 0, skipColumns = 0;
  if (!data || rowBytes <= 0 || !clip(&columns, &left, &rows, &top, &skipRows, &skipColumns)) return;
  TileGrid* grid = &raster_import.picture->pixel_grid;
  for (SInt32 y = 0; y < rows; ++y) {
    // Source bytes cut off at the top and left are stepped over here. `rowBytes` may exceed the
    // pixels' own bytes, so padded rows work.
    const UInt8* src = data + size_t(y + skipRows) * size_t(rowBytes) + size_t(skipColumns) * size_t(bytesPerPixel);
    each_tile_piece(top + y, left, columns, [&](SInt32 tc, SInt32 tr, SInt32 offset, SInt32 n, SInt32 at) {
      // A tile whose cells cannot be had is passed over without a report, and the rest of the
      // strip is still stored.
      if (UInt32* cells = tile_cells_for_write(grid, tc, tr))
        convert(src + size_t(at) * size_t(bytesPerPixel), n, cells + offset);
    });
  }
}

}  // namespace

Boolean begin_raster_import(SInt32 width, SInt32 height, Fixed resolution, ConstStringPtr name, SInt16 vRefNum,
                            SInt32 dirID) {
  // The upper limit is the largest SInt16, since both sides are cast to that type below.
  if (width < 1 || height < 1 || width > 0x7FFF || height > 0x7FFF) {
    show_message(res::message::no_memory_to_resize);
    return false;
  }
  FSSpec spec{};
  if (name && name[0]) {
    spec.name[0] = std::min<UInt8>(name[0], 63);
    std::memcpy(spec.name + 1, name + 1, spec.name[0]);
  } else {
    GetIndString(spec.name, res::string_list::message, res::message::untitled);
    spec.name[0] = std::min<UInt8>(spec.name[0], 63);
  }
  if (dirID) {
    spec.vRefNum = vRefNum;
    spec.parID = dirID;
  } else {
    // Without a directory the default volume and directory are used, and `vRefNum` is ignored.
    HGetVol(nullptr, &spec.vRefNum, &spec.parID);
  }
  PictureRecord* p = new_picture_record(SInt16(height), SInt16(width), &spec);
  if (!p) {
    show_message(res::message::no_memory_to_resize);
    return false;
  }
  raster_import.work_pixels = std::max(width, height);
  // One block serves two buffers of 4 bytes per pixel each. For 300 by 200 it takes 2400 bytes,
  // with `spill` starting at byte 1200; only `row` may be disposed of.
  raster_import.row = reinterpret_cast<UInt32*>(NewPtr(raster_import.work_pixels * 8));
  if (!raster_import.row) {
    dispose_picture_record(p);
    show_message(res::message::out_of_memory);
    return false;
  }
  raster_import.spill = reinterpret_cast<UInt8*>(raster_import.row + raster_import.work_pixels);
  std::memcpy(p->file_name, spec.name, size_t(spec.name[0]) + 1);
  const double ppi = double(resolution) / 65536.0;
  // The 16.16 value 0x00480000 gives 72; anything below 1, zero and negatives included, also
  // becomes 72.
  p->pixels_per_unit = ppi < 1.0 ? 72.0f : float(ppi);
  // Set last, so a begin that failed leaves no half-made picture for the convert functions.
  raster_import.picture = p;
  return true;
}

// Must follow a successful begin, whether or not the rows arrived. Ownership of the picture passes
// to the caller only with a non-null result.
PictureRecord* end_raster_import(Boolean success) {
  PictureRecord* p = raster_import.picture;
  if (raster_import.row) DisposePtr(reinterpret_cast<Ptr>(raster_import.row));
  // The shared state is cleared before the window is opened, so each way out below leaves no
  // import running.
  raster_import = RasterImport{};
  if (!p) return nullptr;
  if (!success || !document_window_opener.set_up()) {
    dispose_picture_record(p);
    return nullptr;
  }
  if (!document_window_opener.ask(false, p)) return nullptr;  // the opener disposed of it
  if (!p->outlines.next) list_init(&p->outlines);
  p->mask_from_outlines = false;
  p->mask_made_otherwise = true;
  p->frisket_display_on = false;
  p->picture_paper_color = paper_color;
  p->changed = true;
  menus_changed();
  return p;
}

void convert_grey_rows(SInt32 columns, SInt32 left, SInt32 rows, SInt32 top, SInt32 rowBytes, const UInt8* data) {
  store_rows(columns, left, rows, top, rowBytes, data, 1, [](const UInt8* s, SInt32 n, UInt32* row) {
    // The multiplication copies the grey into all three colour bytes: 0x80 becomes 0xFF808080.
    for (SInt32 x = 0; x < n; ++x) row[x] = 0xFF000000u | UInt32(s[x]) * 0x010101u;
  });
}

void convert_rgb_rows(SInt32 columns, SInt32 left, SInt32 rows, SInt32 top, SInt32 rowBytes, const UInt8* data) {
  store_rows(columns, left, rows, top, rowBytes, data, 3,
             [](const UInt8* s, SInt32 n, UInt32* row) { rgb_bytes_to_opaque_pixels(s, n, row); });
}

// Stores one colour plane at a time: planes 0, 1 and 2 go to bits 16, 8 and 0, plane 3 to the top
// byte. Other plane numbers are ignored.
void convert_imported_rows(SInt32 columns, SInt32 left, SInt32 rows, SInt32 top, SInt32 rowBytes,
                           const UInt8* data, SInt16 plane, Boolean firstPlane) {
  if (plane < 0 || plane > 3) return;
  const int shift = plane == 3 ? 24 : 16 - 8 * plane;
  store_rows(columns, left, rows, top, rowBytes, data, 1,
             [shift, firstPlane](const UInt8* s, SInt32 n, UInt32* row) {
               const UInt32 keep = ~(0xFFu << shift);
               // Gives the cells a known opaque black before the first plane is merged. Setting
               // `firstPlane` for a later plane would erase those already stored.
               if (firstPlane) std::fill(row, row + n, 0xFF000000u);
               for (SInt32 x = 0; x < n; ++x) row[x] = (row[x] & keep) | UInt32(s[x]) << shift;
             });
}

// Returns a block for the caller to dispose of, with its length in *size, as near to `maximum` as
// memory allows; null and size 0 when even `minimum` cannot be had.
Ptr alloc_block_between(SInt32 minimum, SInt32 maximum, SInt32* size) {
  *size = 0;
  if (minimum < 1) minimum = 1;
  if (maximum < minimum) maximum = minimum;
  SInt64 free = SInt64(FreeMem()) - kHeapReserve;
  if (free < maximum) {
    // Only the shortfall is asked for: with 100 KB free and a maximum of 256 KB, 156 KB.
    release_tile_memory(SInt32(std::min<SInt64>(maximum - free, 0x7FFFFFFF)));
    free = SInt64(FreeMem()) - kHeapReserve;
  }
  // Free memory may be below the minimum, or negative after the reserve; the minimum is then tried
  // all the same.
  const SInt32 want = SInt32(std::clamp<SInt64>(free, minimum, maximum));
  if (Ptr p = NewPtr(want)) {
    *size = want;
    return p;
  }
  // Enough free memory in total need not mean one block of that size, so all lendable tile memory
  // is given up before the last two attempts.
  release_tile_memory(lendable_tile_memory());
  for (SInt32 s : {maximum, minimum})
    if (Ptr p = NewPtr(s)) {
      *size = s;
      return p;
    }
  return nullptr;
}

// Gives up half the tile pool unless the preference bit is set.
void trim_tile_pool_for_acquire() {
  if (!(preferences.preference_options & kPrefOptionHalfTilePool)) release_half_tile_pool();
}
