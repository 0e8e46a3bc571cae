#include "shell/framework/resource_byte_order.h"

#include <algorithm>
#include <cstdint>

#include "platform/base/bigendian.h"
#include "platform/kit/byteswap.h"

const OSType own_resource_type_list[kOwnResourceTypeCount + 1] = {
    FOURCC("nrct"), FOURCC("SLDS"), FOURCC("QVKT"), FOURCC("QVVG"), FOURCC("QVPG"), FOURCC("PLOC"),
    FOURCC("PTRP"), FOURCC("NEWP"), FOURCC("PGIN"), FOURCC("DTAB"), FOURCC("ARPL"), FOURCC("PBDF"),
    FOURCC("RECS"), FOURCC("RECC"), FOURCC("BIWR"), FOURCC("ENCV"), FOURCC("SCRE"), FOURCC("QHUF"),
    FOURCC("QENC"), FOURCC("BSDP"), FOURCC("PST2"), FOURCC("LITP"), FOURCC("LITE"), FOURCC("BLKS"),
    FOURCC("BLKC"), FOURCC("BIWP"), FOURCC("QVEP"), FOURCC("QVMX"), FOURCC("SVSF"), FOURCC("ANNO"),
    FOURCC("FLOT"), FOURCC("FLO2"), FOURCC("IPAR"), FOURCC("ITEM"), FOURCC("PCOL"), 0,
};

SInt16 own_resource_type_index(OSType type) {
  if (type == 0) return -1;
  for (SInt16 i = 0; own_resource_type_list[i] != 0; ++i)
    if (own_resource_type_list[i] == type) return i;
  return -1;
}

namespace {

// A record of known size: each conversion happens only when the field lies
// wholly inside it, so a short or damaged record is never read or written
// past its end.
struct Record {
  uint8_t* p;
  SInt32 size;

  bool fits(int64_t off, int64_t len) const { return off >= 0 && off + len <= size; }
  void word(int64_t off) const {
    if (fits(off, 2)) ASI_BYTESWAPWORD(p + off);
  }
  void lng(int64_t off) const {
    if (fits(off, 4)) ASI_BYTESWAPLONG(p + off);
  }
  void rect(int64_t off) const {
    if (fits(off, 8)) ASI_BYTESWAPRECT(p + off);
  }
  void ext(int64_t off) const {
    if (fits(off, 12)) ASI_BYTESWAP881(p + off);
  }
  void words(int64_t off, int count) const {
    for (int i = 0; i < count; ++i) word(off + 2 * i);
  }
  void longs(int64_t off, int count) const {
    for (int i = 0; i < count; ++i) lng(off + 4 * i);
  }
  void exts(int64_t off, int count) const {
    for (int i = 0; i < count; ++i) ext(off + 12 * i);
  }
  // The word at off read in machine order, 0 when it is not inside.
  uint16_t machine_word(int64_t off) const { return fits(off, 2) ? get_le16(p + off) : 0; }
  // Whole items of `stride` bytes from `start` to the end of the record.
  int64_t whole(int64_t start, int64_t stride) const { return size > start ? (size - start) / stride : 0; }
};

Record rec(void* data, SInt32 size) { return Record{static_cast<uint8_t*>(data), data ? std::max<SInt32>(size, 0) : 0}; }

void swap_every_word(void* data, SInt32 size) {
  if (data && size > 0) ASI_BYTESWAPWORDS(data, size);
}
void swap_every_long(void* data, SInt32 size) {
  if (data && size > 0) ASI_BYTESWAPLONGS(data, size);
}

}  // namespace

void swap_annotation_records(void* data, SInt32 size) {
  const Record r = rec(data, size);
  // The two points of each whole 40-byte record; the label text stays.
  for (int64_t i = 0, n = r.whole(0, 40); i < n; ++i) r.words(40 * i, 4);
}

void swap_floater_record(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.word(0);
  r.word(2);
  r.word(6);
  r.lng(8);
  r.word(12);
  r.word(14);
  if (r.size > 16) ASI_BYTESWAPWORDS(r.p + 16, r.size - 16);
}

void swap_floater_params(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.lng(0);
  r.lng(4);
  r.word(12);
  r.word(14);
  r.longs(16, 3);
  r.word(28);
  r.word(30);
}

void swap_colour_presets(void* data, SInt32 size) {
  const Record r = rec(data, size);
  // Four longs of each whole 16-byte entry.
  if (r.p) ASI_BYTESWAPLONGS(r.p, SInt32(r.whole(0, 16) * 16));
}

void swap_point_table(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.word(0);
  r.longs(2, int(r.whole(2, 4)));
}

void swap_icon_window_record(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.word(0);
  r.word(2);
  r.rect(4);
  r.lng(780);
  r.longs(784, 10);
}

void swap_new_picture_defaults(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.lng(0);
  r.lng(4);
  r.word(8);
  r.word(10);
  r.lng(12);
  r.word(16);
  r.lng(18);
}

void swap_brush_variant(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.word(0);
  r.longs(2, 5);     // sizes, step, angle, thinness
  r.longs(22, 8);    // the two matrices
  r.words(54, 2);
  r.lng(58);
  r.words(62, 6);
  r.longs(74, 2);
  r.longs(82, 8);
  r.words(114, 3);   // stroke block
  r.longs(120, 4);
  r.word(136);
  r.longs(138, 3);
  r.words(150, 6);
  r.longs(162, 2);
  r.words(170, 6);
  r.lng(182);
  r.word(188);       // bytes 186 and 187 stay
  r.lng(190);
  r.words(194, 2);
  r.longs(198, 2);
  r.words(206, 2);
  r.longs(210, 4);
  r.longs(226, 56);  // fourteen colour cells
  r.word(450);       // the name from 452 stays
}

void swap_paper_record(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.words(0, 5);
  r.longs(10, 3);
}

void swap_palette_layout(void* data, SInt32 size) {
  const Record r = rec(data, size);
  for (int i = 0; i < 18; ++i) r.rect(8 * i);
  // Records of the older, shorter layout have no flag words.
  if (r.size >= 180) r.words(144, 18);
}

void swap_encv_record(void* data, SInt32 size, SInt16 direction) {
  const Record r = rec(data, size);
  uint16_t n;
  if (direction == kSwapFromFile) {
    r.word(0);
    n = r.machine_word(0);
  } else {
    n = r.machine_word(0);
    r.word(0);
  }
  r.word(2);
  // The count comes from the record: never walk past its end.
  const int64_t entries = std::min<int64_t>(n, r.whole(4, 18) + 1);
  for (int64_t k = 0; k < entries; ++k) {
    const int64_t e = 4 + 18 * k;
    r.lng(e + 8);
    r.word(e + 12);
    r.word(e + 14);
  }
}

void swap_sample_stroke(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.words(0, 4);
  r.longs(8, 2);
  r.longs(16, 9);
  // Points of six longs each.
  r.longs(52, int(r.whole(52, 24) * 6));
}

void swap_light_set(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.word(0);
  r.word(2);
  r.longs(4, 4);
  r.longs(20, 10);
  // Lights of twenty longs each.
  r.longs(60, int(r.whole(60, 80) * 20));
}

void swap_qenc_records(void* data, SInt32 size, SInt32 count) {
  const Record r = rec(data, size);
  const int64_t n = std::min<int64_t>(std::max<SInt32>(count, 0), r.whole(0, 16));
  for (int64_t i = 0; i < n; ++i) {
    const int64_t b = 16 * i;
    r.words(b + 2, 3);
    r.lng(b + 8);
    r.lng(b + 12);
  }
}

void swap_light_preview(void* data, SInt32 size) { rec(data, size).words(0, 5); }

void swap_icon_picture_header(void* data, SInt32 size) { rec(data, size).words(0, 5); }

void swap_extended_triple(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.word(0);
  r.exts(2, 3);
}

void swap_separation_setup(void* data, SInt32 size) {
  const Record r = rec(data, size);
  r.word(0);
  r.word(2);
  r.exts(4, 8);
  r.words(100, 10);
  // Curve blocks: an extended triple, four bytes that stay, then extended reals.
  auto curve_block = [&](int64_t at, int64_t length, int reals) {
    if (at < r.size) swap_extended_triple(r.p + at, SInt32(std::min<int64_t>(length, r.size - at)));
    r.exts(at + 42, reals);
  };
  for (int i = 0; i < 4; ++i) curve_block(478 + 174 * i, 174, 11);
  for (int i = 0; i < 4; ++i) curve_block(1174 + 294 * i, 294, 21);
  for (int i = 0; i < 4; ++i) r.words(2350 + 512 * i, 256);
  r.word(4398);
}

void swap_colour_cube(void* data, SInt32 size, SInt16 direction) {
  const Record r = rec(data, size);
  r.word(0);
  uint16_t n;
  if (direction == kSwapFromFile) {
    r.word(2);
    n = r.machine_word(2);
  } else {
    n = r.machine_word(2);
    r.word(2);
  }
  r.ext(68);
  r.ext(80);
  r.exts(92, 4);
  for (int k = 0; k < 16; ++k) r.exts(204 + 36 * k, 3);
  r.exts(780, 12);
  r.words(924, 4);
  r.ext(932);
  // n x n x n cells of four words; the count comes from the record, so it is
  // capped by the cells that fit.
  const int64_t cells = std::min<int64_t>(int64_t(n) * n * n, r.whole(1436, 8));
  if (cells > 0) ASI_BYTESWAPWORDS(r.p + 1436, SInt32(cells * 8));
}

SInt16 swap_app_resource(SInt16 direction, SInt16 index, SInt32 size, void* data) {
  if (!data || size <= 0) return 1;
  const Record r = rec(data, size);
  switch (index) {
    case 0:   // 'nrct'
    case 9:   // 'DTAB': byte tables stored so that a word swap brings them out right
    case 17:  // 'QHUF'
      swap_every_word(data, size);
      break;
    case 1:  // 'SLDS'
      r.word(0);
      r.word(2);
      break;
    case 2:   // 'QVKT'
    case 33:  // 'ITEM'
      swap_every_long(data, size);
      break;
    case 3: swap_brush_variant(data, size); break;
    case 4: swap_paper_record(data, size); break;
    case 5: swap_palette_layout(data, size); break;
    case 6:  // 'PTRP': only the cursor word; the rest is kept in machine order
      r.word(2);
      break;
    case 7: swap_new_picture_defaults(data, size); break;
    case 10: swap_colour_presets(data, size); break;
    case 14: swap_icon_window_record(data, size); break;
    case 15: swap_encv_record(data, size, direction); break;
    case 18: swap_qenc_records(data, size, size / 16); break;
    case 19: swap_sample_stroke(data, size); break;
    case 20: swap_point_table(data, size); break;
    case 21: swap_light_preview(data, size); break;
    case 22: swap_light_set(data, size); break;
    case 25: swap_icon_picture_header(data, size); break;
    case 26: swap_separation_setup(data, size); break;
    case 27: swap_colour_cube(data, size, direction); break;
    case 29: swap_annotation_records(data, size); break;
    case 30:  // 'FLOT'
    case 31:  // 'FLO2'
      swap_floater_record(data, size);
      break;
    case 32: swap_floater_params(data, size); break;
    case 34:  // 'PCOL'
      r.lng(0);
      break;
    default:  // 'PGIN', 'PBDF', 'RECS', 'RECC', 'SCRE', 'BLKS', 'BLKC', 'SVSF' and unknown indexes
      break;
  }
  return 1;
}

SInt16 MYAPPBYTESWAP(SInt16 direction, SInt16 index, SInt32 size, void* data) {
  return swap_app_resource(direction, index, size, data);
}
