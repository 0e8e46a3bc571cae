#include "fileio/row_codec.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/bigendian.h"

void split_pixel_planes(const UInt32* pixels, SInt32 columns, UInt8* out) {
  UInt8* mask = out;
  UInt8* red = out + columns;
  UInt8* green = out + 2 * columns;
  UInt8* blue = out + 3 * columns;
  for (SInt32 x = 0; x < columns; x++) {
    UInt32 p = pixels[x];
    mask[x] = UInt8(p >> 24);
    red[x] = UInt8(p >> 16);
    green[x] = UInt8(p >> 8);
    blue[x] = UInt8(p);
  }
}

void join_pixel_planes(const UInt8* planes, SInt32 columns, UInt32* pixels) {
  const UInt8* mask = planes;
  const UInt8* red = planes + columns;
  const UInt8* green = planes + 2 * columns;
  const UInt8* blue = planes + 3 * columns;
  for (SInt32 x = 0; x < columns; x++)
    pixels[x] = (UInt32(mask[x]) << 24) | (UInt32(red[x]) << 16) | (UInt32(green[x]) << 8) | blue[x];
}

void difference_row(UInt8* row, SInt32 count) {
  for (SInt32 i = count - 1; i >= 1; i--) row[i] = UInt8(row[i] - row[i - 1]);
}

#if defined(__SSE2__)
// Byte 15 of v in every byte (SSE2 has no byte shuffle).
static inline __m128i broadcast_last_byte(__m128i v) {
  __m128i hi = _mm_unpackhi_epi8(v, v);           // bytes 8..15 doubled
  hi = _mm_unpackhi_epi16(hi, hi);                // 12..15 quadrupled
  return _mm_shuffle_epi32(hi, 0xFF);             // 15 everywhere
}
#endif

void undifference_row(UInt8* row, SInt32 count) {
  SInt32 i = 1;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a prefix sum inside the vector in four shifted
  // adds, then the running byte carried in from the left.
  if (count >= 17) {
    __m128i carry = _mm_set1_epi8(char(row[0]));
    for (; i + 16 <= count; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 1));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 2));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
      v = _mm_add_epi8(v, carry);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
      carry = broadcast_last_byte(v);
    }
  }
#endif
  for (; i < count; i++) row[i] = UInt8(row[i] + row[i - 1]);
}

static SInt32 finish_record(UInt8* record, UInt8 coding, UInt8 first, SInt32 size) {
  if (size & 1) record[size++] = 0;
  record[0] = coding;
  record[1] = first;
  put_be16(record + 2, UInt16(size));
  return size;
}

SInt32 encode_stored_record(const UInt8* row, SInt32 row_bytes, UInt8* record) {
  SInt32 n = row_bytes - 1;
  if (n > 0) std::memcpy(record + 4, row + 1, size_t(n));
  return finish_record(record, kRowStored, row_bytes > 0 ? row[0] : 0, 4 + (n > 0 ? n : 0));
}

// Items of up to 256; answers the new output position or -1 past the limit.
static SInt32 put_run(UInt8* record, SInt32 at, SInt32 limit, SInt32 n, UInt8 value) {
  while (n > 0) {
    SInt32 piece = n > 256 ? 256 : n;
    if (at + 3 > limit) return -1;
    record[at] = 1;
    record[at + 1] = UInt8(piece - 1);
    record[at + 2] = value;
    at += 3;
    n -= piece;
  }
  return at;
}

static SInt32 put_literal(UInt8* record, SInt32 at, SInt32 limit, const UInt8* bytes, SInt32 n) {
  while (n > 0) {
    SInt32 piece = n > 256 ? 256 : n;
    if (at + 2 + piece > limit) return -1;
    record[at] = 0;
    record[at + 1] = UInt8(piece - 1);
    std::memcpy(record + at + 2, bytes, size_t(piece));
    at += 2 + piece;
    bytes += piece;
    n -= piece;
  }
  return at;
}

static bool four_equal_at(const UInt8* b, SInt32 i, SInt32 end) {
  return i + 4 <= end && b[i] == b[i + 1] && b[i] == b[i + 2] && b[i] == b[i + 3];
}

SInt32 encode_run_length_record(const UInt8* row, SInt32 row_bytes, SInt32 limit, UInt8* record) {
  SInt32 at = 4;
  SInt32 i = 1;
  const SInt32 end = row_bytes;
  while (i < end && at >= 0) {
    if (four_equal_at(row, i, end)) {
      SInt32 j = i + 4;
      while (j < end && row[j] == row[i]) j++;
      at = put_run(record, at, limit, j - i, row[i]);
      i = j;
    } else {
      SInt32 j;
      if (end - i < 4) {
        j = end;
      } else {
        j = i + 4;
        while (j < end && !four_equal_at(row, j, end)) j++;
      }
      at = put_literal(record, at, limit, row + i, j - i);
      i = j;
    }
  }
  if (at < 0 || ((at + 1) & ~1) > limit) return 0;
  return finish_record(record, kRowRunLength, row_bytes > 0 ? row[0] : 0, at);
}

SInt32 encode_huffman_record(const UInt8* row, SInt32 row_bytes, const HuffmanCodeTable& codes, SInt32 limit,
                             UInt8* record) {
  SInt32 at = 4;
  uint64_t acc = 0;
  SInt32 held = 0;
  for (SInt32 i = 1; i < row_bytes; i++) {
    UInt8 len = codes.length[row[i]];
    if (len == 0) return 0;
    acc = (acc << len) | codes.bits[row[i]];
    held += len;
    while (held >= 8) {
      if (at >= limit) return 0;
      held -= 8;
      record[at++] = UInt8(acc >> held);
    }
    acc &= (uint64_t(1) << held) - 1;
  }
  if (held > 0) {
    if (at >= limit) return 0;
    record[at++] = UInt8(acc << (8 - held));
  }
  if (((at + 1) & ~1) > limit) return 0;
  return finish_record(record, kRowHuffman, row_bytes > 0 ? row[0] : 0, at);
}

// ---- Huffman decoding

namespace {

// Lookup entries: a leaf (its length and byte), the entry reached after all
// lookup bits, or 0 for a link that refuses.
constexpr UInt32 kLookupLeaf = 0x80000000u;
constexpr UInt32 kLookupInner = 0x40000000u;

bool usable_link(UInt16 link, SInt32 entries) { return (link & 3) == 0 && SInt32(link >> 2) < entries; }

// The reference walk, a bit at a time (tables that were not prepared).
SInt16 decode_huffman_bitwise(const UInt8* in, SInt32 have, SInt32 row_bytes, const HuffmanDecodeTable& table,
                              UInt8* row) {
  SInt32 out = 1;
  SInt32 entry = 0;
  for (SInt32 i = 0; i < have && out < row_bytes; i++) {
    UInt8 byte = in[i];
    for (int bit = 7; bit >= 0; bit--) {
      UInt16 link = table.links[entry][(byte >> bit) & 1];
      if (link & 0x8000) {
        row[out++] = UInt8(link);
        entry = 0;
        if (out == row_bytes) break;
      } else {
        if (!usable_link(link, table.entries)) return kRowBadCode;
        entry = link >> 2;
      }
    }
  }
  return out == row_bytes ? kRowDecoded : kRowBadCode;
}

inline uint64_t load_be64(const UInt8* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

// Bits of the record most significant first, at the top of a 64-bit word.
struct BitReader {
  const UInt8* in;
  SInt32 have;
  SInt32 at = 0;
  uint64_t bits = 0;
  int count = 0;

  // At least 56 bits held while 8 bytes remain; the rest byte by byte. The
  // word load may put bits past `count` that the next refill sets again.
  void refill() {
    if (at + 8 <= have) {
      bits |= load_be64(in + at) >> count;
      at += (63 - count) >> 3;
      count |= 56;
    } else {
      while (count <= 56 && at < have) {
        bits |= uint64_t(in[at++]) << (56 - count);
        count += 8;
      }
    }
  }
  void drop(int n) {
    bits <<= n;
    count -= n;
  }
};

// One code past the multi-code lookup: a leaf of the lookup, or a longer
// code walked on a bit at a time. Every way a code can go wrong ends the row
// as a bad code, whether the links refuse or the record ends first, so a
// lookup entry that cannot be finished inside the bits held is a bad code too.
inline SInt16 decode_one_code(BitReader& br, SInt32& out, const HuffmanDecodeTable& table, UInt8* row) {
  constexpr int k = kHuffmanLookupBits;
  UInt32 e = table.lookup[br.bits >> (64 - k)];
  if (e & kLookupLeaf) {
    int len = int((e >> 8) & 0xFF);
    if (len > br.count) return kRowBadCode;
    row[out++] = UInt8(e);
    br.drop(len);
    return kRowDecoded;
  }
  if (e == 0 || br.count < k) return kRowBadCode;
  br.drop(k);
  SInt32 entry = SInt32(e & 0xFFFF);
  for (;;) {
    if (br.count == 0) {
      br.refill();
      if (br.count == 0) return kRowBadCode;
    }
    UInt16 link = table.links[entry][br.bits >> 63];
    br.drop(1);
    if (link & 0x8000) {
      row[out++] = UInt8(link);
      return kRowDecoded;
    }
    if (!usable_link(link, table.entries)) return kRowBadCode;
    entry = link >> 2;
  }
}

// Decodes the rest of a row from `out` on, with the reader where it stands.
SInt16 decode_huffman_from(BitReader& br, SInt32 out, SInt32 row_bytes, const HuffmanDecodeTable& table,
                           UInt8* row) {
  constexpr int k = kHuffmanLookupBits;
  while (out < row_bytes) {
    br.refill();
    // Several whole codes a lookup while the row has room for four bytes
    // and the bits held cover the lookup.
    bool progressed = false;
    for (int n = 0; n < 4 && out + 4 <= row_bytes && br.count >= k; n++) {
      uint64_t e = table.run_lookup[br.bits >> (64 - k)];
      int codes = int(e >> 40);
      if (codes == 0) break;
      UInt32 bytes = UInt32(e);
      std::memcpy(row + out, &bytes, 4);  // bytes past `codes` are written again after
      out += codes;
      br.drop(int((e >> 32) & 0xFF));
      progressed = true;
    }
    if (progressed) continue;
    if (decode_one_code(br, out, table, row) != kRowDecoded) return kRowBadCode;
  }
  return kRowDecoded;
}

SInt16 decode_huffman_bits(const UInt8* in, SInt32 have, SInt32 row_bytes, const HuffmanDecodeTable& table,
                           UInt8* row) {
  BitReader br{in, have};
  return decode_huffman_from(br, 1, row_bytes, table, row);
}

// The bulk of up to four rows at once. One row's codes form a chain of
// dependent lookups; rows are independent, so stepping them in turn keeps
// several lookups in flight. Each lane stops where a whole group (a refill,
// four lookups and one code) could leave its record or row; a failed lane keeps its
// answer in `result` and stops the rest, which decode_huffman_from finishes.
template <int N>
void decode_lanes_bulk(BitReader* lanes, SInt32* lane_out, SInt16* result, SInt32 row_bytes,
                       const HuffmanDecodeTable& table, UInt8* const* rows) {
  constexpr int k = kHuffmanLookupBits;
  const uint64_t* run = table.run_lookup;
  // Local copies so that the lanes live in registers.
  uint64_t bits[N];
  int count[N];
  SInt32 at[N], have[N], out[N];
  const UInt8* in[N];
  UInt8* row[N];
  for (int l = 0; l < N; l++) {
    bits[l] = lanes[l].bits, count[l] = lanes[l].count, at[l] = lanes[l].at, have[l] = lanes[l].have;
    in[l] = lanes[l].in, out[l] = lane_out[l], row[l] = rows[l];
  }
  bool failed = false;
  for (;;) {
    bool room = true;
    for (int l = 0; l < N; l++) room &= at[l] + 8 <= have[l] && out[l] + 20 <= row_bytes;
    if (!room) break;
    for (int l = 0; l < N; l++) {
      bits[l] |= load_be64(in[l] + at[l]) >> count[l];
      at[l] += (63 - count[l]) >> 3;
      count[l] |= 56;
    }
    // After a refill at least 56 bits are held: four lookups of at most k
    // bits each leave k for the one code after them.
    for (int n = 0; n < 4; n++) {
      for (int l = 0; l < N; l++) {
        uint64_t e = run[bits[l] >> (64 - k)];
        UInt32 bytes = UInt32(e);
        std::memcpy(row[l] + out[l], &bytes, 4);  // a lane without a whole code stays put
        out[l] += int(e >> 40);
        int used = int((e >> 32) & 0xFF);
        bits[l] <<= used;
        count[l] -= used;
      }
    }
    for (int l = 0; l < N; l++) {
      if ((run[bits[l] >> (64 - k)] >> 40) != 0) continue;
      BitReader br{in[l], have[l], at[l], bits[l], count[l]};
      if (decode_one_code(br, out[l], table, row[l]) != kRowDecoded) {
        result[l] = kRowBadCode;
        failed = true;
      }
      bits[l] = br.bits, count[l] = br.count, at[l] = br.at;
    }
    if (failed) break;
  }
  for (int l = 0; l < N; l++) {
    lanes[l].bits = bits[l], lanes[l].count = count[l], lanes[l].at = at[l];
    lane_out[l] = out[l];
  }
}

}  // namespace

void prepare_huffman_lookup(HuffmanDecodeTable* table) {
  table->lookup_ready = false;
  const SInt32 entries = table->entries;
  if (entries <= 0) return;
  constexpr int k = kHuffmanLookupBits;
  for (UInt32 prefix = 0; prefix < (1u << k); prefix++) {
    UInt32 answer = 0;
    SInt32 entry = 0;
    int j = 0;
    for (; j < k; j++) {
      UInt16 link = table->links[entry][(prefix >> (k - 1 - j)) & 1];
      if (link & 0x8000) {
        answer = kLookupLeaf | (UInt32(j + 1) << 8) | (link & 0xFF);
        break;
      }
      if (!usable_link(link, entries)) break;  // answer stays 0
      entry = link >> 2;
    }
    if (j == k) answer = kLookupInner | UInt32(entry);
    table->lookup[prefix] = answer;
  }
  for (UInt32 prefix = 0; prefix < (1u << k); prefix++) {
    UInt32 bytes = 0;
    int used = 0, codes = 0;
    while (codes < 4) {
      UInt32 e = table->lookup[(prefix << used) & ((1u << k) - 1)];
      if (!(e & kLookupLeaf)) break;
      int len = int((e >> 8) & 0xFF);
      if (used + len > k) break;
      bytes |= (e & 0xFF) << (8 * codes);
      used += len;
      codes++;
    }
    table->run_lookup[prefix] = uint64_t(bytes) | (uint64_t(used) << 32) | (uint64_t(codes) << 40);
  }
  table->lookup_ready = true;
}

SInt16 decode_row_record(const UInt8* record, SInt32 size, SInt32 row_bytes, const HuffmanDecodeTable* table,
                         UInt8* row) {
  if (size < 4 || row_bytes < 1) return kRowBadSize;
  row[0] = record[1];
  const SInt32 want = row_bytes - 1;
  const UInt8* in = record + 4;
  const SInt32 have = size - 4;
  switch (record[0]) {
    case kRowStored:
      if (have < want) return kRowBadCode;
      if (want > 0) std::memcpy(row + 1, in, size_t(want));
      return kRowDecoded;
    case kRowRunLength: {
      SInt32 out = 1;
      SInt32 i = 0;
      while (have - i >= 2) {
        UInt8 kind = in[i];
        SInt32 n = SInt32(in[i + 1]) + 1;
        if (kind == 1) {
          if (i + 3 > have || out + n > row_bytes) return kRowBadCode;
          std::memset(row + out, in[i + 2], size_t(n));
          i += 3;
        } else if (kind == 0) {
          if (i + 2 + n > have || out + n > row_bytes) return kRowBadCode;
          std::memcpy(row + out, in + i + 2, size_t(n));
          i += 2 + n;
        } else {
          return kRowBadCode;
        }
        out += n;
        if (out == row_bytes) break;
      }
      return out == row_bytes ? kRowDecoded : kRowBadCode;
    }
    case kRowHuffman:
      if (table == nullptr || table->entries <= 0) return kRowBadCode;
      if (table->lookup_ready) return decode_huffman_bits(in, have, row_bytes, *table, row);
      return decode_huffman_bitwise(in, have, row_bytes, *table, row);
    default:
      return kRowBadCode;
  }
}

void decode_row_records(SInt16 n, const UInt8* const* records, const SInt32* sizes, SInt32 row_bytes,
                        const HuffmanDecodeTable* table, UInt8* const* rows, SInt16* results) {
  BitReader br[kRowLanes];
  SInt32 out[kRowLanes];
  SInt16 lane_result[kRowLanes];
  UInt8* lane_row[kRowLanes];
  SInt16 lane_of[kRowLanes];
  int lanes = 0;
  const bool fast = table != nullptr && table->entries > 0 && table->lookup_ready && row_bytes >= 1;
  for (SInt16 i = 0; i < n && i < kRowLanes; i++) {
    if (!fast || sizes[i] < 4 || records[i][0] != kRowHuffman) {
      results[i] = decode_row_record(records[i], sizes[i], row_bytes, table, rows[i]);
      continue;
    }
    rows[i][0] = records[i][1];
    br[lanes] = BitReader{records[i] + 4, sizes[i] - 4};
    out[lanes] = 1;
    lane_result[lanes] = kRowDecoded;
    lane_row[lanes] = rows[i];
    lane_of[lanes] = i;
    lanes++;
  }
  if (lanes == 0) return;
  switch (lanes) {
    case 4: decode_lanes_bulk<4>(br, out, lane_result, row_bytes, *table, lane_row); break;
    case 3: decode_lanes_bulk<3>(br, out, lane_result, row_bytes, *table, lane_row); break;
    case 2: decode_lanes_bulk<2>(br, out, lane_result, row_bytes, *table, lane_row); break;
    default: break;
  }
  for (int l = 0; l < lanes; l++) {
    SInt16 r = lane_result[l];
    if (r == kRowDecoded) r = decode_huffman_from(br[l], out[l], row_bytes, *table, lane_row[l]);
    results[lane_of[l]] = r;
  }
}
