// Reads a TIFF file's full image: grey of 1, 4, 6 or 8 bits, 8-bit palette
// and 8-bit RGB, chunky or planar, in strips, uncompressed or in one of
// the codings of tiff_codecs.h.
#include <algorithm>
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_readers.h"
#include "fileio/rgb_rows.h"
#include "fileio/tiff_codecs.h"
#include "fileio/tiff_directory.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

enum : UInt32 {
  kNone = 1,
  kCcitt = 2,
  kLzw = 5,
  kPackBits = 32773,
  kThunderScan = 32809,
  kRefusedOwnCoding = 32865,
};
// The most bytes an LZW strip may decode to, since it is held whole in memory. Rows of 3,000 bytes
// allow 87 to a strip (261,000); 88 would make 264,000 and be refused.
constexpr SInt32 kLzwStripLimit = 262144;
constexpr SInt32 kMaxSide = 32767;

// Every read seeks first and so moves the stream's position; strip reading therefore seeks again
// at the start of each strip instead of relying on where the stream was left.
bool stream_source_read(void* context, UInt32 position, void* bytes, UInt32 count) {
  auto* s = static_cast<FileStream*>(context);
  stream_seek(s, SInt32(position));
  return stream_read(s, bytes, SInt32(count)) == 0;
}

// One plane's strips and what is left of the current one.
struct Plane {
  // Plane 0 reads through main_file_stream, planes 1 and 2 through their own_stream, so that a
  // planar image keeps three reading positions. The pointer may lead into this same struct, so a
  // Plane in use must not be moved or copied.
  FileStream* stream;
  FileStream own_stream;
  UInt32* offsets;     // strips_per_plane
  UInt32* counts;      // strips_per_plane
  UInt8* row;          // stored row, with room to spare
  const UInt8* data;   // the current stored row: `row`, the stream's share or the decoded strip
  UInt8* strip;        // compressed strip
  size_t strip_size;   // its bytes that were read
  size_t strip_at;     // bytes used (PackBits, ThunderScan)
  CodeBits bits;       // CCITT
  UInt8* decoded;      // LZW: the decoded strip
  size_t decoded_size;
  bool strip_short;    // the file ended inside the strip
};

struct TiffReader {
  TiffSource source;
  TiffDirectory dir;
  SInt32 width, height;
  UInt32 bits, compression;
  bool rgb, palette, white_is_zero, predictor;
  SInt16 planes;
  SInt32 row_bytes;  // per plane
  SInt32 rows_per_strip, strips;
  // With no strip begun and no rows left, the first call of decode_tiff_strip starts strip 0.
  SInt32 strip_index = -1, strip_rows_left = 0, strip_row = 0;
  size_t largest_strip = 0;
  Plane plane[3] = {};
  LzwTable* lzw = nullptr;
  UInt32 colors[256];
  UInt8 levels[256];
  // Sticky: once set, the remaining rows come out white and read_tiff throws the picture away.
  // ended_early, in contrast, keeps the picture with white rows where data were missing.
  bool decode_error = false;
  bool ended_early = false;
};

// Can be called at any stage of setting up, because buffers not yet allocated are null and are
// passed over. Plane::data is not freed: it only points into the row, the decoded strip or the
// stream's memory.
void free_reader(TiffReader* r) {
  for (Plane& p : r->plane) {
    for (void* b : {static_cast<void*>(p.offsets), static_cast<void*>(p.counts), static_cast<void*>(p.row),
                    static_cast<void*>(p.strip), static_cast<void*>(p.decoded)})
      if (b) DisposePtr(static_cast<Ptr>(b));
    p = Plane{};
  }
  if (r->lzw) DisposePtr(reinterpret_cast<Ptr>(r->lzw));
  r->lzw = nullptr;
}

// The limit keeps the size positive when it is cast to the signed Size; callers treat the null as
// being out of memory.
Ptr new_bytes(size_t n) { return n > 0x7FFFFFF0 ? nullptr : NewPtr(Size(n)); }

// The checks of the directory, in the order the messages rank them; 0 when
// the image can be read.
SInt16 check_directory(TiffReader* r) {
  const TiffDirectory& d = r->dir;
  // One bit per sample and no compression are what TIFF assumes when these tags are absent.
  UInt32 bits = 1, compression = 1;
  if (d.bits_per_sample.type && !tiff_field_item(&r->source, d, d.bits_per_sample, 0, &bits))
    return res::message::unreadable_tiff;
  if (d.compression.type && !tiff_field_item(&r->source, d, d.compression, 0, &compression))
    return res::message::unreadable_tiff;
  r->bits = bits;
  r->compression = compression;
  // The predictor is only looked at for LZW, where 1 (none) and 2 (horizontal differencing) can be
  // handled.
  const bool known = compression == kNone || compression == kCcitt || compression == kPackBits ||
                     compression == kThunderScan || (compression == kLzw && d.predictor < 3);
  if (compression == kRefusedOwnCoding) return res::message::compression_unsupported;
  if (!known) return res::message::unreadable_image_kind;
  if (d.photometric >= 4) return res::message::unreadable_tiff_color;
  r->palette = d.photometric == 3;
  r->rgb = d.photometric == 2 && d.samples_per_pixel == 3;
  // RGB of another sample count is no image this reader knows.
  if (d.photometric == 2 && !r->rgb) return res::message::unreadable_tiff_color;
  const bool colour = r->rgb || r->palette;
  if (colour ? bits != 8 : (bits != 1 && bits != 4 && bits != 6 && bits != 8)) return res::message::unreadable_tiff;
  // A sample count of 0 means the tag was absent, which is accepted for grey and palette images
  // but not for RGB.
  if (!r->rgb && d.samples_per_pixel > 1) return res::message::unreadable_tiff;
  if (d.planar_configuration != 1 && !(d.planar_configuration == 2 && colour)) return res::message::unreadable_tiff;
  // The one-bit codings make no sense for other depths.
  if ((compression == kCcitt && bits != 1) || (compression == kThunderScan && bits != 4))
    return res::message::unreadable_image_kind;
  // Absent sizes are still -1 here and fail with the rest. The upper bound keeps later row and
  // strip products within range: the widest RGB row is 32,767 * 3 = 98,301 bytes.
  if (d.width < 1 || d.height < 1 || d.width > kMaxSide || d.height > kMaxSide) return res::message::unreadable_tiff;
  // The map needs 256 SHORTs for each of red, green and blue, 768 in all.
  if (r->palette && (d.color_map.count < 768 || d.color_map.type != 3)) return res::message::unreadable_tiff;
  r->width = SInt32(d.width);
  r->height = SInt32(d.height);
  r->white_is_zero = d.photometric == 0;
  r->predictor = compression == kLzw && d.predictor == 2;
  r->planes = (r->rgb && d.planar_configuration == 2) ? 3 : 1;
  const SInt32 samples = (r->rgb && r->planes == 1) ? 3 : 1;
  // Rows are padded to whole bytes: 5 pixels of 6 bits are 30 bits, so 4 bytes. A planar RGB row
  // counts one sample per pixel, as each plane stores its own rows.
  r->row_bytes = SInt32((int64_t(r->width) * bits * samples + 7) / 8);
  return 0;
}

// A strip's bytes that lie in the file: no strip is read past its end.
size_t clipped_count(const TiffReader* r, const Plane& p, SInt32 i) {
  // An offset at or past the file's end leaves no room; testing that first keeps the unsigned
  // subtraction from wrapping. With a 1,000-byte file, a strip at 900 that claims 300 bytes is
  // clipped to 100.
  const UInt32 room = p.offsets[i] < r->source.length ? r->source.length - p.offsets[i] : 0;
  return std::min(p.counts[i], room);
}

// Strip plan, offsets and byte counts; 0 or the message.
SInt16 plan_strips(TiffReader* r) {
  const TiffDirectory& d = r->dir;
  const UInt32 offsets = d.strip_offsets.count;
  if (offsets == 0) return res::message::unreadable_tiff;
  SInt64 rps = d.rows_per_strip;
  if (rps == 0) return res::message::unreadable_tiff;
  bool single = offsets == 1 && (rps < 0 || rps >= r->height);
  // An absent or oversized row count means strips as tall as the image. A lone offset with fewer
  // rows than the image keeps its count and fails the test of needed strips below.
  if (single || (offsets >= 2 && (rps < 0 || rps > r->height))) rps = r->height;
  r->rows_per_strip = SInt32(rps);
  // Rounded up, so a shorter last strip is counted: 100 rows at 30 to a strip make 4.
  r->strips = SInt32((r->height + rps - 1) / rps);
  const UInt32 needed = UInt32(r->strips) * UInt32(r->planes);
  if (offsets < needed) return res::message::unreadable_tiff;
  // A planar file lists all strips of the first plane, then the second, then the third: of 12
  // offsets, plane 1 starts at item 4.
  const UInt32 per_plane = r->planes == 3 ? offsets / 3 : offsets;
  const bool counts_given = d.strip_byte_counts.type != 0;
  if (!single && counts_given && d.strip_byte_counts.count < offsets) return res::message::unreadable_tiff;
  // The length of a compressed strip cannot be worked out from the image's size, so without byte
  // counts only a single strip, or uncompressed data, can be read.
  if (!single && !counts_given && r->compression != kNone) return res::message::unreadable_tiff;
  for (SInt16 k = 0; k < r->planes; ++k) {
    Plane& p = r->plane[k];
    p.offsets = reinterpret_cast<UInt32*>(new_bytes(size_t(r->strips) * 4));
    p.counts = reinterpret_cast<UInt32*>(new_bytes(size_t(r->strips) * 4));
    if (!p.offsets || !p.counts) return res::message::out_of_memory;
    if (!tiff_field_items(&r->source, d, d.strip_offsets, k * per_plane, UInt32(r->strips), p.offsets))
      return res::message::unreadable_tiff;
    if (single) {
      // The one strip runs to the end of the file.
      p.counts[0] = p.offsets[0] < r->source.length ? r->source.length - p.offsets[0] : 0;
    } else if (counts_given) {
      if (!tiff_field_items(&r->source, d, d.strip_byte_counts, k * per_plane, UInt32(r->strips), p.counts))
        return res::message::unreadable_tiff;
    } else {
      // Uncompressed rows are read straight from the stream without consulting these counts, so
      // the size of a full strip will do even for a shorter last one.
      for (SInt32 i = 0; i < r->strips; ++i) p.counts[i] = UInt32(r->row_bytes) * UInt32(r->rows_per_strip);
    }
    for (SInt32 i = 0; i < r->strips; ++i) r->largest_strip = std::max(r->largest_strip, clipped_count(r, p, i));
  }
  if (r->compression == kLzw && int64_t(r->row_bytes) * r->rows_per_strip > kLzwStripLimit)
    return res::message::unreadable_image_kind;
  return 0;
}

SInt16 allocate_buffers(TiffReader* r) {
  const size_t row = r->planes == 3 ? size_t(r->row_bytes) + 128 : size_t(r->row_bytes) * 4 + 512;
  for (SInt16 k = 0; k < r->planes; ++k) {
    Plane& p = r->plane[k];
    p.row = reinterpret_cast<UInt8*>(new_bytes(row));
    if (!p.row) return res::message::out_of_memory;
    if (r->compression != kNone) {
      // Sized for the largest strip as clipped to the file, so plan_strips has to run first. The
      // minimum of 1 avoids asking for an empty block when no strip has bytes in the file.
      p.strip = reinterpret_cast<UInt8*>(new_bytes(std::max<size_t>(r->largest_strip, 1)));
      if (!p.strip) return res::message::out_of_memory;
    }
    if (r->compression == kLzw) {
      p.decoded = reinterpret_cast<UInt8*>(new_bytes(size_t(r->row_bytes) * size_t(r->rows_per_strip)));
      if (!p.decoded) return res::message::out_of_memory;
    }
  }
  // One table serves all planes, because start_strip decodes each plane's strip to its end before
  // it turns to the next.
  if (r->compression == kLzw) {
    r->lzw = reinterpret_cast<LzwTable*>(NewPtr(sizeof(LzwTable)));
    if (!r->lzw) return res::message::out_of_memory;
    init_lzw_table(r->lzw);
  }
  return 0;
}

void read_color_map(TiffReader* r) {
  UInt32 v[768];
  // On failure the colours are set to black, but the error flag already condemns the picture:
  // every row comes out white and read_tiff reports that it could not be decoded.
  if (!tiff_field_items(&r->source, r->dir, r->dir.color_map, 0, 768, v)) {
    for (UInt32& c : r->colors) c = 0xFF000000u;
    r->decode_error = true;
    return;
  }
  // The map holds 256 reds, then 256 greens, then 256 blues, in 16 bits; the high byte of each is
  // kept, so 0x80FF becomes 0x80.
  for (int i = 0; i < 256; ++i)
    r->colors[i] = 0xFF000000u | ((v[i] >> 8) & 0xFF) << 16 | ((v[256 + i] >> 8) & 0xFF) << 8 | ((v[512 + i] >> 8) & 0xFF);
}

void make_level_table(TiffReader* r) {
  const SInt32 levels = r->bits == 1 ? 2 : r->bits == 4 ? 16 : r->bits == 6 ? 64 : 256;
  // Spreads the samples over 0 to 255 in equal steps: a 4-bit 15 gives 15 * 256 / 16 = 240 and a
  // 6-bit 63 gives 252, while 8-bit samples stay as they are. Entries above the depth's range are
  // capped at 255.
  for (SInt32 k = 0; k < 256; ++k) r->levels[k] = UInt8(std::min<SInt32>(k * 256 / levels, 255));
}

// The next strip of every plane: its bytes read (compressed data) and,
// for LZW, decoded.
void start_strip(TiffReader* r) {
  ++r->strip_index;
  const SInt32 s = r->strip_index;
  // The last strip holds what remains: 100 rows at 30 to a strip leave 99 % 30 + 1 = 10. Taking 1
  // off before and adding it after gives a full 30 for 90 rows, where 90 % 30 would give 0.
  r->strip_rows_left = s == r->strips - 1 ? (r->height - 1) % r->rows_per_strip + 1 : r->rows_per_strip;
  r->strip_row = 0;
  for (SInt16 k = 0; k < r->planes; ++k) {
    Plane& p = r->plane[k];
    stream_seek(p.stream, SInt32(p.offsets[s]));
    p.strip_short = false;
    if (r->compression == kNone) continue;
    const size_t count = clipped_count(r, p, s);
    // Remembers that the file, not the coding, cut the strip, which later decides between white
    // rows and a damaged picture.
    p.strip_short = count < p.counts[s];
    p.strip_size = count;
    p.strip_at = 0;
    p.bits = CodeBits{p.strip, count, 0};
    if (count > 0 && stream_read(p.stream, p.strip, SInt32(count)) != 0) {
      p.strip_size = 0;
      p.strip_short = true;
    }
    if (r->compression == kLzw) {
      const size_t capacity = size_t(r->row_bytes) * size_t(r->rows_per_strip);
      // A strip the file cuts short keeps what it decoded to.
      if (!lzw_decode_strip(r->lzw, p.strip, p.strip_size, p.decoded, capacity, &p.decoded_size) &&
          !p.strip_short)
        r->decode_error = true;
    }
  }
}

// A plane's stored row of the current strip, at p.data (read where it
// lies when it can be, else into p.row); false when it could not be had.
bool plane_row(TiffReader* r, Plane& p, bool wanted) {
  const SInt32 n = r->row_bytes;
  p.data = p.row;
  switch (r->compression) {
    case kNone: {
      // An unwanted row still has to move the stream on. The CCITT, PackBits and ThunderScan rows
      // below are decoded either way, as the place of the next row is only known once this one is
      // read.
      if (!wanted) return !stream_skip(p.stream, n);
      // A null here does not yet mean missing data: the row is then copied into p.row, and only a
      // failure of that read counts.
      if (const UInt8* in = stream_take(p.stream, n)) {
        p.data = in;
        return true;
      }
      return stream_read(p.stream, p.row, n) == 0;
    }
    // The decoder sets black pixels to 1, whereas convert_row takes 1 as white; for images stored
    // with white as zero, decode_tiff_strip inverts the row in between.
    case kCcitt: return ccitt_decode_row(&p.bits, p.row, r->width);
    case kPackBits: return packbits_decode_row(p.strip, p.strip_size, &p.strip_at, p.row, n);
    case kThunderScan: return thunderscan_decode_row(p.strip, p.strip_size, &p.strip_at, p.row, r->width);
    case kLzw: {
      const size_t at = size_t(r->strip_row) * size_t(n);
      // Only rows decoded in full are given out: with 100-byte rows and 250 bytes decoded, rows 0
      // and 1 are had and row 2 is not.
      if (at + size_t(n) > p.decoded_size) return false;
      p.data = p.decoded + at;
      return true;
    }
    default: return false;
  }
}

// Expects rows with differencing undone and white as the highest value. Pixels are 0xAARRGGBB with
// full alpha, and multiplying a grey level by 0x010101 copies it to all three colours.
void convert_row(TiffReader* r, UInt32* out) {
  const SInt32 w = r->width;
  const UInt8* s = r->plane[0].data;
  const UInt8* t = r->levels;
  if (r->rgb && r->planes == 3) {
    const UInt8 *g = r->plane[1].data, *b = r->plane[2].data;
    for (SInt32 x = 0; x < w; ++x) out[x] = 0xFF000000u | UInt32(s[x]) << 16 | UInt32(g[x]) << 8 | b[x];
  } else if (r->rgb) {
    rgb_bytes_to_opaque_pixels(s, w, out);
  } else if (r->palette) {
    for (SInt32 x = 0; x < w; ++x) out[x] = r->colors[s[x]];
  } else if (r->bits == 1) {
    for (SInt32 x = 0; x < w; ++x) out[x] = (s[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
  } else if (r->bits == 4) {
    // The left pixel of each pair is in the high four bits, so even x shifts by 4.
    for (SInt32 x = 0; x < w; ++x) out[x] = 0xFF000000u | 0x010101u * t[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
  } else if (r->bits == 6) {
    for (SInt32 x = 0; x < w; ++x) {
      const SInt32 bit = x * 6;
      // A 6-bit sample can straddle two bytes, so both are joined before shifting. Pixel 1 starts
      // at bit 6: shifting the 16-bit pair right by 10 - 6 = 4 leaves its six bits at the bottom.
      const UInt32 pair = UInt32(s[bit >> 3]) << 8 | s[(bit >> 3) + 1];
      out[x] = 0xFF000000u | 0x010101u * t[(pair >> (10 - (bit & 7))) & 63];
    }
  } else {
    for (SInt32 x = 0; x < w; ++x) out[x] = 0xFF000000u | 0x010101u * t[s[x]];
  }
}

void white_row(UInt32* out, SInt32 width) { std::fill(out, out + width, kWhiteRowPixel); }

// The next row of the image as pixels, or skipped when `out` is none.
void decode_tiff_strip(TiffReader* r, UInt32* out) {
  if (r->decode_error || r->strip_index >= r->strips) {
    if (out) white_row(out, r->width);
    return;
  }
  if (r->strip_rows_left == 0) {
    start_strip(r);
    if (r->strip_index >= r->strips) {
      if (out) white_row(out, r->width);
      return;
    }
  }
  bool got = true, short_strip = false;
  for (SInt16 k = 0; k < r->planes; ++k) {
    Plane& p = r->plane[k];
    short_strip = short_strip || p.strip_short;
    // The loop goes on after a failure so that every plane gets its turn at this row and the
    // planes stay in step.
    if (!plane_row(r, p, out != nullptr)) got = false;
  }
  --r->strip_rows_left;
  ++r->strip_row;
  // start_strip may have set the flag during this very call, when an LZW strip turned out to be
  // broken.
  if (r->decode_error) {
    if (out) white_row(out, r->width);
    return;
  }
  if (!got) {
    // Data that end with the file leave white rows; data that break inside
    // the file are damaged.
    if (short_strip || r->compression == kNone) r->ended_early = true;
    else r->decode_error = true;
    if (out) white_row(out, r->width);
    return;
  }
  if (!out) return;
  for (SInt16 k = 0; k < r->planes; ++k) {
    Plane& p = r->plane[k];
    // The decoded strip is this reader's own and each row of it is undone
    // once; the stream's share is not written to.
    if (r->predictor) {
      // strip_row has already moved on to the next row, hence the - 1. Differencing comes only
      // with LZW, so the row lies in the decoded strip, and p.data, which points there too, sees
      // the sums.
      UInt8* row = p.decoded + size_t(r->strip_row - 1) * size_t(r->row_bytes);
      // Chunky RGB adds the same colour of the pixel before, three bytes back; otherwise the
      // neighbour is one byte back. Sums wrap at 8 bits: stored 10, 5, 251 become 10, 15, 10.
      undo_horizontal_predictor(row, r->row_bytes, (r->rgb && r->planes == 1) ? 3 : 1);
    }
    if (r->white_is_zero) {
      // The result goes to p.row because p.data may be the stream's memory. Flipping all bits
      // inverts every packed depth at once: a 4-bit 0 becomes 15, an 8-bit 0 becomes 255.
      for (SInt32 i = 0; i < r->row_bytes; ++i) p.row[i] = UInt8(~p.data[i]);
      p.data = p.row;
    }
  }
  convert_row(r, out);
}

}  // namespace

// The steps depend on one another: check_directory sets the planes and row size that plan_strips
// needs, and that sets the strip sizes allocate_buffers needs. The picture is made only after all
// of them succeed. Once the reader is allocated, every way out, success included, goes through
// fail.
PictureRecord* read_tiff(const FSSpec* file, Boolean) {
  SInt32 length = 0;
  if (!begin_foreign_read(32768, &length)) return nullptr;
  auto* r = reinterpret_cast<TiffReader*>(NewPtrClear(sizeof(TiffReader)));
  if (r == nullptr) {
    show_message(res::message::out_of_memory);
    end_foreign_read(nullptr);
    return nullptr;
  }
  // Cleared memory alone would not do: members such as strip_index need their declared starting
  // values.
  new (r) TiffReader{};
  UInt32* row = nullptr;
  // With message 0 it only cleans up and shows nothing. It takes row by reference, so it hands on
  // null until the row is allocated, and r must not be used after it.
  auto fail = [&](SInt16 message) -> PictureRecord* {
    if (message) show_message(message);
    free_reader(r);
    DisposePtr(reinterpret_cast<Ptr>(r));
    end_foreign_read(row);
    return nullptr;
  };
  r->source = TiffSource{stream_source_read, &main_file_stream, UInt32(std::max<SInt32>(length, 0))};
  switch (find_tiff_directory(&r->source, &r->dir)) {
    case kTiffNotTiff: return fail(res::message::unreadable_file);
    case kTiffNoFullImage: return fail(res::message::unreadable_tiff);
    default: break;
  }
  if (SInt16 m = check_directory(r)) return fail(m);
  if (SInt16 m = plan_strips(r)) return fail(m);
  if (r->palette) read_color_map(r);
  make_level_table(r);
  if (SInt16 m = allocate_buffers(r)) return fail(m);
  r->plane[0].stream = &main_file_stream;
  if (r->planes == 3) {
    // The three rows that make up one row of pixels lie in different strips, so each plane gets
    // its own stream on the same open file rather than seeking to and fro for every row.
    stream_open_read(&main_file_stream, 0, 3, 0);
    for (SInt16 k = 1; k < 3; ++k) {
      Plane& p = r->plane[k];
      p.stream = &p.own_stream;
      stream_bind_file(p.stream, main_file_stream.pb.ioParam.ioRefNum, main_file_stream.pb.ioParam.ioVRefNum);
      stream_open_read(p.stream, k, 3, 0);
    }
  }
  bool given = false;
  double resolution = tiff_x_resolution(&r->source, r->dir, &given);
  // Unit 3 is the centimetre, so the value is turned into pixels per inch: 118 becomes 299.72.
  if (r->dir.resolution_unit == 3) resolution *= 2.54;
  PictureRecord* picture = make_foreign_picture(r->height, r->width, file);
  if (picture == nullptr) return fail(0);
  row = new_foreign_row(r->width);
  if (row == nullptr) {
    // fail knows nothing of the picture, so it has to be disposed of here.
    dispose_picture_record(picture);
    return fail(0);
  }
  begin_foreign_progress(false);
  bool no_tile = false;
  for (SInt32 y = 0; y < r->height && !no_tile; ++y) {
    // The decoder takes no row number and simply gives the next one, so it must be called once for
    // each y, from the top down.
    decode_tiff_strip(r, row);
    no_tile = !tile_grid_write_row(&picture->pixel_grid, y, 0, r->width, row);
    update_foreign_progress(y, r->height);
  }
  // The default of 72 is stored as it is; the scaled variable would hold 72 * 2.54 = 182.88 for a
  // centimetre file that gives no resolution.
  picture->pixels_per_unit = given ? float(resolution) : 72.0f;
  picture->resolution_unit = r->dir.resolution_unit == 3 ? 2 : 1;
  // Copied out now because fail frees the reader that holds them.
  const bool damaged = r->decode_error, ended = r->ended_early;
  if (no_tile || damaged) {
    dispose_picture_record(picture);
    return fail(no_tile ? res::message::out_of_memory : res::message::picture_not_decoded);
  }
  // The successful end: frees the reader and the row and closes the read, leaving the picture to
  // the caller.
  fail(0);
  if (ended) report_file_ended_early();
  return picture;
}
