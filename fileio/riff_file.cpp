#include "fileio/riff_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "color/model/annotations.h"
#include "fileio/document_files.h"
#include "fileio/file_streams.h"
#include "fileio/thumbnails.h"
#include "resources/resource_ids.h"
#include "shell/framework/volumes.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/base/bigendian.h"
#include "platform/base/errors.h"
#include "platform/memory/memory.h"
#include "platform/osutils/intl.h"
#include "platform/resources/resources.h"
#include "selection/model/outline.h"
#include "selection/model/outline_set.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"
#include "shell/framework/strings.h"

namespace {

constexpr SInt16 kMsgReading = 1, kMsgSaving = 2;

void begin_titled_progress(SInt16 message) {
  Str255 title;
  GetIndString(title, res::string_list::message, message);
  begin_progress(title);
}

struct GridSource {
  TileGrid* grid;
  SInt32 first_column;
  SInt32 first_row;
  SInt32 columns;
};

Boolean read_grid_row(void* context, SInt32 row, UInt32* pixels) {
  auto* g = static_cast<GridSource*>(context);
  return tile_grid_read_row(g->grid, g->first_row + row, g->first_column, g->columns, pixels);
}

Rect clamped_wet_rect(const PictureRecord* p) {
  Rect r = p->wet_rect;
  r.top = std::clamp<SInt16>(r.top, 0, p->height);
  r.bottom = std::clamp<SInt16>(r.bottom, r.top, p->height);
  r.left = std::clamp<SInt16>(r.left, 0, p->width);
  r.right = std::clamp<SInt16>(r.right, r.left, p->width);
  return r;
}

bool has_wet_layer(const PictureRecord* p) { return p->wet_layer_on && p->wet_grid.entries != nullptr; }

void write_chunk(RasterStream* rs, Handle h, OSType type, const char* name) {
  Str255 pname;
  pname[0] = UInt8(std::strlen(name));
  std::memcpy(pname + 1, name, pname[0]);
  write_tagged_chunk(rs, h, type, 0, pname);
}

// Writes rows of a grid as a block; false when a tile could not be had.
bool write_grid_rows(RasterStream* rs, GridSource* source, SInt32 rows, UInt32* row, SInt32* done,
                     SInt32 total) {
  for (SInt32 y = 0; y < rows; y++) {
    if (!read_grid_row(source, y, row)) return false;
    write_raster_row(rs, row);
    if (total > 0) update_progress(SInt32(int64_t(++*done) * 65535 / total));
  }
  return true;
}

void store_native(char* at, UInt32 v) { std::memcpy(at, &v, 4); }
void store_native16(char* at, UInt16 v) { std::memcpy(at, &v, 2); }
UInt32 load_native(const char* at) {
  UInt32 v;
  std::memcpy(&v, at, 4);
  return v;
}
UInt16 load_native16(const char* at) {
  UInt16 v;
  std::memcpy(&v, at, 2);
  return v;
}

}  // namespace

Handle make_paper_color_chunk(PictureRecord* picture) {
  Handle h = NewHandle(4);
  if (h != nullptr) store_native(*h, picture->picture_paper_color);
  return h;
}

Handle make_floater_params(PictureRecord* f, SInt16 depth) {
  Handle h = NewHandleClear(kFloaterParamsSize);
  if (h == nullptr) return nullptr;
  char* p = *h;
  store_native(p + 0, UInt32(f->feather_radius_fixed));
  store_native(p + 4, UInt32(f->feather_limit));
  p[8] = f->marked ? 1 : 0;
  p[9] = f->is_group ? 1 : 0;
  p[10] = char(f->kept_flag);
  store_native16(p + 12, UInt16(f->composite_method));
  store_native16(p + 28, UInt16(depth));
  store_native16(p + 30, f->floater_opacity);
  std::memcpy(p + 32, f->picture_name, size_t(f->picture_name[0]) + 1);
  return h;
}

SInt16 apply_floater_params(PictureRecord* f, Handle params) {
  if (params == nullptr || GetHandleSize(params) < 32) return 1;
  const char* p = *params;
  SInt32 size = GetHandleSize(params);
  f->feather_radius_fixed = Fixed(load_native(p + 0));
  f->is_feathered = f->feather_radius_fixed > 0;
  f->feather_limit = Fixed(load_native(p + 4));
  f->marked = p[8] != 0;
  f->is_group = p[9] != 0;
  f->kept_flag = UInt8(p[10]);
  f->group_open = false;
  SInt16 method = SInt16(load_native16(p + 12));
  f->composite_method = (method < 0 || method > 5) ? 0 : method;
  SInt16 depth = SInt16(load_native16(p + 28));
  f->floater_opacity = load_native16(p + 30);
  if (size >= 32 + 256) {
    UInt8 len = std::min<UInt8>(UInt8(p[32]), 255);
    f->picture_name[0] = len;
    std::memcpy(f->picture_name + 1, p + 33, len);
  }
  return depth < 1 ? 1 : depth;
}

SInt32 count_floater_rows(PictureRecord* record) {
  SInt32 rows = 0;
  if (record->floaters.next == nullptr) return 0;
  for (ListHead* l = record->floaters.next; l != &record->floaters; l = l->next) {
    PictureRecord* f = picture_of_link(l);
    rows += f->is_group ? count_floater_rows(f) : f->height;
  }
  return rows;
}

// The thumbnail is stored by the writer once the file is complete.
void write_preview_and_side_chunks(PictureRecord* picture, RasterStream* rs) {
  if (rs == nullptr) return;
  if (Handle h = make_paper_color_chunk(picture)) {
    write_chunk(rs, h, FOURCC("PCOL"), "Paper Color");
    DisposeHandle(h);
  }
  if (Handle h = build_outline_set(&picture->outlines, false)) {
    write_chunk(rs, h, FOURCC("QVKT"), "Friskets");
    DisposeHandle(h);
  }
  if (Handle h = annotations_to_handle(&picture->annotations)) {
    write_chunk(rs, h, FOURCC("ANNO"), "Annotations");
    DisposeHandle(h);
  }
}

namespace {

void fill_picture_header(PictureRecord* p, RasterStream* rs, bool wet) {
  PictureFileHeader& h = rs->header;
  h.flags = UInt16(kImageMainPicture | (rs->uncompressed ? kImageUncompressed : 0) | (wet ? kImageWetLayer : 0));
  UInt32 res = UInt32(double(p->pixels_per_unit) * 65536.0 + 0.5);
  h.resolution_whole = UInt16(res >> 16);
  h.resolution_fraction = UInt16(res);
  float gamma = 1.8f;
  std::memcpy(&h.gamma_bits, &gamma, 4);
  if (wet) h.wet_rect = clamped_wet_rect(p);
}

void fill_floater_header(PictureRecord* picture, PictureRecord* f, RasterStream* rs) {
  PictureFileHeader& h = rs->header;
  UInt16 flags = kImageFloater;
  if (rs->uncompressed) flags |= kImageUncompressed;
  if (picture->current_floater == f) flags |= kImageCurrentFloater;
  if (f->is_masked) flags |= kImageOwnMask;
  if (f->is_mask_inverted) flags |= kImageMaskInverted;
  if (f->mask_limit_on) flags |= kImageBackgroundMask1;
  if (f->mask_limit_outside) flags |= kImageBackgroundMask2;
  h.flags = flags;
  h.resolution_whole = f->floater_opacity;
  h.top = f->selection_rect.top;
  h.left = f->selection_rect.left;
  h.feather = f->is_feathered ? UInt32(f->feather_radius_fixed) : 0;
}

}  // namespace

SInt16 save_riff_file(PictureRecord* picture) {
  show_watch_cursor();
  SInt16 r = write_riff_file(picture);
  show_arrow_cursor();
  return r;
}

SInt16 write_riff_file(PictureRecord* picture) {
  show_watch_cursor();
  SInt32 row_pixels = picture->width;
  UInt32* row = reinterpret_cast<UInt32*>(NewPtr(row_pixels * 4 + 64));
  if (row == nullptr) {
    show_message(res::message::out_of_memory);
    return 1;
  }
  const bool wet = has_wet_layer(picture);
  const bool uncompressed = picture->save_uncompressed;
  int64_t estimate = (int64_t(picture->width) * 4 + 3) * picture->height * (wet ? 2 : 1) + 320;
  if (!uncompressed) estimate /= 3;
  int64_t capacity = volume_capacity_bytes(picture->file_volume);
  if (capacity > 0 && capacity < 2097152) estimate = std::min<int64_t>(estimate, capacity - 65536);
  if (!create_document_file(picture, SInt32(std::clamp<int64_t>(estimate, 0, 0x7FFFFFFF)), kRiffFileType,
                            kRiffCreator)) {
    DisposePtr(reinterpret_cast<Ptr>(row));
    return 1;
  }
  bool failed = false;
  bool shown = false;
  if (!acquire_io_buffer(0)) {
    show_message(res::message::out_of_memory);
    finish_document_file(picture, false);
    DisposePtr(reinterpret_cast<Ptr>(row));
    return 1;
  }
  FileStream* s = &main_file_stream;
  stream_open_write(s, 0, 1);
  RasterStream* rs = open_raster_write(s, picture->height, picture->width, 7, uncompressed, 0);
  if (rs == nullptr) {
    show_message(res::message::out_of_memory);
    release_io_buffer();
    finish_document_file(picture, false);
    DisposePtr(reinterpret_cast<Ptr>(row));
    return 1;
  }
  fill_picture_header(picture, rs, wet);
  write_raster_header(rs);
  const Rect wr = wet ? clamped_wet_rect(picture) : Rect{0, 0, 0, 0};
  SInt32 total = picture->height + (wr.bottom - wr.top) + count_floater_rows(picture);
  SInt32 done = 0;
  GridSource src{&picture->pixel_grid, 0, 0, picture->width};
  if (build_raster_huffman_code(rs, read_grid_row, &src, row, true) < 0) failed = true;
  begin_titled_progress(kMsgSaving);
  begin_raster_block(rs, 0);
  if (!failed && !write_grid_rows(rs, &src, picture->height, row, &done, total)) failed = true;
  if (!failed && wet) {
    set_raster_block_size(rs, SInt16(wr.bottom - wr.top), SInt16(wr.right - wr.left));
    begin_raster_block(rs, 1);
    GridSource wsrc{&picture->wet_grid, wr.left, wr.top, wr.right - wr.left};
    if (!write_grid_rows(rs, &wsrc, wr.bottom - wr.top, row, &done, total)) failed = true;
  }
  write_preview_and_side_chunks(picture, rs);
  begin_floater_walk(&picture->floaters, true);
  PictureRecord* f = failed ? nullptr : next_floater();
  end_tagged_chunks(rs);
  close_raster_write(rs, f != nullptr);
  stream_flush(s);
  while (f != nullptr && !failed) {
    refill_tile_pool();
    if (f->width > row_pixels) {
      DisposePtr(reinterpret_cast<Ptr>(row));
      row_pixels = f->width;
      row = reinterpret_cast<UInt32*>(NewPtr(row_pixels * 4 + 64));
      if (row == nullptr) {
        show_message(res::message::out_of_memory);
        failed = shown = true;
        break;
      }
    }
    const bool pixels = !f->is_group && f->height > 0 && f->width > 0;
    rs = open_raster_write(s, pixels ? f->height : 0, pixels ? f->width : 0, 7, uncompressed, -1);
    if (rs == nullptr) {
      show_message(res::message::out_of_memory);
      failed = shown = true;
      break;
    }
    fill_floater_header(picture, f, rs);
    write_raster_header(rs);
    if (pixels) {
      GridSource fsrc{&f->pixel_grid, 0, 0, f->width};
      if (build_raster_huffman_code(rs, read_grid_row, &fsrc, row, false) < 0) failed = true;
      begin_raster_block(rs, 0);
      if (!failed && !write_grid_rows(rs, &fsrc, f->height, row, &done, total)) failed = true;
    }
    SInt16 depth = f->is_group ? SInt16(f->depth - 1) : f->depth;
    if (Handle h = make_floater_params(f, std::max<SInt16>(depth, 1))) {
      write_tagged_chunk(rs, h, FOURCC("IPAR"), 0, nullptr);
      DisposeHandle(h);
    }
    if (f->annotations.next != nullptr && !list_is_empty(&f->annotations))
      if (Handle h = annotations_to_handle(&f->annotations)) {
        write_tagged_chunk(rs, h, FOURCC("ANNO"), 0, nullptr);
        DisposeHandle(h);
      }
    if (f->outlines.next != nullptr && !list_is_empty(&f->outlines))
      if (Handle h = build_outline_set(&f->outlines, false)) {
        write_chunk(rs, h, FOURCC("QVKT"), "Friskets");
        DisposeHandle(h);
      }
    f = failed ? nullptr : next_floater();
    end_tagged_chunks(rs);
    close_raster_write(rs, f != nullptr);
  }
  stream_flush(s);
  OSErr sticky = s->sticky_error;
  release_io_buffer();
  end_progress();
  DisposePtr(reinterpret_cast<Ptr>(row));
  if (failed && !shown) show_message(res::message::out_of_memory);
  if (!failed && sticky != noErr) {
    show_message(res::message::file_not_written_disk_full);
    failed = true;
  }
  if (!finish_document_file(picture, !failed)) {
    if (!failed) show_message(res::message::file_not_written_disk_full);
    failed = true;
  }
  if (failed && last_replaced_same_type) show_message(res::message::file_kept_as_saved);
  if (!failed) store_picture_thumbnail(picture);
  return failed ? 1 : 0;
}

Boolean read_riff_header_size(SInt16 refNum, SInt16* rows, SInt16* columns) {
  UInt8 raw[kPictureHeaderSize];
  ParamBlockRec pb;
  pb.ioParam.ioRefNum = refNum;
  pb.ioParam.ioBuffer = reinterpret_cast<Ptr>(raw);
  pb.ioParam.ioReqCount = kPictureHeaderSize;
  pb.ioParam.ioPosMode = fsFromStart;
  pb.ioParam.ioPosOffset = 0;
  OSErr err = PBRead(&pb, false);
  if (pb.ioParam.ioActCount != kPictureHeaderSize || (err != noErr && err != eofErr)) return false;
  PictureFileHeader h;
  unpack_picture_file_header(raw, &h);
  *rows = h.rows;
  *columns = h.columns;
  return true;
}

void read_riff_side_chunks(PictureRecord* picture, RasterStream* rs) {
  Handle h = read_tagged_chunk(rs, FOURCC("PCOL"), 0, nullptr);
  picture->picture_paper_color = (h != nullptr && GetHandleSize(h) >= 4) ? load_native(*h) : kNoPaperColor;
  if (h) DisposeHandle(h);
  if (picture->outlines.next != nullptr && !list_is_empty(&picture->outlines)) free_outline_list(&picture->outlines);
  picture->mask_from_outlines = false;
  picture->frisket_display_on = false;
  picture->mask_limit_on = false;
  h = read_tagged_chunk(rs, FOURCC("QVKT"), 0, nullptr);
  if (h != nullptr) {
    parse_outline_set(&picture->outlines, h, false);
    picture->outlines_changed = true;
    DisposeHandle(h);
  }
  free_color_annotations(&picture->annotations);
  h = read_tagged_chunk(rs, FOURCC("ANNO"), 0, nullptr);
  if (h != nullptr) {
    annotations_from_handle(&picture->annotations, h);
    DisposeHandle(h);
  }
  picture->mask_made_otherwise = true;
}

namespace {

Boolean switch_wet_layer_on(PictureRecord* p) {
  if (p->wet_grid.entries == nullptr &&
      !create_tile_grid(&p->wet_grid, p, p->width, p->height, kGridEntriesOnly))
    return false;
  p->wet_layer_on = true;
  return true;
}

void union_rect(Rect* into, const Rect& r, bool* any) {
  if (r.bottom <= r.top || r.right <= r.left) return;
  if (!*any) {
    *into = r;
    *any = true;
    return;
  }
  into->top = std::min(into->top, r.top);
  into->left = std::min(into->left, r.left);
  into->bottom = std::max(into->bottom, r.bottom);
  into->right = std::max(into->right, r.right);
}

// A group's bounds are the union of its members' bounds.
Rect compute_group_bounds(PictureRecord* group) {
  Rect r{0, 0, 0, 0};
  bool any = false;
  for (ListHead* l = group->floaters.next; l != &group->floaters; l = l->next) {
    PictureRecord* m = picture_of_link(l);
    Rect mr = m->is_group ? compute_group_bounds(m) : m->selection_rect;
    union_rect(&r, mr, &any);
  }
  group->selection_rect = r;
  return r;
}

// The largest feather the floater's outlines leave room for inside it.
Fixed feather_room(PictureRecord* f) {
  update_outline_list_bounds(&f->outlines);
  int64_t room = int64_t(1000) << 16;
  bool any = false;
  Fixed left = 0, top = 0, right = 0, bottom = 0;
  for (ListHead* l = f->outlines.next; l != &f->outlines; l = l->next) {
    OutlineRecord* o = outline_of(l);
    if (!any) {
      left = o->left, top = o->top, right = o->right, bottom = o->bottom;
      any = true;
    } else {
      left = std::min(left, o->left), top = std::min(top, o->top);
      right = std::max(right, o->right), bottom = std::max(bottom, o->bottom);
    }
  }
  if (any) {
    room = std::min<int64_t>(room, left);
    room = std::min<int64_t>(room, top);
    room = std::min<int64_t>(room, (int64_t(f->width) << 16) - right);
    room = std::min<int64_t>(room, (int64_t(f->height) << 16) - bottom);
  }
  return Fixed(std::max<int64_t>(room, 0));
}

// Puts the number in place of the message's "%d" (appends it when there is none).
void format_number_message(Str255 text, ConstStringPtr number) {
  std::string t(reinterpret_cast<const char*>(text + 1), text[0]);
  std::string n(reinterpret_cast<const char*>(number + 1), number[0]);
  size_t at = t.find("%d");
  if (at == std::string::npos) {
    t += n;
  } else {
    t.replace(at, 2, n);
  }
  if (t.size() > 255) t.resize(255);
  text[0] = UInt8(t.size());
  std::memcpy(text + 1, t.data(), t.size());
}

struct ReadState {
  SInt32 length;
  SInt32 rows_done;
};

void show_read_progress(FileStream* s, SInt32 length) {
  if (length <= 0) return;
  update_progress(SInt32(std::min<int64_t>(int64_t(stream_tell(s)) * 65535 / length, 65535)));
}

// Reads a block's rows into a grid; 0 or the row answer that stopped it.
SInt16 read_grid_rows(RasterStream* rs, TileGrid* grid, SInt32 first_row, SInt32 first_column, SInt32 rows,
                      SInt32 columns, UInt32* row, SInt32 length, bool* no_tile) {
  for (SInt32 y = 0; y < rows; y++) {
    SInt16 r = read_raster_row(rs, row);
    if (r != 0) return r;
    if (!tile_grid_write_row(grid, first_row + y, first_column, columns, row)) {
      *no_tile = true;
      return 1;
    }
    show_read_progress(rs->stream, length);
  }
  return 0;
}

}  // namespace

PictureRecord* read_riff_file(const FSSpec* spec, Boolean into_current) {
  (void)into_current;  // the caller swaps a revert's record in
  if (!acquire_io_buffer(65536)) {
    show_message(res::message::out_of_memory);
    return nullptr;
  }
  FileStream* s = &main_file_stream;
  SInt32 length = stream_open_read(s, 0, 1, 0);
  RasterOpenResult result;
  RasterStream* rs = open_raster_read(s, 256, 0, &result);
  if (rs == nullptr) {
    show_message(result == kRasterNoMemory ? res::message::out_of_memory : res::message::picture_damaged);
    release_io_buffer();
    return nullptr;
  }
  if (rs->pixel_kind != 0 && rs->pixel_kind != 7) {
    show_message(res::message::unreadable_photoshop);
    close_raster_stream(rs);
    release_io_buffer();
    return nullptr;
  }
  const PictureFileHeader ph = rs->header;
  SInt32 row_pixels = std::max<SInt32>(rs->columns, 1);
  UInt32* row = reinterpret_cast<UInt32*>(NewPtr(row_pixels * 4 + 64));
  if (row == nullptr) {
    show_message(res::message::out_of_memory);
    close_raster_stream(rs);
    release_io_buffer();
    return nullptr;
  }
  auto finish = [&](PictureRecord* answer) {
    if (rs != nullptr) close_raster_stream(rs);
    end_progress();
    DisposePtr(reinterpret_cast<Ptr>(row));
    release_io_buffer();
    return answer;
  };
  // A picture of no pixels is a damaged file, not a lack of memory.
  if (rs->rows <= 0 || rs->columns <= 0) {
    show_message(res::message::picture_damaged);
    return finish(nullptr);
  }
  PictureRecord* p = new_picture_record(rs->rows, rs->columns, spec);
  if (p == nullptr) {
    show_message(res::message::no_memory_to_resize);
    return finish(nullptr);
  }
  const bool wet = (ph.flags & kImageWetLayer) != 0;
  if (wet && !switch_wet_layer_on(p)) {
    show_message(res::message::no_memory_to_resize);
    dispose_picture_record(p);
    return finish(nullptr);
  }
  p->save_uncompressed = (ph.flags & kImageUncompressed) != 0;
  p->pixels_per_unit = rs->resolution;
  p->resolution_unit = (ph.flags & kImagePerCentimetre) ? 2 : 1;
  p->codec_parameter = rs->levels;
  p->codec_method = rs->pixel_kind;
  p->file_format = 1;
  begin_titled_progress(kMsgReading);
  bool no_tile = false;
  SInt16 r = read_grid_rows(rs, &p->pixel_grid, 0, 0, rs->rows, rs->columns, row, length, &no_tile);
  if (r == 0 && wet) {
    Rect wr = ph.wet_rect;
    bool fits = wr.top >= 0 && wr.left >= 0 && wr.bottom >= wr.top && wr.right >= wr.left &&
                wr.bottom <= p->height && wr.right <= p->width;
    if (!fits || !seek_raster_block(rs, 1) ||
        !set_raster_block_size(rs, SInt16(wr.bottom - wr.top), SInt16(wr.right - wr.left))) {
      r = 2;
    } else {
      Boolean undo = p->undo_disabled;
      p->undo_disabled = true;
      r = read_grid_rows(rs, &p->wet_grid, wr.top, wr.left, wr.bottom - wr.top, wr.right - wr.left, row, length,
                         &no_tile);
      p->undo_disabled = undo;
      p->wet_layer_painted = true;
      p->wet_rect = wr;
    }
  }
  if (r != 0) {
    show_message(no_tile ? res::message::out_of_memory : res::message::picture_damaged);
    dispose_picture_record(p);
    return finish(nullptr);
  }
  read_riff_side_chunks(p, rs);

  // Floaters: each image names the next; the parent stack follows the
  // depths stored with them.
  PictureRecord* parents[kRiffNestingLimit + 1];
  PictureRecord* parent = p;
  SInt16 nesting = 0;
  SInt16 number = 0;
  int64_t base = 0;
  UInt32 next = ph.next_offset;
  while (next != 0) {
    close_raster_stream(rs);
    rs = nullptr;
    int64_t at = base + next;
    if ((next & 1) || at + kPictureHeaderSize > length) {
      show_message(res::message::picture_damaged);
      break;
    }
    refill_tile_pool();
    rs = open_raster_read(s, 256, SInt32(at), &result);
    if (rs == nullptr) {
      show_message(result == kRasterNoMemory ? res::message::out_of_memory : res::message::picture_damaged);
      break;
    }
    base = at;
    const PictureFileHeader fh = rs->header;
    next = fh.next_offset;
    if (rs->columns > row_pixels) {
      DisposePtr(reinterpret_cast<Ptr>(row));
      row_pixels = rs->columns;
      row = reinterpret_cast<UInt32*>(NewPtr(row_pixels * 4 + 64));
      if (row == nullptr) {
        show_message(res::message::out_of_memory);
        break;
      }
    }
    const bool pixels = rs->rows > 0 && rs->columns > 0;
    ensure_open_pictures_list();
    list_insert_after(open_pictures.prev, &p->link);
    PictureRecord* f = new_floater_record(pixels ? rs->rows : 0, pixels ? rs->columns : 0);
    list_unlink(&p->link);
    list_init(&p->link);
    if (f == nullptr) {
      show_message(res::message::no_memory_for_floater);
      break;
    }
    f->is_masked = (fh.flags & kImageOwnMask) != 0;
    f->is_mask_inverted = (fh.flags & kImageMaskInverted) != 0;
    f->mask_limit_on = (fh.flags & kImageBackgroundMask1) != 0;
    f->mask_limit_outside = (fh.flags & kImageBackgroundMask2) != 0;
    f->selection_rect = Rect{fh.top, fh.left, SInt16(fh.top + f->height), SInt16(fh.left + f->width)};
    f->floater_opacity = fh.resolution_whole;
    f->feather_radius_fixed = Fixed(fh.feather);
    f->is_feathered = f->feather_radius_fixed > 0;
    list_insert_after(parent->floaters.prev, &f->link);
    Str255 name;
    GetIndString(name, res::string_list::message, res::message::floater_name);
    Str255 num;
    NumToString(++number, num);
    format_number_message(name, num);
    copy_pstring(f->picture_name, name, sizeof f->picture_name);
    if (fh.flags & kImageCurrentFloater) {
      // Both selection flags: a current floater without an active selection
      // could be dragged but never picked with a click.
      p->current_floater = f;
      p->marked = true;
      f->marked = true;
      p->floater_selected = true;
      p->selection_rect = f->selection_rect;
      p->selection_window_rect = f->selection_rect;
    }
    if (pixels) {
      r = read_grid_rows(rs, &f->pixel_grid, 0, 0, rs->rows, rs->columns, row, length, &no_tile);
      if (r != 0) {
        show_message(no_tile ? res::message::out_of_memory : res::message::picture_damaged);
        break;
      }
    }
    if (Handle h = read_tagged_chunk(rs, FOURCC("IPAR"), 0, nullptr)) {
      SInt16 depth = apply_floater_params(f, h);
      DisposeHandle(h);
      if (pixels) f->is_group = false;  // a group holds no pixels of its own
      while (depth < nesting + 1 && nesting > 0) {
        PictureRecord* outer = parents[--nesting];
        list_unlink(&f->link);
        list_insert_after(outer->floaters.prev, &f->link);
        parent = outer;
      }
      if (f->is_group) {
        if (nesting >= kRiffNestingLimit) {
          show_message(res::message::picture_damaged);
          break;
        }
        parents[nesting++] = parent;
        parent = f;
      }
    }
    if (Handle h = read_tagged_chunk(rs, FOURCC("ANNO"), 0, nullptr)) {
      annotations_from_handle(&f->annotations, h);
      DisposeHandle(h);
    }
    if (f->is_masked)
      if (Handle h = read_tagged_chunk(rs, FOURCC("QVKT"), 0, nullptr)) {
        if (GetHandleSize(h) >= 4 && load_native(*h) == UInt32(kOutlineSetMagic)) {
          parse_outline_set(&f->outlines, h, false);
          f->feather_limit = std::max<Fixed>(f->feather_radius_fixed, feather_room(f));
        }
        DisposeHandle(h);
      }
  }
  for (ListHead* l = p->floaters.next; l != &p->floaters; l = l->next)
    if (picture_of_link(l)->is_group) compute_group_bounds(picture_of_link(l));
  return finish(p);
}
