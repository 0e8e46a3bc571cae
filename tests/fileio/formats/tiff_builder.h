// Hand-made TIFF files: directories of tags (values placed after the
// directory when they do not fit the entry) and strips of given bytes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/fileio/formats/format_fixture.h"

struct TiffTag {
  uint16_t tag, type;
  std::vector<uint32_t> values;  // RATIONAL: numerator, denominator pairs
};

struct TiffImage {
  std::vector<TiffTag> tags;               // StripOffsets and StripByteCounts are added
  std::vector<std::vector<uint8_t>> strips;
  bool counts = true;                      // give StripByteCounts
};

inline uint32_t tiff_type_size(uint16_t t) { return t == 3 ? 2 : t == 4 ? 4 : t == 5 ? 8 : 1; }

// Directories in file order, each linked to the next.
inline std::vector<uint8_t> build_tiff(const std::vector<TiffImage>& images, bool big = false) {
  Bytes out;
  out.big = big;
  out.u8(big ? 'M' : 'I').u8(big ? 'M' : 'I').u16(42).u32(0);
  size_t link = 4;  // where the next directory's offset goes
  for (const TiffImage& im : images) {
    // Strips first, then the directory and the values it points at.
    std::vector<uint32_t> offsets, counts;
    for (auto& s : im.strips) {
      offsets.push_back(uint32_t(out.size()));
      counts.push_back(uint32_t(s.size()));
      out.raw(s);
      if (out.size() & 1) out.u8(0);
    }
    std::vector<TiffTag> tags = im.tags;
    tags.push_back({273, 4, offsets});
    if (im.counts) tags.push_back({279, 4, counts});
    std::stable_sort(tags.begin(), tags.end(), [](auto& a, auto& b) { return a.tag < b.tag; });
    const uint32_t dir_at = uint32_t(out.size());
    Bytes at;
    at.big = big;
    at.u32(dir_at);
    std::copy(at.b.begin(), at.b.end(), out.b.begin() + long(link));
    const uint32_t extra_at = dir_at + 2 + 12 * uint32_t(tags.size()) + 4;
    Bytes dir, extra;
    dir.big = extra.big = big;
    dir.u16(uint32_t(tags.size()));
    for (auto& t : tags) {
      const uint32_t count = t.type == 5 ? uint32_t(t.values.size() / 2) : uint32_t(t.values.size());
      dir.u16(t.tag).u16(t.type).u32(count);
      const uint32_t bytes = tiff_type_size(t.type) * count;
      Bytes* into = bytes <= 4 ? &dir : &extra;
      if (bytes > 4) dir.u32(extra_at + uint32_t(extra.size()));
      const size_t before = into->size();
      for (uint32_t v : t.values) {
        if (t.type == 3) into->u16(v);
        else if (t.type == 4 || t.type == 5) into->u32(v);
        else into->u8(v);
      }
      if (bytes <= 4)
        while (into->size() - before < 4) into->u8(0);
    }
    link = out.size() + dir.size();
    dir.u32(0);
    out.raw(dir.b).raw(extra.b);
    if (out.size() & 1) out.u8(0);
  }
  return out.b;
}

// A grey, palette or RGB image's usual tags.
inline std::vector<TiffTag> basic_tags(uint32_t w, uint32_t h, uint32_t bits, uint32_t photometric,
                                       uint32_t compression = 1, uint32_t samples = 1) {
  std::vector<TiffTag> t = {{256, 3, {w}}, {257, 3, {h}}, {259, 3, {compression}}, {262, 3, {photometric}},
                            {277, 3, {samples}}};
  if (samples == 3) t.push_back({258, 3, {bits, bits, bits}});
  else t.push_back({258, 3, {bits}});
  return t;
}
