// Reads Photoshop documents of 8-bit channels in greyscale, RGB and
// multichannel mode, raw or PackBits-coded, one read stream per channel.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_readers.h"
#include "fileio/psd_header.h"
#include "fileio/psd_resource_form.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/packbits.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"

namespace {

// Both sides stay within this bound, so sums such as 4 * w and ht * 2 fit easily in 32 bits.
constexpr SInt32 kMaxSide = 32767;

// Moves the stream on by four bytes; when the read fails, *v keeps its old value.
bool read_be32(FileStream* s, UInt32* v) {
  UInt8 b[4];
  if (stream_read(s, b, 4) != 0) return false;
  *v = get_be32(b);
  return true;
}

// Everything before the pixel data: the header, the colour-mode data, the
// image resources (the resolution kept) and the layer section. Answers 0
// or the message; *data_start and *packed say where and how the planes lie.
SInt16 read_sections(FileStream* s, SInt32 length, PsdHeader* h, bool* have_resolution, PsdResolution* res,
                     SInt32* data_start, bool* packed) {
  UInt8 head[kPsdHeaderSize];
  if (stream_read(s, head, kPsdHeaderSize) != 0) return res::message::unreadable_photoshop;
  read_fields(kPsdHeaderTable, ByteOrder::kStored, head, kPsdHeaderSize, h);
  if (h->signature != kPsdSignature || h->version != 1) return res::message::unreadable_photoshop;
  UInt32 n = 0;
  // The colour-mode data is skipped unread. Since `length` is a signed 32-bit value, passing the
  // check also means the cast of n to SInt32 below cannot turn negative.
  if (!read_be32(s, &n) || n > UInt32(length)) return res::message::unreadable_photoshop;
  stream_skip(s, SInt32(n));
  if (!read_be32(s, &n) || n > UInt32(length)) return res::message::unreadable_photoshop;
  // Each block: type, id, a padded Pascal name, a 32-bit size, padded data.
  const int64_t resources_end = int64_t(stream_tell(s)) + n;
  // The smallest block takes 12 bytes: type 4, id 2, empty name 2, size 4. A shorter remainder is
  // not parsed, and the seek after the loop passes over it.
  while (int64_t(stream_tell(s)) + 12 <= resources_end) {
    UInt8 b[8];
    if (stream_read(s, b, 6) != 0) return res::message::unreadable_photoshop;
    const OSType type = get_be32(b);
    const UInt16 id = get_be16(b + 4);
    if (stream_read(s, b, 1) != 0) return res::message::unreadable_photoshop;
    // The length byte is already read, and name and length byte together fill an even count. An
    // empty name leaves 1 byte to skip (2 in all), a length of 3 leaves 3 (4 in all), and a length
    // of 4 leaves 5 (6 in all).
    stream_skip(s, (b[0] + 2) / 2 * 2 - 1);
    UInt32 size = 0;
    // The sum is taken in 64 bits, so a huge size cannot wrap round and pass as a small one.
    if (!read_be32(s, &size) || int64_t(stream_tell(s)) + size > resources_end) return res::message::unreadable_photoshop;
    const UInt32 padded = (size + 1) & ~1u;
    // A longer block is accepted too: its first 16 bytes are used and the rest is skipped with the
    // padding. If the block occurs twice, the later one replaces the earlier.
    if (type == kPsdResourceType && id == kPsdResolutionId && size >= UInt32(kPsdResolutionSize)) {
      UInt8 r[kPsdResolutionSize];
      if (stream_read(s, r, kPsdResolutionSize) != 0) return res::message::unreadable_photoshop;
      read_fields(kPsdResolutionTable, ByteOrder::kStored, r, kPsdResolutionSize, res);
      *have_resolution = true;
      stream_skip(s, SInt32(padded - kPsdResolutionSize));
    } else {
      stream_skip(s, SInt32(padded));
    }
  }
  // Brings the stream to the exact end of the section, whether the loop stopped short of it or the
  // padding of a last odd-sized block went one byte past.
  stream_seek(s, SInt32(resources_end));
  // The layer section is found from its start and length.
  if (!read_be32(s, &n) || int64_t(stream_tell(s)) + n > length) return res::message::unreadable_photoshop;
  stream_seek(s, SInt32(stream_tell(s) + SInt32(n)));
  UInt8 c[2];
  if (stream_read(s, c, 2) != 0) return res::message::unreadable_photoshop;
  const UInt16 compression = get_be16(c);
  // 0 means raw planes and 1 PackBits rows; other codings are refused.
  if (compression > 1) return res::message::unreadable_photoshop;
  *packed = compression == 1;
  *data_start = stream_tell(s);
  return 0;
}

// The planes lie one after another in the file, but a picture row needs the same row of each
// plane, so every channel keeps its own reading position. `stream` points to the main stream for
// channel 0 and to `own` for the others; `bytes` is released by `finish` in read_psd_file.
struct Channel {
  FileStream own;
  FileStream* stream;
  UInt8* bytes;  // width, decoded
  std::vector<UInt16> counts;  // packed rows
};

}  // namespace

// Both forms end up with a filled PsdHeader and a start offset, and share everything after that.
// In the resource form `data_start` stays 0 and `packed` stays false. The result is null on
// failure, otherwise a picture that the caller takes over.
PictureRecord* read_psd_file(const FSSpec* file, Boolean, Boolean data_form) {
  PsdHeader h{};
  PsdFoundResolution resolution;
  // The resource form's header lies in its fork; its raw planes start the data.
  if (!data_form) {
    if (SInt16 m = read_psd_form_resources(file, &h, &resolution)) {
      show_message(m);
      return nullptr;
    }
  }
  SInt32 length = 0;
  if (!begin_foreign_read(65536, &length)) return nullptr;
  FileStream* s = &main_file_stream;
  bool packed = false;
  SInt32 data_start = 0;
  UInt32* row = nullptr;
  std::vector<Channel> channels;
  UInt8* packed_row = nullptr;
  // Once begin_foreign_read has succeeded, every return goes through here or follows a call to it,
  // so buffers, cursor and file are dealt with once. It copes with buffers not yet allocated, and
  // message 0 shows nothing.
  auto finish = [&](SInt16 message, PictureRecord* p) {
    if (message) show_message(message);
    for (Channel& c : channels)
      if (c.bytes) DisposePtr(reinterpret_cast<Ptr>(c.bytes));
    if (packed_row) DisposePtr(reinterpret_cast<Ptr>(packed_row));
    show_arrow_cursor();
    end_foreign_read(row);
    return p;
  };
  if (data_form) {
    if (SInt16 m = read_sections(s, length, &h, &resolution.from_info, &resolution.info, &data_start, &packed))
      return finish(m, nullptr);
  }
  if (h.mode != 1 && h.mode != 3 && h.mode != 7) return finish(res::message::unreadable_kind, nullptr);
  // Sizes are the whole 32-bit values; depths other than 8 and RGB of fewer
  // than three channels are no image this reader knows.
  const bool rgb = h.mode == 3;
  if (h.rows < 1 || h.columns < 1 || h.rows > UInt32(kMaxSide) || h.columns > UInt32(kMaxSide) || h.depth != 8 ||
      h.channels < 1 || (rgb && h.channels < 3))
    return finish(res::message::unreadable_photoshop, nullptr);
  const SInt32 w = SInt32(h.columns), ht = SInt32(h.rows);
  // Surplus channels are ignored: an RGB file with five channels uses four, a greyscale file with
  // three uses two. The last channel used becomes the mask only when the full 4 or 2 are there.
  const SInt16 used = SInt16(rgb ? std::min<UInt16>(h.channels, 4) : std::min<UInt16>(h.channels, 2));
  const bool mask = used == (rgb ? 4 : 2);
  show_watch_cursor();
  // Sized once and not again, because `stream` may point into an element and a reallocation would
  // leave it dangling. The new elements start with null `bytes`, which `finish` relies on.
  channels.resize(static_cast<size_t>(used));
  stream_open_read(s, 0, used, 0);
  stream_seek(s, data_start);
  std::vector<SInt32> starts(static_cast<size_t>(used));
  if (packed) {
    // The byte-count tables of every channel come first.
    for (SInt16 k = 0; k < used; ++k) {
      std::vector<UInt8> table(size_t(ht) * 2);
      if (stream_read(s, table.data(), ht * 2) != 0) return finish(res::message::unreadable_photoshop, nullptr);
      channels[size_t(k)].counts.resize(size_t(ht));
      for (SInt32 y = 0; y < ht; ++y) {
        const UInt16 c = get_be16(&table[size_t(y) * 2]);
        // Keeps every packed row within `packed_row`, which is allocated below with 4 * w + 64
        // bytes; the two limits must change together.
        if (c > 4 * w) return finish(res::message::unreadable_photoshop, nullptr);
        channels[size_t(k)].counts[size_t(y)] = c;
      }
    }
    // The tables of all channels in the file are stepped over, including those not used. With
    // data_start 1000, 5 channels and 100 rows, the first packed row lies at 1000 + 5 * 100 * 2 =
    // 2000.
    int64_t at = int64_t(data_start) + int64_t(h.channels) * ht * 2;
    for (SInt16 k = 0; k < used; ++k) {
      // A start beyond the file is held at its end, which keeps the value within 32 bits and
      // leaves the shortage to be met when rows are read.
      starts[size_t(k)] = SInt32(std::min<int64_t>(at, length));
      for (UInt16 c : channels[size_t(k)].counts) at += c;
    }
  } else {
    // Raw planes have a fixed size: in a picture 100 wide and 50 high, channel 2 starts 10000
    // bytes after data_start.
    for (SInt16 k = 0; k < used; ++k)
      starts[size_t(k)] = SInt32(std::min<int64_t>(int64_t(data_start) + int64_t(k) * ht * w, length));
  }
  for (SInt16 k = 0; k < used; ++k) {
    Channel& c = channels[size_t(k)];
    c.stream = k == 0 ? s : &c.own;
    if (k > 0) {
      // The further streams share the file already open under the main stream and differ only in
      // position.
      stream_bind_file(c.stream, s->pb.ioParam.ioRefNum, s->pb.ioParam.ioVRefNum);
      stream_open_read(c.stream, k, used, 0);
    }
    stream_seek(c.stream, starts[size_t(k)]);
    c.bytes = reinterpret_cast<UInt8*>(NewPtr(w + 64));
    if (!c.bytes) return finish(res::message::out_of_memory, nullptr);
  }
  packed_row = packed ? reinterpret_cast<UInt8*>(NewPtr(4 * w + 64)) : nullptr;
  row = new_foreign_row(w);
  if (row == nullptr || (packed && packed_row == nullptr))
    return finish(row ? res::message::out_of_memory : 0, nullptr);
  PictureRecord* p = make_foreign_picture(ht, w, file);
  if (p == nullptr) return finish(0, nullptr);
  begin_foreign_progress(false);
  // Both flags stay set once raised, so all later rows turn white without further reading. They
  // differ at the end: a file that ran short keeps its picture, a row that would not unpack
  // discards it.
  bool ended = false, damaged = false;
  for (SInt32 y = 0; y < ht; ++y) {
    for (SInt16 k = 0; k < used && !ended && !damaged; ++k) {
      Channel& c = channels[size_t(k)];
      if (!packed) {
        ended = stream_read(c.stream, c.bytes, w) != 0;
      } else {
        const SInt32 n = c.counts[size_t(y)];
        if (stream_read(c.stream, packed_row, n) != 0) ended = true;
        else damaged = !qdi::unpack_bits(packed_row, size_t(n), c.bytes, size_t(w));
      }
    }
    // A failure in one channel whitens the whole row, even if other channels of it were read.
    if (ended || damaged) {
      std::fill(row, row + w, kWhiteRowPixel);
    } else {
      // Without RGB, one channel serves all three colours, and without a mask the top byte is 255:
      // grey 0x80 becomes 0xFF808080.
      const UInt8* r = channels[0].bytes;
      const UInt8* g = rgb ? channels[1].bytes : r;
      const UInt8* b = rgb ? channels[2].bytes : r;
      const UInt8* m = mask ? channels[size_t(used - 1)].bytes : nullptr;
      for (SInt32 x = 0; x < w; ++x)
        row[x] = UInt32(m ? m[x] : 255) << 24 | UInt32(r[x]) << 16 | UInt32(g[x]) << 8 | b[x];
    }
    if (!put_picture_row(p, y, row)) {
      dispose_picture_record(p);
      return finish(0, nullptr);
    }
    update_foreign_progress(y, ht);
  }
  if (damaged) {
    dispose_picture_record(p);
    return finish(res::message::picture_not_decoded, nullptr);
  }
  apply_psd_resolution(resolution, p);
  p->mask_made_otherwise = true;
  // Clean-up comes before the early-end report, so the buffers are gone and the arrow cursor is
  // back by then. Its null result is dropped because the picture is returned below.
  finish(0, nullptr);
  if (ended) report_file_ended_early();
  return p;
}
