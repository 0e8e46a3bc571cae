/*
 * Reads and writes one image of a picture file through a FileStream, with a RasterStream holding
 * the header, buffers and row position in between. Reading opens at a base offset, checks the
 * header, loads a decode table and then hands out the rows of a block, decoding several records
 * ahead. Writing runs in file order: header, code table, blocks of rows, tagged chunks, and at
 * close the header again with its final offsets. Both directions depend on row_counter and
 * previous_row, because a row is coded as its difference from the row above. They also share one
 * global Huffman decode table.
 */
#include "fileio/raster_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/base/errors.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/progress.h"
#include "shell/framework/resource_byte_order.h"

void pack_picture_file_header(const PictureFileHeader& h, UInt8 out[kPictureHeaderSize]) {
  std::memset(out, 0, kPictureHeaderSize);
  put_be32(out + 0, h.version);
  put_be16(out + 4, UInt16(h.rows));
  put_be16(out + 6, UInt16(h.columns));
  put_be16(out + 8, h.flags);
  put_be16(out + 10, UInt16(h.pixel_kind));
  put_be16(out + 12, UInt16(h.levels));
  // The four offsets take bytes 14 to 29, so the resolution follows at 30. Fields are placed byte
  // by byte because these positions do not match the struct's own layout.
  for (int i = 0; i < 4; i++) put_be32(out + 14 + 4 * i, h.block_offsets[i]);
  put_be16(out + 30, h.resolution_whole);
  put_be16(out + 32, h.resolution_fraction);
  put_be16(out + 34, UInt16(h.huffman_entries));
  put_be16(out + 36, UInt16(h.top));
  put_be16(out + 38, UInt16(h.left));
  put_be32(out + 40, h.gamma_bits);
  put_be16(out + 44, UInt16(h.wet_rect.top));
  put_be16(out + 46, UInt16(h.wet_rect.left));
  put_be16(out + 48, UInt16(h.wet_rect.bottom));
  put_be16(out + 50, UInt16(h.wet_rect.right));
  put_be32(out + 52, h.directory_offset);
  put_be32(out + 56, h.next_offset);
  put_le32(out + 60, h.feather);
}

void unpack_picture_file_header(const UInt8 in[kPictureHeaderSize], PictureFileHeader* h) {
  h->version = get_be32(in + 0);
  h->rows = get_be16s(in + 4);
  h->columns = get_be16s(in + 6);
  h->flags = get_be16(in + 8);
  h->pixel_kind = get_be16s(in + 10);
  h->levels = get_be16s(in + 12);
  for (int i = 0; i < 4; i++) h->block_offsets[i] = get_be32(in + 14 + 4 * i);
  h->resolution_whole = get_be16(in + 30);
  h->resolution_fraction = get_be16(in + 32);
  h->huffman_entries = get_be16s(in + 34);
  h->top = get_be16s(in + 36);
  h->left = get_be16s(in + 38);
  h->gamma_bits = get_be32(in + 40);
  h->wet_rect.top = get_be16s(in + 44);
  h->wet_rect.left = get_be16s(in + 46);
  h->wet_rect.bottom = get_be16s(in + 48);
  h->wet_rect.right = get_be16s(in + 50);
  h->directory_offset = get_be32(in + 52);
  h->next_offset = get_be32(in + 56);
  h->feather = get_le32(in + 60);
}

static bool is_32bit_kind(SInt16 kind) { return kind == 5 || kind == 7; }

SInt32 raster_row_bytes(SInt16 kind, SInt32 columns) { return is_32bit_kind(kind) ? columns * 4 : columns; }

// Kinds 2 to 4 keep three blocks. Kind 7 has a second block when the wet layer flag is set, and
// the remaining cases have one.
SInt16 raster_block_count(SInt16 kind, UInt16 flags) {
  if (kind >= 2 && kind <= 4) return 3;
  if (kind == 7 && (flags & kImageWetLayer)) return 2;
  return 1;
}

// Also used on a half-built stream: the record was allocated cleared, so buffers that were not
// reached are null and skipped.
static void free_raster(RasterStream* rs) {
  if (rs == nullptr) return;
  for (void* p : {static_cast<void*>(rs->record), static_cast<void*>(rs->run_record),
                  static_cast<void*>(rs->previous_row), static_cast<void*>(rs->current_row),
                  static_cast<void*>(rs->pixel_row)})
    if (p != nullptr) DisposePtr(static_cast<Ptr>(p));
  // Lane 0 points at record and current_row, which were disposed above; starting at 0 would
  // dispose them twice.
  for (SInt16 i = 1; i < kRowLanes; i++) {
    if (rs->lane_record[i] != nullptr) DisposePtr(reinterpret_cast<Ptr>(rs->lane_record[i]));
    if (rs->lane_row[i] != nullptr) DisposePtr(reinterpret_cast<Ptr>(rs->lane_row[i]));
  }
  DisposePtr(reinterpret_cast<Ptr>(rs));
}

// On false some buffers may already exist; the callers release them with free_raster. A writer
// gets run_record, a reader gets pixel_row and the extra lanes.
static bool allocate_rows(RasterStream* rs, bool writer) {
  SInt32 b = raster_row_bytes(rs->pixel_kind, rs->columns);
  rs->record_limit = row_record_limit(b);
  rs->allocated_columns = rs->columns;
  rs->record = reinterpret_cast<UInt8*>(NewPtrClear(rs->record_limit + 32));
  rs->previous_row = reinterpret_cast<UInt8*>(NewPtrClear(b + 16));
  rs->current_row = reinterpret_cast<UInt8*>(NewPtrClear(b + 16));
  if (writer) rs->run_record = reinterpret_cast<UInt8*>(NewPtrClear(rs->record_limit + 32));
  if (!writer) rs->pixel_row = reinterpret_cast<UInt32*>(NewPtrClear(SInt32(rs->columns) * 4 + 16));
  if (!(rs->record && rs->previous_row && rs->current_row && (!writer || rs->run_record) &&
        (writer || rs->pixel_row)))
    return false;
  rs->lane_count = 1;
  rs->lane_record[0] = rs->record;
  rs->lane_row[0] = rs->current_row;
  if (writer) return true;
  // More lanes only speed reading up: without memory for them rows are
  // read one at a time.
  for (SInt16 i = 1; i < kRowLanes; i++) {
    rs->lane_record[i] = reinterpret_cast<UInt8*>(NewPtrClear(rs->record_limit + 32));
    rs->lane_row[i] = reinterpret_cast<UInt8*>(NewPtrClear(b + 16));
    // A lane counts when both its buffers exist. If just one was made it stays in its slot,
    // unused, until free_raster disposes it.
    if (rs->lane_record[i] == nullptr || rs->lane_row[i] == nullptr) break;
    rs->lane_count = SInt16(i + 1);
  }
  return true;
}

Boolean load_default_huffman_table(HuffmanDecodeTable* table) {
  Handle h = GetResource(FOURCC("QHUF"), 0);
  if (h == nullptr || *h == nullptr) return false;
  // An entry is two 16-bit links, 4 bytes, so a 2,048-byte resource gives 512 entries, the most
  // that are taken.
  SInt32 entries = std::min<SInt32>(GetHandleSize(h) / 4, 512);
  if (entries <= 0) return false;
  // The resource arrives in machine order (the kit's byte-order hook).
  const UInt16* words = reinterpret_cast<const UInt16*>(*h);
  for (SInt32 i = 0; i < entries; i++) {
    table->links[i][0] = words[2 * i];
    table->links[i][1] = words[2 * i + 1];
  }
  table->entries = entries;
  fold_huffman_leaf_entries(table);
  prepare_huffman_lookup(table);
  return true;
}

// ---- reading

RasterStream* open_raster_read(FileStream* stream, SInt16 wanted_levels, SInt32 position,
                               RasterOpenResult* result) {
  *result = kRasterNoMemory;
  // The decode table filled further down lives in these shared buffers, so they must exist before
  // anything is read.
  if (!alloc_huffman_buffers()) return nullptr;
  auto* rs = reinterpret_cast<RasterStream*>(NewPtrClear(sizeof(RasterStream)));
  if (rs == nullptr) return nullptr;
  rs->stream = stream;
  rs->base = position;
  stream_seek(stream, position);
  // Position plus remaining bytes gives the end of the file as an absolute position, which block
  // and chunk offsets are later compared with.
  rs->file_length = stream_tell(stream) + stream->bytes_left;
  UInt8 raw[kPictureHeaderSize];
  // An end-of-file mark alone is accepted as long as all 64 bytes arrived; other stream errors
  // refuse the image.
  if (stream_read(stream, raw, kPictureHeaderSize) != 0 ||
      (stream->sticky_error != noErr && stream->sticky_error != eofErr)) {
    *result = kRasterHeaderUnreadable;
    free_raster(rs);
    return nullptr;
  }
  PictureFileHeader& h = rs->header;
  unpack_picture_file_header(raw, &h);
  rs->rows = h.rows;
  rs->columns = h.columns;
  rs->levels = h.levels;
  rs->pixel_kind = h.pixel_kind;
  rs->uncompressed = (h.flags & kImageUncompressed) != 0;
  rs->block_count = raster_block_count(h.pixel_kind, h.flags);
  bool kind_known = h.pixel_kind >= 0 && h.pixel_kind <= 7 && h.pixel_kind != 6;
  // These limits protect what follows: levels are divided by and used as a table size, and the
  // entry count bounds the writes into the link table.
  if (h.rows < 0 || h.columns < 0 || !kind_known || h.levels < 1 || h.levels > 256 || h.huffman_entries > 511) {
    *result = kRasterDamaged;
    free_raster(rs);
    return nullptr;
  }
  for (int i = 0; i < 256; i++) rs->level_table[i] = UInt8(i);
  // Stretches the file's level range onto the wanted one. With 16 levels in the file and 256
  // wanted, level 5 becomes 5 * 255 / 15 = 85, and values above 15 are held at 15 and give 255. A
  // single-level file maps to 0.
  if (h.levels != wanted_levels && wanted_levels >= 1 && wanted_levels <= 256) {
    rs->level_remap = true;
    for (int i = 0; i < 256; i++)
      rs->level_table[i] = h.levels > 1 ? UInt8(std::min(i, h.levels - 1) * (wanted_levels - 1) / (h.levels - 1)) : 0;
  }
  // The stored level table is passed over, not used. It has 4 bytes per level for kind 1 and one
  // byte otherwise, and the code table starts right behind it.
  stream_skip(stream, h.pixel_kind == 1 ? h.levels * 4 : h.levels);
  // Whole and fraction form a 16.16 number, with 72 standing in for zero. A value per centimetre
  // is turned into one per inch: 100 becomes 254.
  double res = (double(h.resolution_whole) * 65536.0 + h.resolution_fraction) / 65536.0;
  if (res == 0) res = 72.0;
  if (h.flags & kImagePerCentimetre) res *= 2.54;
  rs->resolution = float(res);

  // This table is shared by all raster streams. Opening another image or building a code for
  // writing replaces it, so finish the compressed rows of one image before doing either.
  HuffmanDecodeTable* table = huffman_decode_table;
  // The links are about to change, so a lookup prepared from the previous table must not count as
  // ready.
  table->lookup_ready = false;
  if (h.huffman_entries > 0) {
    UInt8 entry[4];
    for (SInt32 i = 0; i < h.huffman_entries; i++) {
      if (stream_read(stream, entry, 4) != 0) {
        *result = kRasterDamaged;
        free_raster(rs);
        return nullptr;
      }
      table->links[i][0] = get_be16(entry);
      table->links[i][1] = get_be16(entry + 2);
    }
    table->entries = h.huffman_entries;
    fold_huffman_leaf_entries(table);
    prepare_huffman_lookup(table);
  } else if (!load_default_huffman_table(table)) {
    // Uncompressed rows need no table; compressed ones cannot be decoded.
    table->entries = 0;
    // An image without rows or columns has no records to decode either, so it opens without a
    // table too.
    if (!rs->uncompressed && h.rows > 0 && h.columns > 0) {
      *result = kRasterNoDefaultTable;
      free_raster(rs);
      return nullptr;
    }
  }
  if (!allocate_rows(rs, false)) {
    *result = kRasterNoMemory;
    free_raster(rs);
    return nullptr;
  }
  if (rs->rows > 0 && rs->columns > 0) seek_raster_block(rs, 0);
  *result = kRasterOpened;
  return rs;
}

// Starts a block from its first row. Rows decoded ahead belong to the old position and are
// dropped. The sum is formed in 64 bits because a damaged offset could exceed the 32-bit range.
Boolean seek_raster_block(RasterStream* rs, SInt16 n) {
  if (n < 0 || n >= rs->block_count || n > 3) return false;
  int64_t at = int64_t(rs->base) + rs->header.block_offsets[n];
  if (at > rs->file_length) at = rs->file_length;  // reads there end at once
  stream_seek(rs->stream, SInt32(at));
  rs->row_counter = 0;
  rs->lanes_filled = rs->lanes_served = 0;
  return true;
}

// Reuses the buffers made at opening, hence the limit on columns. Call it before the first row of
// the block is read: lanes already filled are dropped here, but the stream has moved past their
// records.
Boolean set_raster_block_size(RasterStream* rs, SInt16 rows, SInt16 columns) {
  if (rows < 0 || columns < 0 || columns > rs->allocated_columns) return false;
  rs->rows = rows;
  rs->columns = columns;
  rs->record_limit = row_record_limit(raster_row_bytes(rs->pixel_kind, columns));
  rs->lanes_filled = rs->lanes_served = 0;
  return true;
}

// Undoes the vertical difference and keeps the result for the next row.
static void add_previous_row(UInt8* __restrict row, UInt8* __restrict prev, SInt32 b) {
  // Bytes wrap at 256, as in the writer's subtraction: 4 below a 10 is stored as 250, and 250 + 10
  // = 260 comes back as 4.
  for (SInt32 i = 0; i < b; i++) prev[i] = row[i] = UInt8(row[i] + prev[i]);
}

static SInt16 stream_failure(RasterStream* rs) {
  // A read can fall short without a noted error; answering eofErr then keeps the result nonzero,
  // so it is not taken for a row.
  OSErr e = rs->stream->sticky_error;
  return e != noErr ? e : SInt16(eofErr);
}

// Reads the records of the next rows (as many as there are lanes) and
// decodes them together. Each lane keeps the answer its row's read would
// have had alone; filling stops after the first that failed.
static void fill_lanes(RasterStream* rs, SInt32 b) {
  // Lanes are refilled when all have been served, so row_counter equals the rows read so far and
  // this limit keeps the read-ahead inside the block.
  const SInt16 want = SInt16(std::min<SInt32>(rs->lane_count, rs->rows - rs->row_counter));
  SInt32 sizes[kRowLanes] = {};
  SInt16 decoded = 0;
  SInt16 failure = 0;
  for (SInt16 j = 0; j < want && failure == 0; j++) {
    UInt8* rec = rs->lane_record[j];
    SInt32 size = 0;
    if (stream_read(rs->stream, rec, 4) != 0) {
      failure = stream_failure(rs);
    } else {
      // The size at byte 2 includes the 4-byte head. It is checked before the body is read, since
      // a larger one would run past the lane's buffer.
      size = get_be16(rec + 2);
      if (size > rs->record_limit || size < 6 || (size & 1)) {
        failure = 3;
      } else if (stream_read(rs->stream, rec + 4, size - 4) != 0) {
        failure = stream_failure(rs);
      }
    }
    if (failure != 0) {
      // The failure takes the slot after the good rows, so those are still served before the
      // caller sees it.
      rs->lane_answer[j] = failure;
      break;
    }
    sizes[j] = size;
    decoded = SInt16(j + 1);
  }
  SInt16 results[kRowLanes];
  decode_row_records(decoded, rs->lane_record, sizes, b, huffman_decode_table, rs->lane_row, results);
  for (SInt16 j = 0; j < decoded; j++) rs->lane_answer[j] = results[j] == kRowDecoded ? 0 : 2;
  // The failed row counts as filled. If the third record is bad, two are decoded and three filled,
  // and the reads answer 0, 0 and then the failure.
  rs->lanes_filled = SInt16(decoded + (failure != 0 ? 1 : 0));
  rs->lanes_served = 0;
}

// Compressed rows come out of the lanes; uncompressed ones are read straight from the stream.
// row_counter advances only when a row is delivered or skipped, not on failure.
SInt16 read_raster_row(RasterStream* rs, UInt32* pixels) {
  if (rs->row_counter >= rs->rows) return 1;
  const SInt32 b = raster_row_bytes(rs->pixel_kind, rs->columns);
  UInt8* row = rs->current_row;
  const bool wide = is_32bit_kind(rs->pixel_kind);
  if (rs->uncompressed) {
    // The bytes are read even when the row is to be skipped, because that is what moves the stream
    // to the next one.
    if (b > 0 && stream_read(rs->stream, row, b) != 0) return stream_failure(rs);
    rs->row_counter++;
    if (pixels == nullptr) return 0;
    for (SInt32 x = 0; x < rs->columns; x++) {
      if (wide) {
        pixels[x] = get_be32(row + 4 * x);
      } else {
        UInt8 g = row[x];
        // Kind 0 counts its levels the other way round. In a two-level file opened for 256 levels,
        // a stored 0 becomes 1 here and then 255 through the level table. The inversion must come
        // first, as the table is indexed by the turned value.
        if (rs->pixel_kind == 0) g = UInt8(rs->levels - 1 - g);
        if (rs->level_remap) g = rs->level_table[g];
        pixels[x] = 0xFF000000u | (UInt32(g) << 16) | (UInt32(g) << 8) | g;
      }
    }
    return 0;
  }
  // A row without bytes has no record in the stream, so it is counted without reading.
  if (b < 1) {
    rs->row_counter++;
    return 0;
  }
  if (rs->lanes_served >= rs->lanes_filled) fill_lanes(rs, b);
  const SInt16 lane = rs->lanes_served;
  // A failed row answers the same however often it is asked for.
  if (rs->lane_answer[lane] != 0) return rs->lane_answer[lane];
  rs->lanes_served++;
  row = rs->lane_row[lane];
  // The first row of a block was stored without a vertical difference; it just becomes the row
  // above for the next one.
  if (rs->row_counter != 0) {
    add_previous_row(row, rs->previous_row, b);
  } else {
    std::memcpy(rs->previous_row, row, size_t(b));
  }
  // The vertical sum has to be finished first: previous_row must keep the row still in its
  // horizontal differences, as the writer's does, and this call changes the row in place.
  undifference_row(row, b);
  rs->row_counter++;
  // A skipped row is decoded and added up all the same, since the next row is a difference from
  // it.
  if (pixels == nullptr) return 0;
  if (wide) {
    join_pixel_planes(row, rs->columns, pixels);
  } else {
    for (SInt32 x = 0; x < rs->columns; x++) {
      UInt8 g = row[x];
      if (rs->pixel_kind == 0) g = UInt8(rs->levels - 1 - g);
      if (rs->level_remap) g = rs->level_table[g];
      pixels[x] = 0xFF000000u | (UInt32(g) << 16) | (UInt32(g) << 8) | g;
    }
  }
  return 0;
}

// Walks the directory entry by entry, using each length to reach the next, until type and id
// match. This moves the stream, so call seek_raster_block before reading rows again.
Handle read_tagged_chunk(RasterStream* rs, OSType type, SInt16 id, StringPtr name) {
  if (name != nullptr) name[0] = 0;
  if (rs->header.directory_offset == 0) return nullptr;
  int64_t at = int64_t(rs->base) + rs->header.directory_offset;
  FileStream* s = rs->stream;
  UInt8 entry[18];
  // Every entry is checked against the file before it is followed, so a
  // damaged directory ends the search instead of leading astray.
  while (at + 4 <= rs->file_length) {
    stream_seek(s, SInt32(at));
    std::memset(entry, 0, sizeof entry);
    if (stream_read(s, entry, 4) != 0) return nullptr;
    UInt32 length = get_be32(entry);
    // A zero length is the end mark that end_tagged_chunks writes.
    if (length == 0) return nullptr;
    if (length < 18 || at + length > rs->file_length) return nullptr;
    if (stream_read(s, entry + 4, 14) != 0) return nullptr;
    OSType t = get_be32(entry + 4);
    SInt16 i = get_be16s(entry + 8);
    UInt32 size = get_be32(entry + 12);
    UInt16 name_field = get_be16(entry + 16);
    if (t == type && i == id) {
      // Head, name and data must fit inside the entry; the 64-bit sum keeps a huge size from
      // wrapping round and passing.
      if (int64_t(18) + name_field + size > length) return nullptr;
      UInt8 field[256];
      UInt16 keep = std::min<UInt16>(name_field, 256);
      if (keep > 0 && stream_read(s, field, keep) != 0) return nullptr;
      if (name_field > keep) stream_skip(s, name_field - keep);
      if (name != nullptr && keep > 0) {
        // The name's own length byte may claim more than the field holds, so it is cut to the
        // bytes read after it.
        UInt8 len = std::min<UInt8>(field[0], UInt8(keep - 1));
        name[0] = len;
        std::memcpy(name + 1, field + 1, len);
      }
      Handle h = NewHandle(Size(size));
      if (h == nullptr) return nullptr;
      if (size > 0 && stream_read(s, *h, SInt32(size)) != 0) {
        DisposeHandle(h);
        return nullptr;
      }
      // Types with a known layout are turned from file order to machine order; data of other types
      // is returned as stored.
      SInt16 index = own_resource_type_index(type);
      if (index >= 0) swap_app_resource(kSwapFromFile, index, SInt32(size), *h);
      return h;
    }
    at += length;
  }
  return nullptr;
}

void close_raster_stream(RasterStream* rs) { free_raster(rs); }

// ---- writing

RasterStream* open_raster_write(FileStream* stream, SInt16 rows, SInt16 columns, SInt16 kind,
                                Boolean uncompressed, SInt32 position) {
  // Only the kinds with four bytes per pixel are written, because rows reach the writer as 32-bit
  // pixels.
  if (!is_32bit_kind(kind) || rows < 0 || columns < 0) return nullptr;
  if (!alloc_huffman_buffers()) return nullptr;
  auto* rs = reinterpret_cast<RasterStream*>(NewPtrClear(sizeof(RasterStream)));
  if (rs == nullptr) return nullptr;
  rs->writing = true;
  rs->stream = stream;
  rs->rows = rows;
  rs->columns = columns;
  rs->pixel_kind = kind;
  rs->levels = 256;
  // Records carry a 16-bit size: rows too wide for it are stored as they are.
  if (row_record_limit(raster_row_bytes(kind, columns)) > kLargestRowRecord) uncompressed = true;
  rs->uncompressed = uncompressed;
  if (!allocate_rows(rs, true)) {
    free_raster(rs);
    return nullptr;
  }
  // Bytes still buffered belong at the old position, so they are flushed before the offset
  // changes. A negative position continues where the stream stands.
  if (position >= 0 && position != stream_write_position(stream)) {
    stream_flush(stream);
    stream->pb.ioParam.ioPosOffset = position;
  }
  rs->base = stream_write_position(stream);
  rs->block_count = 1;
  PictureFileHeader& h = rs->header;
  h.version = kPictureFileVersion;
  h.rows = rows;
  h.columns = columns;
  h.pixel_kind = kind;
  h.levels = 256;
  h.flags = uncompressed ? kImageUncompressed : 0;
  // Header and level table take 64 + 256 = 320 bytes. build_raster_huffman_code moves this offset
  // on when it writes a table behind them.
  h.block_offsets[0] = kPictureHeaderSize + 256;
  for (int i = 0; i < 256; i++) rs->level_table[i] = UInt8(i);
  return rs;
}

// Moves the stream past the first 320 bytes, so it must come before the code table and the rows.
// The offsets are still provisional; close_raster_write stores the header again.
void write_raster_header(RasterStream* rs) {
  UInt8 raw[kPictureHeaderSize];
  pack_picture_file_header(rs->header, raw);
  stream_write(rs->stream, raw, kPictureHeaderSize);
  stream_write(rs->stream, rs->level_table, rs->levels);
}

static void pad_even(RasterStream* rs) {
  // Evenness is counted from the image's base, not from the start of the file.
  if ((stream_write_position(rs->stream) - rs->base) & 1) {
    UInt8 zero = 0;
    stream_write(rs->stream, &zero, 1);
  }
}

// Plane split, horizontal and then vertical difference into current_row.
static void transform_row(RasterStream* rs, const UInt32* pixels) {
  const SInt32 b = raster_row_bytes(rs->pixel_kind, rs->columns);
  UInt8* row = rs->current_row;
  split_pixel_planes(pixels, rs->columns, row);
  difference_row(row, b);
  UInt8* prev = rs->previous_row;
  // previous_row receives the row as it was before the vertical difference, the same state the
  // reader rebuilds. Row 0 is left as it is, so row_counter must be 0 at the start of a block and
  // of a tally pass.
  if (rs->row_counter == 0) {
    std::memcpy(prev, row, size_t(b));
  } else {
    for (SInt32 i = 0; i < b; i++) {
      UInt8 t = row[i];
      row[i] = UInt8(t - prev[i]);
      prev[i] = t;
    }
  }
}

// Runs the same transform as write_raster_row, so the histogram counts the very bytes that will be
// coded. It uses up row_counter and previous_row like a written row.
void tally_raster_row(RasterStream* rs, const UInt32* pixels, UInt32 histogram[256]) {
  transform_row(rs, pixels);
  const SInt32 b = raster_row_bytes(rs->pixel_kind, rs->columns);
  for (SInt32 i = 0; i < b; i++) histogram[rs->current_row[i]]++;
  rs->row_counter++;
}

// First of two passes over the pixels: this one counts bytes, and the caller then writes the rows.
// Call it right after write_raster_header, since the table lands at the current position and block
// 0's offset assumes it follows the level table.
SInt32 build_raster_huffman_code(RasterStream* rs, RasterRowSource source, void* context, UInt32* row_buffer,
                                 Boolean show_progress) {
  if (rs->uncompressed) return 0;
  UInt32 histogram[256] = {};
  rs->row_counter = 0;
  if (show_progress) {
    Str255 title;
    GetIndString(title, res::string_list::message, res::message::reading_picture);
    begin_progress(title);
  }
  for (SInt32 y = 0; y < rs->rows; y++) {
    if (!source(context, y, row_buffer)) {
      if (show_progress) end_progress();
      return -1;
    }
    tally_raster_row(rs, row_buffer, histogram);
    // The scale ends at 65,535: row 50 of 100 gives 32,767.
    if (show_progress) update_progress(SInt32(int64_t(y + 1) * 65535 / rs->rows));
  }
  if (show_progress) end_progress();
  // The writing pass begins again at row 0, which must once more go out without a vertical
  // difference.
  rs->row_counter = 0;
  SInt32 n = build_huffman_code(histogram, &rs->codes, huffman_decode_table);
  if (n < 0) return -1;
  rs->have_codes = n > 0;
  UInt8 entry[4];
  for (SInt32 i = 0; i < n; i++) {
    put_be16(entry, huffman_decode_table->links[i][0]);
    put_be16(entry + 2, huffman_decode_table->links[i][1]);
    stream_write(rs->stream, entry, 4);
  }
  rs->header.huffman_entries = SInt16(n);
  // With 200 entries block 0 starts at 64 + 256 + 800 = 1,120.
  rs->header.block_offsets[0] = UInt32(kPictureHeaderSize + 256 + 4 * n);
  return n;
}

// The header has room for four offsets, hence the limit on n. Resetting row_counter makes the
// block's first row independent of the block before, as the reader expects after a seek.
void begin_raster_block(RasterStream* rs, SInt16 n) {
  if (n < 0 || n > 3) return;
  pad_even(rs);
  rs->header.block_offsets[n] = UInt32(stream_write_position(rs->stream) - rs->base);
  rs->row_counter = 0;
  if (n + 1 > rs->block_count) rs->block_count = SInt16(n + 1);
}

void write_raster_row(RasterStream* rs, const UInt32* pixels) {
  const SInt32 b = raster_row_bytes(rs->pixel_kind, rs->columns);
  if (rs->uncompressed) {
    UInt8* row = rs->current_row;
    for (SInt32 x = 0; x < rs->columns; x++) put_be32(row + 4 * x, pixels[x]);
    stream_write(rs->stream, row, b);
    rs->row_counter++;
    return;
  }
  transform_row(rs, pixels);
  const SInt32 m = rs->record_limit;
  // Both codings are tried on the same transformed row, in separate buffers so that either can
  // still be written. An answer of 0 means that coding gave no usable record.
  SInt32 h = rs->have_codes ? encode_huffman_record(rs->current_row, b, rs->codes, m, rs->record) : 0;
  SInt32 r = encode_run_length_record(rs->current_row, b, m, rs->run_record);
  // The shorter record wins and a tie goes to Huffman: 120 against 120 writes the Huffman record,
  // 120 against 90 the run-length one.
  if (h > 0 && (r == 0 || h <= r)) {
    stream_write(rs->stream, rs->record, h);
  } else if (r > 0) {
    stream_write(rs->stream, rs->run_record, r);
  } else {
    // Neither coding worked, so record is free to be reused for the plain bytes.
    SInt32 s = encode_stored_record(rs->current_row, b, rs->record);
    stream_write(rs->stream, rs->record, s);
  }
  rs->row_counter++;
}

void write_tagged_chunk(RasterStream* rs, Handle data, OSType type, SInt16 id, ConstStringPtr name) {
  // The first chunk fixes where the directory starts, so write the chunks one after another, once
  // the rows are done.
  if (!rs->directory_started) {
    pad_even(rs);
    rs->header.directory_offset = UInt32(stream_write_position(rs->stream) - rs->base);
    rs->directory_started = true;
  }
  SInt32 size = data != nullptr ? GetHandleSize(data) : 0;
  UInt8 name_length = name != nullptr ? name[0] : 0;
  // Length byte and characters, rounded up to an even count: names of 4 and of 5 characters both
  // take 6 bytes. No name takes none.
  UInt16 name_field = name_length == 0 ? 0 : UInt16((name_length + 2) & ~1);
  UInt8 entry[18];
  // The entry length includes padding, the size field does not. A 4-character name with 7 data
  // bytes gives 18 + 6 + 8 = 32, with 7 kept as the size.
  put_be32(entry, UInt32(18 + name_field + ((size + 1) & ~1)));
  put_be32(entry + 4, type);
  put_be16(entry + 8, UInt16(id));
  put_be16(entry + 10, UInt16(18 + name_field));
  put_be32(entry + 12, UInt32(size));
  put_be16(entry + 16, name_field);
  stream_write(rs->stream, entry, 18);
  if (name_field > 0) {
    UInt8 field[256] = {};
    std::memcpy(field, name, size_t(name_length) + 1);
    stream_write(rs->stream, field, name_field);
  }
  if (size > 0) {
    SInt8 state = HGetState(data);
    HLock(data);
    SInt16 index = own_resource_type_index(type);
    // The caller's data is swapped in place for the write and swapped back afterwards. The handle
    // stays locked meanwhile so that its block cannot move.
    if (index >= 0) swap_app_resource(kSwapToFile, index, size, *data);
    stream_write(rs->stream, *data, size);
    if (index >= 0) swap_app_resource(kSwapFromFile, index, size, *data);
    HSetState(data, state);
    if (size & 1) {
      UInt8 zero = 0;
      stream_write(rs->stream, &zero, 1);
    }
  }
}

// Closes the directory with a zero length, where the reader's search stops. Without chunks
// directory_offset stays 0 and no mark is needed.
void end_tagged_chunks(RasterStream* rs) {
  if (!rs->directory_started) return;
  UInt8 zero[4] = {};
  stream_write(rs->stream, zero, 4);
}

void close_raster_write(RasterStream* rs, Boolean has_next) {
  FileStream* s = rs->stream;
  // The next image begins where this one ends, after padding, and its distance from this base goes
  // into the header.
  if (has_next) {
    pad_even(rs);
    rs->header.next_offset = UInt32(stream_write_position(s) - rs->base);
  }
  // Flushing must come first: a provisional header still in the buffer would otherwise be written
  // later, over the final one.
  stream_flush(s);
  // The complete header goes straight to the image's base; the stream's own
  // position (in its parameter block) is left as it was.
  UInt8 raw[kPictureHeaderSize];
  pack_picture_file_header(rs->header, raw);
  // After an earlier error the header is left alone. A failure of this write is noted on the
  // stream, where the caller can find it once rs is gone.
  if (s->sticky_error == noErr) {
    ParamBlockRec pb;
    pb.ioParam.ioRefNum = s->pb.ioParam.ioRefNum;
    pb.ioParam.ioBuffer = reinterpret_cast<Ptr>(raw);
    pb.ioParam.ioReqCount = kPictureHeaderSize;
    pb.ioParam.ioPosMode = fsFromStart;
    pb.ioParam.ioPosOffset = rs->base;
    stream_note_error(s, PBWrite(&pb, false));
  }
  free_raster(rs);
}
