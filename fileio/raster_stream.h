// One image of the native picture file: its 64-byte header, level table,
// Huffman decode table, blocks of coded row records and tagged chunk
// directory, read and written through a FileStream. All offsets inside an
// image count from its first byte (the base); blocks, the directory and the
// next image start at even offsets.
#pragma once
#include "fileio/file_streams.h"
#include "fileio/huffman_code.h"
#include "fileio/row_codec.h"
#include "platform/base/mactypes.h"

constexpr SInt32 kPictureHeaderSize = 64;
constexpr UInt32 kPictureFileVersion = 0x00020000;

enum : UInt16 {
  kImageUncompressed = 0x0001,
  kImageMainPicture = 0x0002,
  kImagePerCentimetre = 0x0004,
  kImageWetLayer = 0x0008,
  kImageFloater = 0x0100,
  kImageCurrentFloater = 0x0200,
  kImageOwnMask = 0x0400,
  kImageBackgroundMask1 = 0x0800,
  kImageBackgroundMask2 = 0x1000,
  kImageMaskInverted = 0x2000,
};

// The header in machine order. Stored big-endian except the feather at 60,
// which is least significant byte first.
struct PictureFileHeader {
  UInt32 version;
  SInt16 rows;
  SInt16 columns;
  UInt16 flags;
  SInt16 pixel_kind;
  SInt16 levels;
  UInt32 block_offsets[4];
  UInt16 resolution_whole;  // floater: opacity
  UInt16 resolution_fraction;
  SInt16 huffman_entries;   // N; 0 = the default table
  SInt16 top;
  SInt16 left;
  UInt32 gamma_bits;        // IEEE single
  Rect wet_rect;
  UInt32 directory_offset;
  UInt32 next_offset;
  UInt32 feather;           // 16.16
};

void pack_picture_file_header(const PictureFileHeader& h, UInt8 out[kPictureHeaderSize]);
void unpack_picture_file_header(const UInt8 in[kPictureHeaderSize], PictureFileHeader* h);

// Row bytes B of a kind.
SInt32 raster_row_bytes(SInt16 kind, SInt32 columns);
SInt16 raster_block_count(SInt16 kind, UInt16 flags);

struct RasterStream {
  PictureFileHeader header;
  FileStream* stream;
  SInt16 row_counter;
  SInt32 record_limit;  // M
  UInt8* record;        // M + 32 bytes
  UInt8* run_record;    // writer only
  UInt8* previous_row;  // B + 16 bytes
  UInt8* current_row;
  UInt32* pixel_row;    // reader: columns words for plane joins
  SInt16 block_count;
  SInt32 base;
  float resolution;
  SInt16 rows;
  SInt16 columns;
  SInt16 allocated_columns;
  SInt16 levels;
  SInt16 pixel_kind;
  Boolean uncompressed;
  Boolean level_remap;
  Boolean directory_started;
  Boolean writing;
  UInt8 level_table[256];
  HuffmanCodeTable codes;  // writer
  Boolean have_codes;
  SInt32 file_length;      // reader
  // Reader: rows decoded ahead together. Lane 0 is record/current_row;
  // lane_answer holds what each row's read answered, served in order.
  SInt16 lane_count;       // lanes allocated (1 when memory was short)
  SInt16 lanes_filled;
  SInt16 lanes_served;
  UInt8* lane_record[kRowLanes];
  UInt8* lane_row[kRowLanes];
  SInt16 lane_answer[kRowLanes];
};

enum RasterOpenResult : SInt16 {
  kRasterOpened = 0,
  kRasterNoMemory = 1,
  kRasterHeaderUnreadable = 2,  // the file ends inside the header
  kRasterDamaged = 3,           // a field no writer produces
  kRasterNoDefaultTable = 4,
};

RasterStream* open_raster_read(FileStream* stream, SInt16 wanted_levels, SInt32 position,
                               RasterOpenResult* result);
// False when the block does not exist.
Boolean seek_raster_block(RasterStream* rs, SInt16 n);
// Block 1 of a picture holds the wet rectangle: fewer rows and columns.
Boolean set_raster_block_size(RasterStream* rs, SInt16 rows, SInt16 columns);
// 0 a row (pixels may be none to skip it), 1 none left in the block, 2 bad
// code, 3 bad record size, or the stream's (negative) error code.
SInt16 read_raster_row(RasterStream* rs, UInt32* pixels);
// The chunk's data in a new handle (machine order), or none; `name`
// (optional) receives its name.
Handle read_tagged_chunk(RasterStream* rs, OSType type, SInt16 id, StringPtr name);
void close_raster_stream(RasterStream* rs);

// Writer. The caller fills rs->header, then writes it with the level table.
RasterStream* open_raster_write(FileStream* stream, SInt16 rows, SInt16 columns, SInt16 kind,
                                Boolean uncompressed, SInt32 position);
void write_raster_header(RasterStream* rs);
// A source of the pixels of block 0, for the code's tally pass.
using RasterRowSource = Boolean (*)(void* context, SInt32 row, UInt32* pixels);
// Tallies every row of block 0, builds the code, writes the decode table at
// the stream's position and sets N and block 0's offset. Answers N, or -1
// when a row could not be had.
SInt32 build_raster_huffman_code(RasterStream* rs, RasterRowSource source, void* context, UInt32* row_buffer,
                                 Boolean show_progress);
void tally_raster_row(RasterStream* rs, const UInt32* pixels, UInt32 histogram[256]);
void begin_raster_block(RasterStream* rs, SInt16 n);
void write_raster_row(RasterStream* rs, const UInt32* pixels);
void write_tagged_chunk(RasterStream* rs, Handle data, OSType type, SInt16 id, ConstStringPtr name);
void end_tagged_chunks(RasterStream* rs);
void close_raster_write(RasterStream* rs, Boolean has_next);

// Loads the default decode table ('QHUF' 0) into `table`; false when absent.
Boolean load_default_huffman_table(HuffmanDecodeTable* table);
