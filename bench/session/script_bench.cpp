// Importing and exporting session scripts of 200,000 `pnt` lines and of a
// 100,000-point frisket, against the bounds: reading the same file with the
// line reader alone, and writing the same bytes with fwrite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fileio/file_streams.h"
#include "fileio/text_file_output.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_recorder.h"
#include "session/script_reader.h"
#include "session/script_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 200000;
constexpr int kFrisketPoints = 100000;

SInt16 open_res(const std::string& path, bool create) {
  SInt16 vol;
  SInt32 dir;
  Str255 name;
  if (vx_path_to_location(path, &vol, &dir, name) != noErr) return -1;
  if (create) HCreateResFile(vol, dir, name);
  return HOpenResFile(vol, dir, name, create ? 3 : 1);
}

std::string pnt_script() {
  std::string s = "stroke_start\r\n";
  char line[96];
  for (int i = 0; i < kPoints; ++i) {
    std::snprintf(line, sizeof line, "pnt x %7.2f y %7.2f time %d prs %4.2f\r\n", 10 + (i % 900) * 0.75,
                  20 + (i / 900) * 0.5, i, (i % 100) / 100.0);
    s += line;
  }
  return s + "stroke_end\r\n";
}

std::string frisket_script() {
  std::string s = "frisket_selection top 0 left 0 bottom 900 right 900 count 1 feather 0\r\nfrisket points " +
                  std::to_string(kFrisketPoints) + " holes 0\r\nfrisket_start_points\r\n";
  char line[64];
  for (int i = 0; i < kFrisketPoints; ++i) {
    std::snprintf(line, sizeof line, "  fpnt x %7.2f y %7.2f\r\n", (i % 900) * 1.0, (i / 900) * 1.0);
    s += line;
  }
  return s + "frisket_end_points\r\nend_frisket\r\nfrisket_selection_end\r\n";
}

struct Setup {
  std::string folder;
  SInt16 library = -1;
  Setup() {
    vx_drive_start_headless(640, 480);
    InitGraf(&qd.thePort);
    InitWindows();
    vx_heap_set_budget(1ull << 30);
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
    for (const fs::path& p : {exe / "Velmorix", exe.parent_path() / "Velmorix"})
      if (fs::exists(p / "VELMORIX.RSR")) open_res((p / "VELMORIX.RSR").string(), false);
    folder = (fs::temp_directory_path() / "vx_script_bench").string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    library = open_res(folder + "/SESSIONS.SSK", true);
    session_library_file = library;
    vx_files_set_default_folder(folder);
    std::ofstream(folder + "/pnt.txt", std::ios::binary) << pnt_script();
    std::ofstream(folder + "/frisket.txt", std::ios::binary) << frisket_script();
  }
  // Imports the file as a new stream; answers its first chunk id.
  SInt16 import(const char* leaf) {
    session_recorder = SessionRecorder{};
    set_session_stream_kind(kSessionStreamRecorded);
    find_next_session_chunk_id(kSessionStreamRecorded);
    if (!new_session_chunk()) return -1;
    session_recording = true;
    Str255 name;
    name[0] = UInt8(std::strlen(leaf));
    std::memcpy(name + 1, leaf, name[0]);
    const Boolean ok = read_session_script(name, 0);
    session_recording = false;
    const SInt16 id = session_recorder.first_id;
    flush_session_chunk();
    return ok ? id : -1;
  }
  void discard() {
    discard_session_chunks();
    UseResFile(library);
    UpdateResFile(library);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

void import_bench(benchmark::State& state, const char* leaf, int lines) {
  Setup& s = setup();
  for (auto _ : state) {
    const SInt16 id = s.import(leaf);
    if (id < 0) state.SkipWithError("import failed");
    state.PauseTiming();
    s.discard();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

void read_lines_bench(benchmark::State& state, const char* leaf, int lines) {
  Setup& s = setup();
  char buffer[257];
  for (auto _ : state) {
    acquire_io_buffer(32768);
    SInt16 ref = 0;
    Str255 name;
    name[0] = UInt8(std::strlen(leaf));
    std::memcpy(name + 1, leaf, name[0]);
    FSOpen(name, 0, &ref);
    stream_bind_file(&main_file_stream, ref, 0);
    stream_open_read(&main_file_stream, 0, 1, 0);
    SInt32 count = 0, n = 0;
    while (stream_read_line(&main_file_stream, buffer, &count, sizeof buffer) == 0) ++n;
    benchmark::DoNotOptimize(n);
    FSClose(ref);
    release_io_buffer();
  }
  (void)s;
  state.SetItemsProcessed(state.iterations() * lines);
}

void export_bench(benchmark::State& state, const char* leaf, int lines) {
  Setup& s = setup();
  const SInt16 id = s.import(leaf);
  std::string text;
  for (auto _ : state) {
    export_session_script(id, kSessionStreamRecorded, &text);
    write_text_file_whole(reinterpret_cast<ConstStringPtr>("\007out.txt"), 0, text);
  }
  s.discard();
  state.SetItemsProcessed(state.iterations() * lines);
}

void fwrite_bench(benchmark::State& state, const char* leaf, int lines) {
  Setup& s = setup();
  std::ifstream in(s.folder + "/" + leaf, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string out = s.folder + "/bound.txt";
  for (auto _ : state) {
    FILE* f = std::fopen(out.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_ImportPntLines(benchmark::State& s) { import_bench(s, "pnt.txt", kPoints); }
void BM_ReadPntLinesBound(benchmark::State& s) { read_lines_bench(s, "pnt.txt", kPoints); }
void BM_ExportPntLines(benchmark::State& s) { export_bench(s, "pnt.txt", kPoints); }
void BM_WritePntLinesBound(benchmark::State& s) { fwrite_bench(s, "pnt.txt", kPoints); }
void BM_ImportFrisket(benchmark::State& s) { import_bench(s, "frisket.txt", kFrisketPoints); }
void BM_ReadFrisketLinesBound(benchmark::State& s) { read_lines_bench(s, "frisket.txt", kFrisketPoints); }
void BM_ExportFrisket(benchmark::State& s) { export_bench(s, "frisket.txt", kFrisketPoints); }
void BM_WriteFrisketLinesBound(benchmark::State& s) { fwrite_bench(s, "frisket.txt", kFrisketPoints); }

}  // namespace

BENCHMARK(BM_ImportPntLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPntLinesBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPntLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePntLinesBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFrisket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFrisketLinesBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFrisket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFrisketLinesBound)->Unit(benchmark::kMillisecond);
