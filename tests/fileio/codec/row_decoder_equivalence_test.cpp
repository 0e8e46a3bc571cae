// The row decoder that reads a code at a time against the byte-at-a-time
// decoder it replaced (kept here as the reference), over random rows of
// every record kind, damaged records and damaged tables; rows decoded
// together against rows decoded alone; and the vector
// running sum against the plain one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "fileio/huffman_code.h"
#include "fileio/row_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The decoder as it was before the lookup: one bit at a time.
SInt16 reference_decode(const UInt8* record, SInt32 size, SInt32 row_bytes, const HuffmanDecodeTable* table,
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
    case kRowHuffman: {
      if (table == nullptr || table->entries <= 0) return kRowBadCode;
      SInt32 out = 1;
      SInt32 entry = 0;
      for (SInt32 i = 0; i < have && out < row_bytes; i++) {
        UInt8 byte = in[i];
        for (int bit = 7; bit >= 0; bit--) {
          UInt16 link = table->links[entry][(byte >> bit) & 1];
          if (link & 0x8000) {
            row[out++] = UInt8(link);
            entry = 0;
            if (out == row_bytes) break;
          } else {
            if ((link & 3) != 0 || SInt32(link >> 2) >= table->entries) return kRowBadCode;
            entry = link >> 2;
          }
        }
      }
      return out == row_bytes ? kRowDecoded : kRowBadCode;
    }
    default:
      return kRowBadCode;
  }
}

// A row of differenced bytes: mostly small values, some runs, some noise,
// so that every coding gets chosen somewhere.
Bytes random_row(std::mt19937& rng, SInt32 b) {
  Bytes row(static_cast<size_t>(b));
  int style = int(rng() % 4);
  for (SInt32 i = 0; i < b; i++) {
    switch (style) {
      case 0: row[size_t(i)] = UInt8(rng()); break;
      case 1: row[size_t(i)] = UInt8((rng() % 5) - 2); break;
      case 2: row[size_t(i)] = (i / 37) % 2 ? 0 : UInt8(rng() % 3); break;
      default: row[size_t(i)] = UInt8(rng() % 64 < 60 ? 0 : rng()); break;
    }
  }
  return row;
}

// A code built from a skewed histogram: lengths from 1 up past the lookup.
void random_code(std::mt19937& rng, HuffmanCodeTable* codes, HuffmanDecodeTable* table) {
  UInt32 hist[256] = {};
  int used = 2 + int(rng() % 255);
  for (int i = 0; i < used; i++) hist[rng() % 256] += 1 + (rng() % 3 == 0 ? rng() % 1000000 : rng() % 4);
  ASSERT_TRUE(alloc_huffman_buffers());
  ASSERT_GT(build_huffman_code(hist, codes, table), 0);
}

struct Case {
  SInt16 answer;
  Bytes row;
};

Case decode_both(const Bytes& record, SInt32 b, HuffmanDecodeTable& table, bool* same) {
  Bytes want(static_cast<size_t>(b) + 1, 0xAA), got(static_cast<size_t>(b) + 1, 0xAA);
  table.lookup_ready = false;
  SInt16 a = reference_decode(record.data(), SInt32(record.size()), b, &table, want.data());
  prepare_huffman_lookup(&table);
  SInt16 c = decode_row_record(record.data(), SInt32(record.size()), b, &table, got.data());
  *same = a == c && (a != kRowDecoded || want == got) && got[size_t(b)] == 0xAA;
  return {c, got};
}

TEST(RowDecoderEquivalence, EncodedRowsOfEveryKindDecodeAlike) {
  std::mt19937 rng(20240611);
  int kinds[3] = {};
  for (int trial = 0; trial < 600; trial++) {
    SInt32 b = 1 + SInt32(rng() % (trial % 10 == 0 ? 9000 : 300));
    Bytes row = random_row(rng, b);
    HuffmanCodeTable codes;
    HuffmanDecodeTable table{};
    random_code(rng, &codes, &table);
    // Make sure every byte of the row has a code some of the time.
    if (trial % 2 == 0) {
      UInt32 hist[256] = {};
      for (UInt8 v : row) hist[v]++;
      ASSERT_GT(build_huffman_code(hist, &codes, &table), 0);
    }
    SInt32 m = row_record_limit(b);
    Bytes rec(size_t(m) + 32);
    for (int kind = 0; kind < 3; kind++) {
      SInt32 n = kind == kRowHuffman     ? encode_huffman_record(row.data(), b, codes, m, rec.data())
                 : kind == kRowStored    ? encode_stored_record(row.data(), b, rec.data())
                                         : encode_run_length_record(row.data(), b, m, rec.data());
      if (n == 0) continue;
      Bytes record(rec.begin(), rec.begin() + n);
      bool same = false;
      Case c = decode_both(record, b, table, &same);
      ASSERT_TRUE(same) << "trial " << trial << " kind " << kind;
      ASSERT_EQ(c.answer, kRowDecoded) << "trial " << trial << " kind " << kind;
      ASSERT_EQ(Bytes(c.row.begin(), c.row.begin() + b), row) << "trial " << trial << " kind " << kind;
      kinds[kind]++;
    }
  }
  for (int kind = 0; kind < 3; kind++) EXPECT_GT(kinds[kind], 50) << kind;
}

TEST(RowDecoderEquivalence, DamagedRecordsAndTablesAnswerAlike) {
  std::mt19937 rng(7);
  int refused = 0, decoded = 0;
  for (int trial = 0; trial < 4000; trial++) {
    SInt32 b = 1 + SInt32(rng() % 200);
    Bytes row = random_row(rng, b);
    HuffmanCodeTable codes;
    HuffmanDecodeTable table{};
    random_code(rng, &codes, &table);
    SInt32 m = row_record_limit(b);
    Bytes rec(size_t(m) + 32);
    SInt32 n = trial % 3 == 0 ? encode_run_length_record(row.data(), b, m, rec.data())
                              : encode_huffman_record(row.data(), b, codes, m, rec.data());
    if (n == 0) n = encode_stored_record(row.data(), b, rec.data());
    Bytes record(rec.begin(), rec.begin() + n);
    switch (trial % 5) {
      case 0: record.resize(size_t(4 + rng() % std::max<SInt32>(1, n - 3))); break;  // cut short
      case 1:  // one bit flipped
        if (n > 4) record[size_t(4 + rng() % UInt32(n - 4))] ^= UInt8(1 << (rng() % 8));
        break;
      case 2: {  // a damaged link: odd, or past the entries
        SInt32 e = SInt32(rng() % UInt32(table.entries));
        table.links[e][rng() % 2] = UInt16(rng() % 2 ? 4 * (table.entries + SInt32(rng() % 8)) : 4 * e + 1 + rng() % 3);
        break;
      }
      case 3: record[0] = UInt8(rng() % 4); break;  // another kind read as this one
      default:  // random bytes
        for (size_t i = 4; i < record.size(); i++) record[i] = UInt8(rng());
        break;
    }
    if (record.size() < 4) continue;
    bool same = false;
    Case c = decode_both(record, b, table, &same);
    ASSERT_TRUE(same) << "trial " << trial;
    (c.answer == kRowDecoded ? decoded : refused)++;
  }
  EXPECT_GT(refused, 500);
  EXPECT_GT(decoded, 500);
}

TEST(RowDecoderEquivalence, LongCodesPastTheLookupDecodeAlike) {
  // Fibonacci-like counts give a chain of codes up to 25 bits long.
  UInt32 hist[256] = {};
  UInt32 a = 1, c = 1;
  for (int v = 0; v < 30; v++) {
    hist[v] = a;
    UInt32 t = a + c;
    a = c;
    c = t;
  }
  HuffmanCodeTable codes;
  HuffmanDecodeTable table{};
  ASSERT_TRUE(alloc_huffman_buffers());
  ASSERT_GT(build_huffman_code(hist, &codes, &table), 0);
  int longest = 0;
  for (int v = 0; v < 30; v++) longest = std::max<int>(longest, codes.length[v]);
  ASSERT_GT(longest, kHuffmanLookupBits);
  std::mt19937 rng(3);
  for (int trial = 0; trial < 200; trial++) {
    SInt32 b = 2 + SInt32(rng() % 400);
    Bytes row(static_cast<size_t>(b));
    for (auto& v : row) v = UInt8(rng() % 30);
    SInt32 m = row_record_limit(b) * 8;  // room for long codes
    Bytes rec(size_t(m) + 32);
    SInt32 n = encode_huffman_record(row.data(), b, codes, m, rec.data());
    ASSERT_GT(n, 0);
    Bytes record(rec.begin(), rec.begin() + n);
    bool same = false;
    Case got = decode_both(record, b, table, &same);
    ASSERT_TRUE(same) << trial;
    ASSERT_EQ(got.answer, kRowDecoded);
  }
}

TEST(RowDecoderEquivalence, VectorRunningSumMatchesThePlainOne) {
  std::mt19937 rng(11);
  for (SInt32 count : {0, 1, 2, 15, 16, 17, 18, 31, 32, 33, 100, 1000, 12001}) {
    Bytes row(size_t(count) + 1);
    for (auto& v : row) v = UInt8(rng());
    Bytes want = row;
    for (SInt32 i = 1; i < count; i++) want[size_t(i)] = UInt8(want[size_t(i)] + want[size_t(i - 1)]);
    undifference_row(row.data(), count);
    EXPECT_EQ(row, want) << count;
  }
}

}  // namespace

namespace {

// Rows long enough for the lanes' bulk loop, some damaged, decoded up to
// four at a time against one at a time.
TEST(RowDecoderEquivalence, RowsDecodedTogetherAnswerAsAlone) {
  std::mt19937 rng(11);
  int bulk_decoded = 0, refused = 0;
  for (int trial = 0; trial < 300; trial++) {
    const SInt32 b = 1 + SInt32(rng() % 3000);
    // Every byte has a code, some longer than the lookup.
    UInt32 hist[256];
    for (auto& h : hist) h = 1 + (rng() % 3 == 0 ? rng() % 1000000 : rng() % 4);
    HuffmanCodeTable codes;
    HuffmanDecodeTable table{};
    ASSERT_TRUE(alloc_huffman_buffers());
    ASSERT_GT(build_huffman_code(hist, &codes, &table), 0);
    prepare_huffman_lookup(&table);
    const SInt16 n = SInt16(1 + rng() % kRowLanes);
    std::vector<Bytes> records(static_cast<size_t>(n));
    for (auto& record : records) {
      Bytes row = random_row(rng, b);
      SInt32 m = row_record_limit(b) * 8;
      Bytes rec(size_t(m) + 32);
      SInt32 size = rng() % 5 == 0 ? encode_run_length_record(row.data(), b, m, rec.data())
                                   : encode_huffman_record(row.data(), b, codes, m, rec.data());
      if (size == 0) size = encode_stored_record(row.data(), b, rec.data());
      record.assign(rec.begin(), rec.begin() + size);
      switch (rng() % 6) {
        case 0: record.resize(size_t(4 + rng() % UInt32(std::max<SInt32>(1, size - 3)))); break;
        case 1:
          if (size > 4) record[size_t(4 + rng() % UInt32(size - 4))] ^= UInt8(1 << (rng() % 8));
          break;
        default: break;
      }
    }
    std::vector<Bytes> alone(size_t(n), Bytes(size_t(b) + 1, 0xAA)), together = alone;
    const UInt8* recs[kRowLanes];
    SInt32 sizes[kRowLanes];
    UInt8* rows[kRowLanes];
    SInt16 answers[kRowLanes];
    for (SInt16 i = 0; i < n; i++) {
      recs[i] = records[size_t(i)].data();
      sizes[i] = SInt32(records[size_t(i)].size());
      rows[i] = together[size_t(i)].data();
    }
    decode_row_records(n, recs, sizes, b, &table, rows, answers);
    for (SInt16 i = 0; i < n; i++) {
      SInt16 a = decode_row_record(recs[i], sizes[i], b, &table, alone[size_t(i)].data());
      ASSERT_EQ(a, answers[i]) << "trial " << trial << " row " << i;
      if (a == kRowDecoded) {
        ASSERT_EQ(alone[size_t(i)], together[size_t(i)]) << "trial " << trial << " row " << i;
      }
      ASSERT_EQ(together[size_t(i)][size_t(b)], 0xAA) << "trial " << trial << " row " << i;
      if (a == kRowDecoded && b > 200 && recs[i][0] == kRowHuffman) bulk_decoded++;
      if (a != kRowDecoded) refused++;
    }
  }
  EXPECT_GT(bulk_decoded, 100);
  EXPECT_GT(refused, 50);
}

}  // namespace
