// EPS export of a 3,000 x 2,000 picture (binary and hexadecimal data)
// against writing the same number of bytes through the file stream, and
// bitmap printing of 8 x 10 inches at 600 dots per inch against pixman
// scaling the same picture with a separable cubic filter.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "color/model/separation_engine.h"
#include "fileio/eps_export.h"
#include "fileio/file_streams.h"
#include "fileio/print_settings.h"
#include "fileio/printing.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/print/printing.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "platform/win/module.h"
#include "platform/wm/windows.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"

namespace {

// The EPS picture's size. The printed picture has its own below, chosen so that it covers 8 x 10
// inches at a whole number of pixels per inch.
constexpr SInt16 kWidth = 3000, kHeight = 2000;
// The printed picture: 1,600 x 2,000 pixels at 200 per inch, 8 x 10 inches.
constexpr SInt16 kPrintWidth = 1600, kPrintHeight = 2000;
// Used for the pixman run. It has to agree with the Resolution line that setup() writes for the
// printer, or the two benchmarks would scale to different sizes.
constexpr int kDpi = 600;

std::string folder() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/vx_print_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// The program folder beside the benchmark program (the build tree's).
std::string program_folder() {
  char exe[4096] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  // readlink adds no terminating zero, so the string is built from the returned count. When the
  // link cannot be read, the current directory takes the program's place.
  std::string dir = n > 0 ? std::filesystem::path(std::string(exe, size_t(n))).parent_path().string() : ".";
  return dir + "/Velmorix";
}

// The top byte stays zero here: (0, 0) gives 0x0080DAD2. The pixman images are declared x8r8g8b8,
// a layout that ignores that byte.
UInt32 pixel(int x, int y) {
  UInt32 h = UInt32(x) * 2654435761u ^ UInt32(y) * 40503u;
  int grain = int(h >> 30);
  int r = int(128 + 100 * std::sin(x * 0.004 + y * 0.001)) + grain;
  int g = int(128 + 90 * std::cos((x - y) * 0.003)) + grain;
  int b = ((x / 150 + y / 90) % 3 == 0) ? 210 : 70 + ((x + y) & 63);
  return UInt32(r & 255) << 16 | UInt32(g & 255) << 8 | UInt32(b & 255);
}

// ready becomes true only at the end of a complete setup. The benchmarks test it first and skip
// themselves when the resources or a picture could not be had.
struct Setup {
  PictureRecord* eps_picture = nullptr;
  PictureRecord* print_picture = nullptr;
  std::vector<UInt32> print_raw;
  bool ready = false;
};

// Makes a picture named after the path and fills it row by row. With keep given, the rows are also
// appended there in order, which builds a flat copy of w x h pixels. Returns null, and leaves keep
// untouched, when the picture cannot be made.
PictureRecord* make_picture(SInt16 h, SInt16 w, const std::string& path, std::vector<UInt32>* keep) {
  FSSpec spec{};
  Str255 name;
  vx_path_to_location(path, &spec.vRefNum, &spec.parID, name);
  std::memcpy(spec.name, name, size_t(name[0]) + 1);
  PictureRecord* p = new_picture_record(h, w, &spec);
  if (!p) return nullptr;
  p->has_file = true;
  std::vector<UInt32> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[size_t(x)] = pixel(x, y);
    tile_grid_write_row(&p->pixel_grid, y, 0, w, row.data());
    if (keep) keep->insert(keep->end(), row.begin(), row.end());
  }
  return p;
}

// Runs once, and an early return leaves ready false for the rest of the run: a failed setup is not
// tried again. The steps depend on one another, from the display through memory and resources to
// the pictures and the printer.
Setup& setup() {
  static Setup s = [] {
    Setup st;
    // No real screen is needed, but the drawing and window calls that follow, and the printing
    // later, expect a started display.
    if (!vx_drive_start_headless(640, 480)) return st;
    InitGraf(&qd);
    InitWindows();
    SInt16 vref = 0;
    SInt32 dir = 0;
    Str255 name;
    vx_path_to_location(folder() + "/swap", &vref, &dir, name);
    set_swap_file_location(vref, dir);
    vx_heap_set_budget(3ull << 30);
    init_tile_pool(false);
    // The hook is installed before the resource files are opened, so that it is in place when the
    // first resource is loaded from them.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    app_resource_file = vx_open_res_path(program_folder() + "/VELMORIX.RSR", fsRdPerm);
    separation_resource_file = vx_open_res_path(program_folder() + "/SEPARATE.SEP", fsRdPerm);
    if (app_resource_file <= 0 || separation_resource_file <= 0) return st;
    // Makes the program's own file the current one, since opening the separation file after it
    // would otherwise leave that one in front for the lookups that follow.
    UseResFile(app_resource_file);
    Str255 setup_name;
    separation_setup_name(setup_name);
    if (!load_separation_setup(setup_name)) return st;
    build_transfer_table();
    st.eps_picture = make_picture(kHeight, kWidth, folder() + "/BENCH.EPS", nullptr);
    st.print_picture = make_picture(kPrintHeight, kPrintWidth, folder() + "/print.rif", &st.print_raw);
    // 1,600 / 200 by 2,000 / 200 gives the 8 x 10 inches that the pixman run also scales to.
    if (st.print_picture) st.print_picture->pixels_per_unit = 200;
    // A raster printer at 600 dpi whose page holds the 8 x 10 inches.
    const std::string root = folder() + "/win";
    std::filesystem::create_directories(root + "/WINDOWS");
    vx_win_set_root(root);
    // The device line names the printer and the [Bench] section describes it, so the two names
    // must match. The temporary stream closes at the end of the statement, so the file is complete
    // before printing starts. At 600 dots per inch the 8.5 x 10.5 inch paper is 5,100 x 6,300
    // dots, enough for 4,800 x 6,000.
    std::ofstream(root + "/WINDOWS/WIN.INI") << "[windows]\ndevice=Bench,BENCH,LPT1:\n\n[Bench]\nKind=Raster\n"
                                                "Resolution=600\nPaper=8.5x10.5\nBands=Rows 512\nSpool=0\n";
    setenv("VELMORIX_SPOOL", (folder() + "/spool").c_str(), 1);
    st.ready = st.eps_picture && st.print_picture;
    return st;
  }();
  return s;
}

// Adds up the files of one export. The names follow from BENCH.EPS, the name setup() gives the
// picture, so renaming it there means changing this list as well.
SInt64 eps_bytes() {
  SInt64 total = 0;
  for (const char* f : {"BENCH.EPS", "BENCH.C", "BENCH.M", "BENCH.Y", "BENCH.K"}) {
    std::error_code ec;
    total += SInt64(std::filesystem::file_size(folder() + "/" + f, ec));
  }
  return total;
}

// Shared by both forms of data. The export reads its settings from the global eps_options, which
// is replaced as a whole so that nothing is left over from an earlier benchmark; only the first
// field differs between the runs.
void eps_export(benchmark::State& state, bool hex) {
  Setup& s = setup();
  if (!s.ready) return state.SkipWithError("no picture or no separation tables");
  eps_options = EpsOptions{hex, false, false, false, false, kScreenRound, false, false};
  for (auto _ : state)
    if (write_eps_set(s.eps_picture) != 0) state.SkipWithError("export failed");
  // Measured after the loop, because the size depends on the form of the data and is known only
  // once the files exist.
  state.SetBytesProcessed(state.iterations() * eps_bytes());
  state.counters["file_bytes"] = double(eps_bytes());
}
void BM_EpsExportBinary(benchmark::State& state) { eps_export(state, false); }
void BM_EpsExportHex(benchmark::State& state) { eps_export(state, true); }
BENCHMARK(BM_EpsExportBinary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EpsExportHex)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same bytes as an export, through the stream into one file.
void stream_same_bytes(benchmark::State& state, bool hex) {
  Setup& s = setup();
  if (!s.ready) return state.SkipWithError("no picture");
  eps_options = EpsOptions{hex, false, false, false, false, kScreenRound, false, false};
  // An export is made first, untimed, purely to learn how many bytes the timed loop has to write.
  if (write_eps_set(s.eps_picture) != 0) return state.SkipWithError("export failed");
  const SInt64 total = eps_bytes();
  std::vector<char> chunk(65536, 'A');
  const std::string path = folder() + "/stream.bin";
  FSSpec spec{};
  Str255 name;
  vx_path_to_location(path, &spec.vRefNum, &spec.parID, name);
  for (auto _ : state) {
    // Deleting and creating again makes an iteration start from an empty file, as a new export
    // would. On the first pass there may be nothing to delete.
    HDelete(spec.vRefNum, spec.parID, name);
    HCreate(spec.vRefNum, spec.parID, name, FOURCC("QVE5"), FOURCC("EPSF"));
    SInt16 ref = 0;
    HOpen(spec.vRefNum, spec.parID, name, fsRdWrPerm, &ref);
    acquire_io_buffer(0);
    stream_bind_file(&main_file_stream, ref, spec.vRefNum);
    stream_open_write(&main_file_stream, 0, 1);
    // The last piece is cut to what is left, and left may then drop below zero, which ends the
    // loop. For 150,000 bytes the pieces are 65,536, 65,536 and 18,928.
    for (SInt64 left = total; left > 0; left -= SInt64(chunk.size()))
      stream_write(&main_file_stream, chunk.data(), SInt32(std::min<SInt64>(left, SInt64(chunk.size()))));
    // Bytes still in the stream's buffer are written out before the file is closed and the buffer
    // given back.
    stream_flush(&main_file_stream);
    FSClose(ref);
    release_io_buffer();
  }
  state.SetBytesProcessed(state.iterations() * total);
}
void BM_StreamSameBytesBinary(benchmark::State& state) { stream_same_bytes(state, false); }
void BM_StreamSameBytesHex(benchmark::State& state) { stream_same_bytes(state, true); }
BENCHMARK(BM_StreamSameBytesBinary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StreamSameBytesHex)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints one page per iteration inside a single document. Opening the page and drawing the bitmap
// are timed; the document's opening and closing are not.
void BM_BitmapPrint600Dpi(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready) return state.SkipWithError("no picture");
  THPrint record = reinterpret_cast<THPrint>(NewHandle(sizeof(TPrint)));
  PrOpen();
  PrintDefault(record);
  print_settings.fit_to_page = false;
  print_greyscale = false;
  PrintPlacement g;
  // The placement is worked out once from the default print record and used for all pages, so this
  // cost stays outside the loop.
  compute_print_placement(s.print_picture, false, kPrintGdi, **record, &g);
  TPPrPort port = PrOpenDoc(record, nullptr, nullptr);
  for (auto _ : state) {
    ASI_PROPENPAGEBAND(port, true);
    if (!print_bitmap_page(port, g, s.print_picture, true, 1)) state.SkipWithError("printing failed");
    // The page's PNG is the printer's work, not the program's.
    state.PauseTiming();
    PrClosePage(port);
    state.ResumeTiming();
  }
  PrCloseDoc(port);
  PrClose();
  DisposeHandle(reinterpret_cast<Handle>(record));
  state.SetItemsProcessed(state.iterations() * int64_t(g.width) * g.height);
  // Shows the real size of the printed area, to be held against the 4,800 x 6,000 = 28,800,000
  // pixels of the pixman run.
  state.counters["device_pixels"] = double(g.width) * g.height;
}
BENCHMARK(BM_BitmapPrint600Dpi)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PixmanCubicScale(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready) return state.SkipWithError("no picture");
  const int dw = 8 * kDpi, dh = 10 * kDpi;
  // pixman takes a pointer to writable pixels, so it is given a copy and the shared source stays
  // untouched.
  std::vector<UInt32> src = s.print_raw;
  std::vector<UInt32> dst(size_t(dw) * dh);
  pixman_image_t* si =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kPrintWidth, kPrintHeight, src.data(), kPrintWidth * 4);
  pixman_image_t* di = pixman_image_create_bits(PIXMAN_x8r8g8b8, dw, dh, dst.data(), dw * 4);
  pixman_transform_t t;
  // The transform maps destination to source, so enlarging uses a factor below one: 1,600 / 4,800
  // = 1/3. The height gives the same, 2,000 / 6,000, so one number serves both directions.
  const double scale = double(kPrintWidth) / dw;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(scale), pixman_double_to_fixed(scale));
  pixman_image_set_transform(si, &t);
  int n = 0;
  // Builds the filter tables for this scale and stores their length in n. The final ones are
  // subsample bits, giving 2 phases in each direction.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, pixman_double_to_fixed(scale), pixman_double_to_fixed(scale), PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_CUBIC,
      PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, 1, 1);
  pixman_image_set_filter(si, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  // Near the border the cubic kernel reaches beyond the source; padding repeats the edge pixels
  // there instead of mixing in transparent ones.
  pixman_image_set_repeat(si, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, si, nullptr, di, 0, 0, 0, 0, 0, 0, dw, dh);
    benchmark::DoNotOptimize(dst.data());
  }
  // pixman_image_set_filter keeps its own copy of the parameters, so this array still belongs to
  // the caller and is freed here.
  free(params);
  pixman_image_unref(si);
  pixman_image_unref(di);
  state.SetItemsProcessed(state.iterations() * int64_t(dw) * dh);
}
BENCHMARK(BM_PixmanCubicScale)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
