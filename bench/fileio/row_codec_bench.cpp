// The picture file's row codec (transform, Huffman and run-length coding,
// decoding) against zlib's deflate on the same pixel rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fileio/huffman_code.h"
#include "fileio/row_codec.h"

#if __has_include(<zlib.h>)
#include <zlib.h>
#define VX_HAVE_ZLIB 1
#endif

namespace {

// Times how fast one synthetic 2000 x 64 image is packed into per-row records and unpacked again,
// with the size ratio beside the byte rate. The codec path splits each row into planes,
// differences it along the row and against the row above, then codes it; decoding runs these steps
// backwards. Rows must go in order from row 0, since each leaves its bytes for the next. zlib gets
// the raw pixels as one block, without such preparation.
constexpr int kColumns = 2000, kRows = 64;

// A painted-looking image: smooth gradients, soft strokes and a little grain.
const std::vector<UInt32>& test_image() {
  // Built on the first call and shared from then on, so the codec and zlib work on identical
  // pixels.
  static std::vector<UInt32> px = [] {
    std::vector<UInt32> v(size_t(kColumns) * kRows);
    UInt32 seed = 1;
    for (int y = 0; y < kRows; y++)
      for (int x = 0; x < kColumns; x++) {
        seed = seed * 1664525u + 1013904223u;
        // The top three bits give grain 0 to 7. Red then peaks at 228 + 7 = 235, so the sums stay
        // inside a byte.
        int grain = int(seed >> 29);
        int r = int(128 + 100 * std::sin(x * 0.01)) + grain;
        int g = int(128 + 90 * std::cos((x + y) * 0.013)) + grain;
        int b = ((x / 40 + y / 30) % 3 == 0) ? 200 : 60 + (x & 31);
        v[size_t(y) * kColumns + size_t(x)] = 0xFF000000u | UInt32(r & 255) << 16 | UInt32(g & 255) << 8 | UInt32(b & 255);
      }
    return v;
  }();
  return px;
}

struct Coded {
  std::vector<std::vector<UInt8>> records;
  HuffmanDecodeTable table;
  size_t bytes = 0;
};

// Transforms row y (with the previous row's differenced bytes) into `out`.
void transform(const UInt32* row, UInt8* prev, UInt8* out, bool first) {
  const SInt32 b = kColumns * 4;
  split_pixel_planes(row, kColumns, out);
  difference_row(out, b);
  // Row 0 has no row above: it keeps the plain differences and only seeds `prev`.
  if (first) {
    std::memcpy(prev, out, size_t(b));
    return;
  }
  for (SInt32 i = 0; i < b; i++) {
    UInt8 t = out[i];
    // Wraps modulo 256: 3 below 250 gives 9, and the decoder's 250 + 9 = 259 comes back as 3.
    // `prev` takes the value from before the subtraction, or the next row would be compared with a
    // residue.
    out[i] = UInt8(t - prev[i]);
    prev[i] = t;
  }
}

Coded encode_image(HuffmanCodeTable* codes_out = nullptr) {
  const auto& img = test_image();
  const SInt32 b = kColumns * 4, m = row_record_limit(b);
  std::vector<UInt8> prev(static_cast<size_t>(b)), cur(static_cast<size_t>(b)), h(static_cast<size_t>(m) + 32),
      r(static_cast<size_t>(m) + 32);
  UInt32 hist[256] = {};
  // This pass only counts bytes: one Huffman code serves the whole image and needs the histogram
  // of all rows. The second pass repeats the transforms, and its row 0 overwrites what this one
  // left in `prev`.
  for (int y = 0; y < kRows; y++) {
    transform(&img[size_t(y) * kColumns], prev.data(), cur.data(), y == 0);
    for (UInt8 c : cur) hist[c]++;
  }
  Coded coded;
  HuffmanCodeTable codes;
  alloc_huffman_buffers();
  build_huffman_code(hist, &codes, &coded.table);
  prepare_huffman_lookup(&coded.table);
  for (int y = 0; y < kRows; y++) {
    transform(&img[size_t(y) * kColumns], prev.data(), cur.data(), y == 0);
    SInt32 hs = encode_huffman_record(cur.data(), b, codes, m, h.data());
    SInt32 rs = encode_run_length_record(cur.data(), b, m, r.data());
    std::vector<UInt8> rec;
    // The shorter record wins and a tie goes to Huffman: 500 against 500 keeps the Huffman one. A
    // size of 0 counts as no record; when both are 0 the row is stored.
    if (hs > 0 && (rs == 0 || hs <= rs)) {
      rec.assign(h.begin(), h.begin() + hs);
    } else if (rs > 0) {
      rec.assign(r.begin(), r.begin() + rs);
    } else {
      rec.resize(size_t(encode_stored_record(cur.data(), b, h.data())));
      std::memcpy(rec.data(), h.data(), rec.size());
    }
    coded.bytes += rec.size();
    coded.records.push_back(std::move(rec));
  }
  if (codes_out) *codes_out = codes;
  return coded;
}

// 2000 x 64 x 4 = 512000 bytes, a double so that the ratios keep their fraction.
constexpr double kImageBytes = double(kColumns) * kRows * 4;

void BM_RowCodecEncode(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    Coded c = encode_image();
    bytes = c.bytes;
    benchmark::DoNotOptimize(c.records.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kImageBytes));
  state.counters["ratio"] = kImageBytes / double(bytes);
}
BENCHMARK(BM_RowCodecEncode)->Unit(benchmark::kMillisecond);

void BM_RowCodecDecode(benchmark::State& state) {
  Coded c = encode_image();
  const SInt32 b = kColumns * 4;
  std::vector<UInt8> row(static_cast<size_t>(b)), prev(static_cast<size_t>(b));
  std::vector<UInt32> px(kColumns);
  for (auto _ : state) {
    for (int y = 0; y < kRows; y++) {
      const auto& rec = c.records[size_t(y)];
      if (decode_row_record(rec.data(), SInt32(rec.size()), b, &c.table, row.data()) != kRowDecoded)
        state.SkipWithError("decode failed");
      if (y != 0)
        for (SInt32 i = 0; i < b; i++) row[size_t(i)] = UInt8(row[size_t(i)] + prev[size_t(i)]);
      // Saved before undifference_row, because the encoder subtracted rows that were still
      // differenced along their length.
      std::memcpy(prev.data(), row.data(), size_t(b));
      undifference_row(row.data(), b);
      join_pixel_planes(row.data(), kColumns, px.data());
    }
    benchmark::DoNotOptimize(px.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kImageBytes));
}
BENCHMARK(BM_RowCodecDecode)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_ZLIB
void BM_ZlibCompress(benchmark::State& state) {
  const auto& img = test_image();
  std::vector<Bytef> out(compressBound(uLong(kImageBytes)));
  uLongf size = 0;
  for (auto _ : state) {
    // compress2 reads the capacity from `size` and overwrites it with the packed length, so it is
    // reset on each pass.
    size = uLongf(out.size());
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(img.data()), uLong(kImageBytes),
              Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kImageBytes));
  state.counters["ratio"] = kImageBytes / double(size);
}
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state) {
  const auto& img = test_image();
  std::vector<Bytef> packed(compressBound(uLong(kImageBytes)));
  uLongf size = uLongf(packed.size());
  compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(img.data()), uLong(kImageBytes),
            Z_DEFAULT_COMPRESSION);
  std::vector<Bytef> out(static_cast<size_t>(kImageBytes));
  for (auto _ : state) {
    uLongf n = uLongf(out.size());
    uncompress(out.data(), &n, packed.data(), size);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kImageBytes));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
