// Saving and opening a 3,000 x 2,000 native picture file, against writing
// and reading the raw pixel bytes, with the compressed size beside libpng's
// at its default level.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileio/file_streams.h"
#include "fileio/riff_file.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

// Here a pixel counts as four bytes, alpha included, so one picture is 24,000,000 bytes. Native,
// raw and PNG runs all report against this number, which keeps their rates comparable whatever
// their file sizes.
constexpr SInt16 kWidth = 3000, kHeight = 2000;
constexpr double kPixelBytes = double(kWidth) * kHeight * 4;

std::string folder() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/vx_fileio_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// The content affects the compressed sizes reported as file_bytes: smooth waves and repeating
// blocks compress well, while the 0 to 3 of grain taken from the top two hash bits keeps the low
// bits of red and green from being trivially regular. Being computed from x and y alone, it gives
// the native file and the PNG the same picture in every run.
UInt32 pixel(int x, int y) {
  UInt32 h = UInt32(x) * 2654435761u ^ UInt32(y) * 40503u;
  int grain = int(h >> 30);
  int r = int(128 + 100 * std::sin(x * 0.004 + y * 0.001)) + grain;
  int g = int(128 + 90 * std::cos((x - y) * 0.003)) + grain;
  int b = ((x / 150 + y / 90) % 3 == 0) ? 210 : 70 + ((x + y) & 63);
  return 0xFF000000u | UInt32(r & 255) << 16 | UInt32(g & 255) << 8 | UInt32(b & 255);
}

// Holds the pixels twice, in the picture's tiles and as one flat array for the raw and PNG runs.
// The file's location is kept both as an FSSpec for the file calls and as a path for asking its
// size.
struct Setup {
  PictureRecord* picture = nullptr;
  std::vector<UInt32> raw;
  FSSpec spec{};
  std::string path;
};

// Built once, on first use, and shared by the benchmarks. The swap location, budget and tile pool
// come before the picture, whose tiles depend on them.
Setup& setup() {
  static Setup s = [] {
    Setup st;
    SInt16 vref = 0;
    SInt32 dir = 0;
    Str255 name;
    vx_path_to_location(folder() + "/swap", &vref, &dir, name);
    set_swap_file_location(vref, dir);
    vx_heap_set_budget(1ull << 30);
    init_tile_pool(false);
    st.path = folder() + "/bench.rif";
    // The same name buffer served the swap path above, where its content was not needed; here it
    // is copied into the spec with its length byte.
    vx_path_to_location(st.path, &st.spec.vRefNum, &st.spec.parID, name);
    std::memcpy(st.spec.name, name, size_t(name[0]) + 1);
    st.picture = new_picture_record(kHeight, kWidth, &st.spec);
    st.raw.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; y++) {
      for (int x = 0; x < kWidth; x++) st.raw[size_t(y) * kWidth + size_t(x)] = pixel(x, y);
      // The row goes into the tiles straight from the flat array, so both copies hold the same
      // values.
      tile_grid_write_row(&st.picture->pixel_grid, y, 0, kWidth, &st.raw[size_t(y) * kWidth]);
    }
    return st;
  }();
  return s;
}

void BM_SaveNativeFile(benchmark::State& state) {
  Setup& s = setup();
  if (!s.picture) return state.SkipWithError("no picture");
  for (auto _ : state)
    if (write_riff_file(s.picture) != 0) state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations() * kPixelBytes));
  // Read after the loop, when the last save has finished. The picture was created with this path's
  // location, so this is the file the saves wrote.
  state.counters["file_bytes"] = double(std::filesystem::file_size(s.path));
}
BENCHMARK(BM_SaveNativeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenNativeFile(benchmark::State& state) {
  Setup& s = setup();
  if (!s.picture) return state.SkipWithError("no picture");
  // Writes the file before the timing starts, so the benchmark does not depend on
  // BM_SaveNativeFile having run first.
  if (write_riff_file(s.picture) != 0) return state.SkipWithError("save failed");
  for (auto _ : state) {
    SInt16 ref = 0;
    HOpen(s.spec.vRefNum, s.spec.parID, s.spec.name, fsRdPerm, &ref);
    // read_riff_file is given no file reference, so the global stream must be bound to the open
    // file before the call.
    stream_bind_file(&main_file_stream, ref, s.spec.vRefNum);
    PictureRecord* p = read_riff_file(&s.spec, false);
    FSClose(ref);
    if (!p) state.SkipWithError("open failed");
    // Freeing the picture's tiles is not part of opening a file and is left out of the time.
    state.PauseTiming();
    dispose_picture_record(p);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kPixelBytes));
}
BENCHMARK(BM_OpenNativeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteRawPixels(benchmark::State& state) {
  Setup& s = setup();
  std::string path = folder() + "/raw.bin";
  for (auto _ : state) {
    // The stream is destroyed at the end of the iteration, so closing the file is timed too.
    // Nothing forces the data to the disk, which makes this a measure of handing bytes to the
    // system.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(s.raw.data()), std::streamsize(kPixelBytes));
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kPixelBytes));
}
BENCHMARK(BM_WriteRawPixels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadRawPixels(benchmark::State& state) {
  Setup& s = setup();
  std::string path = folder() + "/raw.bin";
  {
    // Writes its own input and closes it at the end of the scope, so the reads see the complete
    // file even when BM_WriteRawPixels was filtered out.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(s.raw.data()), std::streamsize(kPixelBytes));
  }
  // Allocated before the loop, so that the iterations measure reading into memory that already
  // exists.
  std::vector<UInt32> back(s.raw.size());
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(back.data()), std::streamsize(kPixelBytes));
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kPixelBytes));
}
BENCHMARK(BM_ReadRawPixels)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reorders 32-bit values with alpha on top into the R, G, B, A byte order of PNG_FORMAT_RGBA:
// 0xFF80DAD2 becomes 80 DA D2 FF. The callers do this before timing, since it is no part of
// encoding.
std::vector<uint8_t> rgba_pixels(const Setup& s) {
  std::vector<uint8_t> rgba(s.raw.size() * 4);
  for (size_t i = 0; i < s.raw.size(); i++) {
    UInt32 p = s.raw[i];
    rgba[4 * i] = uint8_t(p >> 16);
    rgba[4 * i + 1] = uint8_t(p >> 8);
    rgba[4 * i + 2] = uint8_t(p);
    rgba[4 * i + 3] = uint8_t(p >> 24);
  }
  return rgba;
}

// The structure starts zeroed and carries the version, both of which libpng's simplified interface
// requires before a call. A new one is made for each encode, so no state passes from one to the
// next.
png_image rgba_image() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGBA;
  return image;
}

// The same pixels as RGBA PNG at libpng's default level, written to a file
// as the native save writes one: one encode per iteration into a buffer
// sized beforehand.
void BM_PngDefaultLevel(benchmark::State& state) {
  Setup& s = setup();
  std::vector<uint8_t> rgba = rgba_pixels(s);
  png_image sizing = rgba_image();
  // The macro gives an upper bound for the encoded size, so encoding needs no second pass or
  // growing buffer.
  std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(sizing));
  png_alloc_size_t size = 0;
  const std::string path = folder() + "/bench.png";
  for (auto _ : state) {
    png_image image = rgba_image();
    // The size goes in as the buffer's capacity and comes out as the bytes written. Without this
    // reset, the next encode would be limited to the length of the previous result.
    size = out.size();
    // A row stride of 0 tells libpng that the rows are packed without gaps.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
      state.SkipWithError("png failed");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(size));
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kPixelBytes));
  state.counters["file_bytes"] = double(size);
}
BENCHMARK(BM_PngDefaultLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading that PNG file back into RGBA pixels: the peer of opening.
void BM_PngRead(benchmark::State& state) {
  Setup& s = setup();
  std::vector<uint8_t> rgba = rgba_pixels(s);
  const std::string path = folder() + "/read.png";
  {
    png_image w = rgba_image();
    std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(w));
    png_alloc_size_t size = out.size();
    if (!png_image_write_to_memory(&w, out.data(), &size, 0, rgba.data(), 0, nullptr))
      return state.SkipWithError("png failed");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(size));
  }
  std::vector<uint8_t> back(rgba.size());
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) state.SkipWithError("png open failed");
    // The format is set between the two calls: the first reads the header and fills in the file's
    // own format, the second converts to whatever is asked for here. The output must have four
    // bytes a pixel to fit the buffer.
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) state.SkipWithError("png read failed");
    benchmark::DoNotOptimize(back.data());
  }
  // PNG is lossless, so the bytes must match exactly. The check follows the loop and covers the
  // last read.
  if (back != rgba) state.SkipWithError("png read back other pixels");
  state.SetBytesProcessed(int64_t(state.iterations() * kPixelBytes));
}
BENCHMARK(BM_PngRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
