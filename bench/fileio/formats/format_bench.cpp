// Opening and saving a 3,000 x 2,000 RGB TIFF (uncompressed, LZW with the
// predictor, PackBits) beside libtiff on the same files, and the other
// formats' readers and writers against reading the raw pixels through the
// file stream.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileio/file_streams.h"
#include "fileio/format_readers.h"
#include "fileio/format_writers.h"
#include "fileio/thumbnails.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

using FormatReader = PictureRecord* (*)(const FSSpec*, Boolean);

// The width and height fix the shared picture, the libtiff files and the row buffers alike. One
// picture comes to 3,000 x 2,000 x 3 = 18,000,000 RGB bytes, and the benchmarks report throughput
// against that figure, not the size on disk, so a small LZW file and an uncompressed one can be
// compared directly.
constexpr SInt16 kWidth = 3000, kHeight = 2000;
constexpr double kRgbBytes = double(kWidth) * kHeight * 3;

// Creates the directory when it is missing and does nothing when it exists, so it can be called
// wherever a path is needed.
std::string folder() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/vx_format_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// A repeatable picture from the coordinates alone: slow waves in red and green, blocks and a
// 64-step ramp in blue, and 0 to 3 of hashed grain. Red stays within 28 to 231 and green within 38
// to 221, so the masks never wrap a value. At (0, 0) the grain is 0 and the result is 0xFF80DAD2;
// at (150, 0) blue leaves the 210 block and becomes 70 + 22 = 92.
UInt32 pixel(int x, int y) {
  UInt32 h = UInt32(x) * 2654435761u ^ UInt32(y) * 40503u;
  int grain = int(h >> 30);
  int r = int(128 + 100 * std::sin(x * 0.004 + y * 0.001)) + grain;
  int g = int(128 + 90 * std::cos((x - y) * 0.003)) + grain;
  int b = ((x / 150 + y / 90) % 3 == 0) ? 210 : 70 + ((x + y) & 63);
  return 0xFF000000u | UInt32(r & 255) << 16 | UInt32(g & 255) << 8 | UInt32(b & 255);
}

// Turns a host path into the volume, directory and Pascal-string name that the file calls take.
FSSpec spec_of(const std::string& path) {
  FSSpec spec{};
  Str255 name;
  vx_path_to_location(path, &spec.vRefNum, &spec.parID, name);
  // The first byte holds the length, so one byte more than the length is copied: a name of 9
  // characters takes 10 bytes.
  std::memcpy(spec.name, name, size_t(name[0]) + 1);
  return spec;
}

// What the benchmarks share: the picture in tiles, and the same pixels as packed R, G, B bytes,
// which serve both as libtiff's input and as the reference for checking what was read.
struct Setup {
  PictureRecord* picture = nullptr;
  std::vector<uint8_t> rgb;
};

// The static local is built on the first call and returned as it is afterwards. A benchmark calls
// this before its timed loop, so that building the picture is not measured and the tile pool
// exists before a reader makes a picture of its own.
Setup& setup() {
  static Setup s = [] {
    Setup st;
    SInt16 vref = 0;
    SInt32 dir = 0;
    Str255 name;
    vx_path_to_location(folder() + "/swap", &vref, &dir, name);
    // The swap location, the heap budget and the tile pool are set up in this order before the
    // first picture is made, because the picture's pixels live in pool tiles. Only the volume and
    // directory of the swap path are used; its name is dropped.
    set_swap_file_location(vref, dir);
    vx_heap_set_budget(1ull << 30);
    init_tile_pool(false);
    // The picture carries this file name from the start, and write_tiff, which receives nothing
    // but the picture, takes its destination from it. name_picture later replaces the name for the
    // other formats.
    FSSpec spec = spec_of(folder() + "/bench.tif");
    st.picture = new_picture_record(kHeight, kWidth, &spec);
    st.rgb.resize(size_t(kWidth) * kHeight * 3);
    std::vector<UInt32> row(kWidth);
    for (int y = 0; y < kHeight; y++) {
      for (int x = 0; x < kWidth; x++) {
        row[size_t(x)] = pixel(x, y);
        // The packed copy drops the alpha byte and is indexed by pixel times three: pixel (2, 1)
        // starts at (3,000 + 2) x 3 = 9,006.
        uint8_t* p = &st.rgb[(size_t(y) * kWidth + x) * 3];
        p[0] = uint8_t(row[size_t(x)] >> 16), p[1] = uint8_t(row[size_t(x)] >> 8), p[2] = uint8_t(row[size_t(x)]);
      }
      tile_grid_write_row(&st.picture->pixel_grid, y, 0, kWidth, row.data());
    }
    st.picture->pixels_per_unit = 72.0f;
    return st;
  }();
  return s;
}

// The same pixels through libtiff, in strips of its default size.
bool libtiff_write(const std::string& path, uint16_t compression, uint16_t predictor) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  // TIFFSetField takes variable arguments, so the casts pass the dimensions in the 32-bit type
  // that these tags read.
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
  // The predictor tag belongs to the codec, so it can be set only after the compression has been
  // chosen. A predictor of 1 means none and is left unset, which also keeps the tag away from
  // codings that do not know it.
  if (predictor > 1) TIFFSetField(t, TIFFTAG_PREDICTOR, predictor);
  // TIFFDefaultStripSize works from the fields set so far, hence its place after the size and
  // sample tags. Uncompressed files get four rows, 36,000 bytes a strip, and
  // libtiff_write_from_picture uses the same number so that the two can be compared.
  const uint32_t rows = compression == COMPRESSION_NONE ? 4 : TIFFDefaultStripSize(t, 0);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);
  const Setup& s = setup();
  bool ok = true;
  for (uint32_t y = 0, strip = 0; y < uint32_t(kHeight); y += rows, ++strip) {
    // The last strip is cut to the rows that remain when the height is not a multiple of the
    // strip's rows.
    const uint32_t n = std::min<uint32_t>(rows, kHeight - y);
    // Once a strip fails, the short circuit stops further writes, and the file is still closed
    // below.
    ok = ok && TIFFWriteEncodedStrip(t, strip, const_cast<uint8_t*>(&s.rgb[size_t(y) * kWidth * 3]),
                                     tmsize_t(n) * kWidth * 3) >= 0;
  }
  TIFFClose(t);
  return ok;
}

// Decodes the strips one after another into a single buffer. Each call is given the space still
// left and returns the bytes it produced, which become the next strip's offset, so a shorter last
// strip needs no special case.
bool libtiff_read(const std::string& path, std::vector<uint8_t>* out) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return false;
  out->resize(size_t(kWidth) * kHeight * 3);
  const tstrip_t strips = TIFFNumberOfStrips(t);
  tmsize_t at = 0;
  for (tstrip_t i = 0; i < strips; ++i) {
    const tmsize_t got = TIFFReadEncodedStrip(t, i, out->data() + at, tmsize_t(out->size()) - at);
    if (got < 0) break;
    at += got;
  }
  TIFFClose(t);
  // A failed strip ends the loop early and leaves the total short, so this one comparison covers
  // both a decoding error and a file with too few rows.
  return at == tmsize_t(out->size());
}

// The index is the benchmarks' argument. It also selects the compression in coded_file, so the two
// arrays must keep the same order.
const char* kCodings[] = {"none", "lzw2", "packbits"};
std::string coded_file(int coding) {
  const std::string path = folder() + "/libtiff-" + kCodings[coding] + ".tif";
  // An existing file is reused, even from an earlier run. After a change to pixel(), the
  // dimensions or the codings, the bench folder has to be emptied, or the comparisons will fail
  // against old pixels.
  if (!std::filesystem::exists(path)) {
    const uint16_t c[] = {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS};
    libtiff_write(path, c[coding], coding == 1 ? PREDICTOR_HORIZONTAL : 1);
  }
  return path;
}

// A reader receives no file reference, so the file is opened and bound to the global
// main_file_stream before the reader runs, and closed after it returns. A null picture is handed
// on for the caller to report.
PictureRecord* open_with(FormatReader reader, const std::string& path) {
  FSSpec spec = spec_of(path);
  SInt16 ref = 0;
  HOpen(spec.vRefNum, spec.parID, spec.name, fsRdPerm, &ref);
  stream_bind_file(&main_file_stream, ref, spec.vRefNum);
  PictureRecord* p = reader(&spec, false);
  FSClose(ref);
  return p;
}

// True when the picture holds the bench's pixels.
bool same_pixels(PictureRecord* p) {
  const Setup& s = setup();
  std::vector<UInt32> row(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    tile_grid_read_row(&p->pixel_grid, y, 0, kWidth, row.data());
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* c = &s.rgb[(size_t(y) * kWidth + x) * 3];
      // The whole 32-bit value is compared, so a picture with the right colours but an alpha other
      // than 255 also counts as different.
      if (row[size_t(x)] != (0xFF000000u | UInt32(c[0]) << 16 | UInt32(c[1]) << 8 | c[2])) return false;
    }
  }
  return true;
}

void BM_OpenTiff(benchmark::State& state) {
  setup();
  const std::string path = coded_file(int(state.range(0)));
  for (auto _ : state) {
    PictureRecord* p = open_with(read_tiff, path);
    if (!p) return state.SkipWithError("open failed");
    // Checking and disposing are kept off the clock. The timed part is opening the file, decoding
    // it and filling the new picture's tiles.
    state.PauseTiming();
    const bool same = same_pixels(p);
    dispose_picture_record(p);
    if (!same) return state.SkipWithError("open read other pixels");
    state.ResumeTiming();
  }
  state.SetLabel(kCodings[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_OpenTiff)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LibtiffRead(benchmark::State& state) {
  setup();
  const std::string path = coded_file(int(state.range(0)));
  std::vector<uint8_t> back;
  for (auto _ : state)
    if (!libtiff_read(path, &back)) return state.SkipWithError("libtiff read failed");
  // The comparison stands after the loop, outside the timing, and so checks the last decode. The
  // buffer is kept between iterations, which means that only the first has to allocate it.
  if (back != setup().rgb) state.SkipWithError("libtiff read other pixels");
  state.SetLabel(kCodings[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_LibtiffRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// libtiff's decoding with the same destination as opening: every row made
// into pixels and written into a new picture's tiles.
void BM_LibtiffReadIntoPicture(benchmark::State& state) {
  setup();
  const std::string path = coded_file(int(state.range(0)));
  std::vector<uint8_t> strip;
  std::vector<UInt32> row(kWidth);
  for (auto _ : state) {
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t) return state.SkipWithError("libtiff open failed");
    PictureRecord* p = new_picture_record(kHeight, kWidth, nullptr);
    // Sized for a full strip; a shorter last strip fills just the front of it.
    strip.resize(size_t(TIFFStripSize(t)));
    uint32_t rows_per_strip = 0;
    TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
    int y = 0;
    for (tstrip_t i = 0; i < TIFFNumberOfStrips(t); ++i) {
      const tmsize_t got = TIFFReadEncodedStrip(t, i, strip.data(), tmsize_t(strip.size()));
      // The byte count decides how many rows are taken: 36,000 bytes give r from 0 to 3, and a
      // negative result gives no rows. The test on y keeps writes inside the picture.
      for (tmsize_t r = 0; r * kWidth * 3 < got && y < kHeight; ++r, ++y) {
        const uint8_t* s = &strip[size_t(r) * kWidth * 3];
        for (int x = 0; x < kWidth; ++x, s += 3) row[size_t(x)] = 0xFF000000u | UInt32(s[0]) << 16 | UInt32(s[1]) << 8 | s[2];
        tile_grid_write_row(&p->pixel_grid, y, 0, kWidth, row.data());
      }
    }
    TIFFClose(t);
    // Making the picture is timed, as it is when a reader opens a file, while its disposal is not,
    // which matches BM_OpenTiff.
    state.PauseTiming();
    dispose_picture_record(p);
    state.ResumeTiming();
  }
  state.SetLabel(kCodings[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_LibtiffReadIntoPicture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saves the shared picture over its own file again and again; a result of zero means success.
void BM_SaveTiff(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state)
    if (write_tiff(s.picture) != 0) return state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_SaveTiff)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LibtiffWrite(benchmark::State& state) {
  setup();
  const std::string path = folder() + "/libtiff-write.tif";
  for (auto _ : state)
    if (!libtiff_write(path, COMPRESSION_NONE, 1)) return state.SkipWithError("libtiff write failed");
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_LibtiffWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// libtiff given the work a save does besides coding: each row read from
// the picture's tiles and packed; with `safely`, also what a save owes the
// file (written under a temporary name, flushed to the disk, put in the
// document's place, the folder flushed) and the thumbnail call. Without
// the program's resources (as here) the thumbnail file has no name and
// neither side stores one.
bool libtiff_write_from_picture(const std::string& path, bool safely) {
  // The temporary file lies beside the final one and so on the same file system, which rename
  // needs to replace the target in one step.
  const std::string temp = safely ? path + ".part" : path;
  TIFF* t = TIFFOpen(temp.c_str(), "w");
  if (!t) return false;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  // Its strips as libtiff_write makes them, four rows each.
  constexpr int kRows = 4;
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kRows);
  Setup& s = setup();
  std::vector<UInt32> row(kWidth);
  std::vector<uint8_t> rgb(size_t(kWidth) * 3 * kRows);
  bool ok = true;
  for (int y = 0; y < kHeight && ok; y += kRows) {
    const int n = std::min(kRows, kHeight - y);
    for (int k = 0; k < n; ++k) {
      tile_grid_read_row(&s.picture->pixel_grid, y + k, 0, kWidth, row.data());
      uint8_t* b = &rgb[size_t(k) * kWidth * 3];
      for (int x = 0; x < kWidth; ++x, b += 3) {
        b[0] = uint8_t(row[size_t(x)] >> 16);
        b[1] = uint8_t(row[size_t(x)] >> 8);
        b[2] = uint8_t(row[size_t(x)]);
      }
    }
    // The strip number follows from the first row: row 8 is strip 2. Writing rows in order keeps
    // the strips in order in the file.
    ok = TIFFWriteEncodedStrip(t, tstrip_t(y / kRows), rgb.data(), tmsize_t(n) * kWidth * 3) >= 0;
  }
  if (safely) {
    // The order matters: libtiff's own buffers go to the system first, then fsync sends them to
    // the disk. The other way round, fsync would miss what libtiff still held.
    TIFFFlush(t);
    ok = ok && fsync(TIFFFileno(t)) == 0;
  }
  TIFFClose(t);
  if (safely) {
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    // The rename is a change to the directory, so the directory needs its own fsync before the new
    // name is sure to survive a crash.
    const int dir = open(folder().c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && fsync(dir) == 0;
    if (dir >= 0) close(dir);
    store_picture_thumbnail(s.picture);
  }
  return ok;
}

void BM_LibtiffWriteFromPicture(benchmark::State& state) {
  setup();
  const std::string path = folder() + "/libtiff-write.tif";
  for (auto _ : state)
    if (!libtiff_write_from_picture(path, state.range(0) != 0)) return state.SkipWithError("libtiff write failed");
  state.SetLabel(state.range(0) ? "safe replace and flush" : "rows from the tiles");
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_LibtiffWriteFromPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The other formats: save once, then open; MB/s of the RGB bytes.
struct Format {
  const char* leaf;
  SInt16 (*writer)(PictureRecord*);
  FormatReader reader;
};
// These two adapters give the PSD functions the common signatures of the table by fixing their
// extra arguments.
SInt16 write_psd(PictureRecord* p) { return write_psd_file(p, false, true); }
PictureRecord* read_psd(const FSSpec* f, Boolean c) { return read_psd_file(f, c, true); }
// The benchmarks' arguments 0 to 4 index this table, so a new entry needs a wider DenseRange in
// both BM_SaveFormat and BM_OpenFormat.
const Format kFormats[] = {{"bench.bmp", write_bmp_file, read_bmp_file},
                           {"bench.pcx", write_pcx_file, read_pcx_file},
                           {"bench.tga", write_targa_file, read_targa_file},
                           {"bench.pct", write_pict_file, read_pict_file},
                           {"bench.psd", write_psd, read_psd}};

// Points a picture at another file by replacing its volume, directory and name. The writers take
// only the picture, so this is how they learn the destination. The change stays on the shared
// picture after the benchmark ends.
void name_picture(PictureRecord* p, const std::string& path) {
  FSSpec spec = spec_of(path);
  p->file_volume = spec.vRefNum;
  p->file_directory = spec.parID;
  std::memcpy(p->file_name, spec.name, size_t(spec.name[0]) + 1);
}

void BM_SaveFormat(benchmark::State& state) {
  Setup& s = setup();
  const Format& f = kFormats[state.range(0)];
  name_picture(s.picture, folder() + "/" + f.leaf);
  for (auto _ : state)
    if (f.writer(s.picture) != 0) return state.SkipWithError("save failed");
  state.SetLabel(f.leaf);
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_SaveFormat)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenFormat(benchmark::State& state) {
  Setup& s = setup();
  const Format& f = kFormats[state.range(0)];
  const std::string path = folder() + "/" + f.leaf;
  name_picture(s.picture, path);
  // Saving here, before the loop, lets this benchmark run on its own when a filter leaves out
  // BM_SaveFormat.
  if (f.writer(s.picture) != 0) return state.SkipWithError("save failed");
  for (auto _ : state) {
    PictureRecord* p = open_with(f.reader, path);
    if (!p) return state.SkipWithError("open failed");
    state.PauseTiming();
    dispose_picture_record(p);
    state.ResumeTiming();
  }
  state.SetLabel(f.leaf);
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_OpenFormat)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bound: the RGB bytes read through the file stream in rows.
void BM_StreamRawRead(benchmark::State& state) {
  Setup& s = setup();
  const std::string path = folder() + "/raw.rgb";
  {
    // The inner scope closes the stream, so all bytes have been handed to the system before the
    // first read.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(s.rgb.data()), std::streamsize(s.rgb.size()));
  }
  FSSpec spec = spec_of(path);
  std::vector<uint8_t> row(size_t(kWidth) * 3);
  for (auto _ : state) {
    SInt16 ref = 0;
    HOpen(spec.vRefNum, spec.parID, spec.name, fsRdPerm, &ref);
    stream_bind_file(&main_file_stream, ref, spec.vRefNum);
    // The stream reads through this buffer, so it is acquired before the stream is opened for
    // reading and held until the last row is in. At 9,000 bytes a row, 65,536 bytes hold a little
    // over seven rows.
    acquire_io_buffer(65536);
    stream_open_read(&main_file_stream, 0, 1, 0);
    for (int y = 0; y < kHeight; ++y) stream_read(&main_file_stream, row.data(), kWidth * 3);
    release_io_buffer();
    FSClose(ref);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kRgbBytes));
}
BENCHMARK(BM_StreamRawRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
