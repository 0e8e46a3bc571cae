// Reads Targa files: colour-mapped, true-colour and grey, uncompressed or
// run-length coded, in either row order and direction.
#include <algorithm>
#include <cstring>

#include "fileio/file_streams.h"
#include "fileio/foreign_files.h"
#include "fileio/format_readers.h"
#include "fileio/targa_header.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

namespace {

// A file may bring up to 2048 map entries, but only the first 1024 are kept; pixels pointing past
// them come out black.
constexpr SInt32 kMapKept = 1024;
constexpr SInt32 kMaxSide = 32767;

UInt32 five_five_five(UInt32 v) {
  // Each 5-bit channel moves to the top of its byte and the low three bits stay 0, so 0x7FFF
  // becomes 0xFFF8F8F8. The top bit of the value is ignored.
  return 0xFF000000u | ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3;
}

// One colour-map entry of `bytes` bytes.
UInt32 map_entry(const UInt8* p, SInt32 bytes) {
  // Entries of 15 and 16 bits both take two bytes. In a 32-bit entry the fourth byte is ignored
  // and the colour is made opaque.
  if (bytes == 2) return five_five_five(UInt32(p[0]) | UInt32(p[1]) << 8);
  return 0xFF000000u | UInt32(p[2]) << 16 | UInt32(p[1]) << 8 | p[0];
}

// The depths each kind of image is read in.
bool depth_fits(UInt8 type, UInt8 bits) {
  // The low three bits name the kind of image, so the run-length types 9, 10 and 11 fall in with
  // 1, 2 and 3.
  switch (type & 7) {
    case 1: return bits == 8 || bits == 16;
    case 2: return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    case 3: return bits == 8;
    default: return false;
  }
}

// State that lives across the rows of one image: the input window and the packet being unpacked.
// It starts zeroed, so the first coded row begins by reading a packet header.
struct TargaDecode {
  ByteWindow window;
  SInt32 bytes;      // per pixel
  SInt32 repeat;     // pixels of the packet left (a packet may go on into the next row)
  bool run;
  UInt8 pixel[4];
};

// `width` stored pixels into `out` (bytes per pixel each); false when the
// file ends first.
bool next_pixels(TargaDecode* d, bool coded, UInt8* out, SInt32 width) {
  ByteWindow* w = &d->window;
  const SInt32 b = d->bytes;
  if (!coded) {
    // Whole runs of the window at once.
    for (SInt32 i = 0, n = width * b; i < n;) {
      if (w->at >= w->end) {
        // The refill itself delivers the next byte, so that byte is stored here before the block
        // copy goes on with the rest of the window.
        out[i++] = refill_byte_window(w);
        if (w->ended) return false;
        continue;
      }
      const SInt32 k = std::min(n - i, w->end - w->at);
      std::memcpy(out + i, w->bytes + w->at, size_t(k));
      w->at += k;
      i += k;
    }
    return true;
  }
  for (SInt32 x = 0; x < width;) {
    if (d->repeat == 0) {
      const UInt8 h = window_byte(w);
      d->run = (h & 0x80) != 0;
      // The low seven bits hold the count less one: 0x83 is a run of four pixels and 0x03
      // announces four pixels stored singly.
      d->repeat = (h & 127) + 1;
      if (d->run)
        for (SInt32 i = 0; i < b; ++i) d->pixel[i] = window_byte(w);
      if (w->ended) return false;
    }
    // Takes no more than the row still needs. With rows of 100 pixels, a packet of 128 gives 100
    // now and leaves 28 in repeat for the next row.
    const SInt32 n = std::min(d->repeat, width - x);
    for (SInt32 k = 0; k < n; ++k, ++x)
      for (SInt32 i = 0; i < b; ++i) out[x * b + i] = d->run ? d->pixel[i] : window_byte(w);
    d->repeat -= n;
    if (w->ended) return false;
  }
  return true;
}

void convert_targa_row(const TargaHeader& h, const UInt8* s, SInt32 bytes, const UInt32* map, SInt32 map_size,
                       UInt32* out) {
  const SInt32 width = h.width;
  switch (h.image_type & 7) {
    case 1:
      for (SInt32 x = 0; x < width; ++x) {
        // Stored indexes count from the map's first index: with a first index of 16, a stored 18
        // picks map[2]. The difference may be negative, so both ends are tested.
        const SInt32 index = (bytes == 1 ? s[x] : s[2 * x] | s[2 * x + 1] << 8) - h.color_map_first;
        out[x] = index >= 0 && index < map_size ? map[index] : 0xFF000000u;
      }
      break;
    case 2:
      if (bytes == 2) {
        for (SInt32 x = 0; x < width; ++x) out[x] = five_five_five(UInt32(s[2 * x]) | UInt32(s[2 * x + 1]) << 8);
      } else if (bytes == 3) {
        for (SInt32 x = 0; x < width; ++x, s += 3) out[x] = 0xFF000000u | UInt32(s[2]) << 16 | UInt32(s[1]) << 8 | s[0];
      } else {
        // Only this depth keeps the file's fourth byte as the top byte of the pixel; the other
        // depths set it to 0xFF.
        for (SInt32 x = 0; x < width; ++x, s += 4)
          out[x] = UInt32(s[3]) << 24 | UInt32(s[2]) << 16 | UInt32(s[1]) << 8 | s[0];
      }
      break;
    default:
      // The multiplication copies the grey level into all three channels: 0x80 becomes 0xFF808080.
      for (SInt32 x = 0; x < width; ++x) out[x] = 0xFF000000u | 0x010101u * s[x];
      break;
  }
  // Turned round after conversion, when each pixel is one 32-bit value, so the stored depth no
  // longer matters.
  if (h.descriptor & 0x10) std::reverse(out, out + width);
}

}  // namespace

PictureRecord* read_targa_file(const FSSpec* file, Boolean) {
  SInt32 length = 0;
  if (!begin_foreign_read(65536, &length)) return nullptr;
  FileStream* s = &main_file_stream;
  UInt8 head[kTargaHeadSize] = {};
  TargaHeader h{};
  // A short header is only noted here; the fields are still taken from the zeroed buffer, and the
  // test below refuses the file.
  const bool whole = stream_read(s, head, kTargaHeadSize) == 0;
  read_fields(kTargaHeaderTable, ByteOrder::kMachine, head, kTargaHeadSize, &h);
  UInt32* row = nullptr;
  UInt8* stored = nullptr;
  UInt32* map = nullptr;
  TargaDecode d{};
  // The way out for every return after this point, success included. It frees the row, the stored
  // bytes and the map, so none of them may be used after it; the picture is left to the caller.
  auto finish = [&](SInt16 message, PictureRecord* p) {
    if (message) show_message(message);
    if (stored) DisposePtr(reinterpret_cast<Ptr>(stored));
    if (map) DisposePtr(reinterpret_cast<Ptr>(map));
    close_byte_window(&d.window);
    end_foreign_read(row);
    return p;
  };
  const UInt8 type = h.image_type;
  const bool known_type = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const bool mapped = (type & 7) == 1;
  const bool map_bits_known = h.color_map_bits == 15 || h.color_map_bits == 16 || h.color_map_bits == 24 ||
                              h.color_map_bits == 32;
  if (!whole || !known_type || h.width < 5 || h.height < 5 || h.width > kMaxSide || h.height > kMaxSide ||
      h.color_map_length > 2048 || h.color_map_bits > 32 || !depth_fits(type, h.pixel_bits) ||
      (h.color_map_type == 1 && h.color_map_length > 0 && !map_bits_known) ||
      (mapped && (h.color_map_type != 1 || h.color_map_length == 0)))
    return finish(res::message::unreadable_targa, nullptr);
  // Skips the ID field, whose length may be 0, to reach the colour map or the pixels.
  stream_seek(s, kTargaHeadSize + h.id_length);
  SInt32 map_size = 0;
  if (h.color_map_type == 1 && h.color_map_length > 0) {
    const SInt32 entry = (h.color_map_bits + 7) / 8;
    map_size = std::min<SInt32>(h.color_map_length, kMapKept);
    map = reinterpret_cast<UInt32*>(NewPtr(map_size * 4));
    // Holds the whole stored map, even the entries that are not kept, so that reading it leaves
    // the stream at the first pixel. True-colour and grey files may carry a map too and need the
    // same step.
    UInt8* raw = reinterpret_cast<UInt8*>(NewPtr(h.color_map_length * entry));
    if (map == nullptr || raw == nullptr) {
      if (raw) DisposePtr(reinterpret_cast<Ptr>(raw));
      return finish(res::message::out_of_memory, nullptr);
    }
    const bool read = stream_read(s, raw, h.color_map_length * entry) == 0;
    for (SInt32 i = 0; i < map_size; ++i) map[i] = read ? map_entry(raw + i * entry, entry) : 0xFF000000u;
    DisposePtr(reinterpret_cast<Ptr>(raw));
  }
  d.bytes = (h.pixel_bits + 7) / 8;
  const SInt32 w = h.width, ht = h.height;
  stored = reinterpret_cast<UInt8*>(NewPtr(w * d.bytes + 64));
  row = new_foreign_row(w);
  if (stored == nullptr || row == nullptr) return finish(stored ? 0 : res::message::out_of_memory, nullptr);
  if (!open_byte_window(&d.window, s, w * 8 + 128)) return finish(0, nullptr);
  PictureRecord* p = make_foreign_picture(ht, w, file);
  if (p == nullptr) return finish(0, nullptr);
  begin_foreign_progress(false);
  const bool coded = type >= 9;
  const bool top_first = (h.descriptor & 0x20) != 0;
  bool ended = false;
  for (SInt32 i = 0; i < ht; ++i) {
    // Once the file has run out, no further row is read: the row it broke off in and all later
    // ones are filled white, and the picture is still delivered.
    if (!ended && !next_pixels(&d, coded, stored, w)) ended = true;
    if (ended) std::fill(row, row + w, kWhiteRowPixel);
    else convert_targa_row(h, stored, d.bytes, map, map_size, row);
    // Without descriptor bit 5 the bottom row comes first: in a picture 100 high, stored row 0
    // goes to row 99.
    if (!put_picture_row(p, top_first ? i : ht - 1 - i, row)) {
      dispose_picture_record(p);
      return finish(0, nullptr);
    }
    update_foreign_progress(i, ht);
  }
  // The alpha of 32-bit true colour is the picture's mask.
  if ((type & 7) == 2 && h.pixel_bits == 32) p->mask_made_otherwise = true;
  finish(0, nullptr);
  if (ended) report_file_ended_early();
  return p;
}
