// Expanding an LZ-compressed file the way the installer copies one (reads of
// 28,672 bytes until the end) against libmspack's own extraction into memory;
// and the size our compressor writes against the outside compressor's.
#include <benchmark/benchmark.h>
#include <mspack.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/win/dos.h"
#include "platform/win/lzexpand.h"
#include "tools/szdd/szdd_compress.h"

namespace {

namespace fs = std::filesystem;

// A program-like mix: text, tables of small numbers and bytes that do not repeat.
std::string sample(size_t n) {
  std::mt19937 rng(11);
  std::string s;
  while (s.size() < n) {
    switch (rng() % 3) {
      case 0: s += "resource string " + std::to_string(rng() % 500) + "\r\n"; break;
      case 1: for (int i = 0; i < 64; i++) s += char(rng() % 8); break;
      default: for (int i = 0; i < 48; i++) s += char(rng()); break;
    }
  }
  s.resize(n);
  return s;
}

struct Fixture {
  std::string dir, data;
  std::vector<uint8_t> packed;
  Fixture() {
    dir = fs::temp_directory_path().string() + "/vx_lz_bench_" + std::to_string(getpid());
    fs::create_directories(dir);
    data = sample(4 << 20);
    packed = szdd_compress(reinterpret_cast<const uint8_t*>(data.data()), data.size(), 'A');
    std::ofstream(dir + "/BIG.DA_", std::ios::binary).write(reinterpret_cast<const char*>(packed.data()),
                                                            std::streamsize(packed.size()));
    vx_dos_map_drive('B', dir, DRIVE_REMOVABLE);
  }
  ~Fixture() { fs::remove_all(dir); }
};
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LzReadInstallerBlocks(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<char> buf(28672);
  int64_t bytes = 0;
  for (auto _ : state) {
    HFILE h = LZInit(_lopen("B:\\BIG.DA_", OF_READ));
    if (h < 0) {
      state.SkipWithError("LZInit failed");
      break;
    }
    int n;
    while ((n = LZRead(h, buf.data(), int(buf.size()))) > 0) bytes += n;
    if (n < 0) state.SkipWithError("LZRead failed");
    LZClose(h);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LzReadInstallerBlocks)->Unit(benchmark::kMillisecond);

// libmspack on its own: the compressed file read from memory, expanded into memory.
struct MemFile {
  const uint8_t* in;
  size_t size, pos;
  std::vector<uint8_t>* out;
};
mspack_file* m_open(mspack_system*, const char* name, int) {
  return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}
void m_close(mspack_file*) {}
int m_read(mspack_file* f, void* b, int n) {
  auto* m = reinterpret_cast<MemFile*>(f);
  size_t k = std::min(size_t(n), m->size - m->pos);
  std::memcpy(b, m->in + m->pos, k);
  m->pos += k;
  return int(k);
}
int m_write(mspack_file* f, void* b, int n) {
  auto* m = reinterpret_cast<MemFile*>(f);
  m->out->insert(m->out->end(), static_cast<uint8_t*>(b), static_cast<uint8_t*>(b) + n);
  return n;
}
int m_seek(mspack_file* f, off_t o, int mode) {
  auto* m = reinterpret_cast<MemFile*>(f);
  m->pos = size_t(mode == MSPACK_SYS_SEEK_START ? o : mode == MSPACK_SYS_SEEK_CUR ? off_t(m->pos) + o : off_t(m->size) + o);
  return 0;
}
off_t m_tell(mspack_file* f) { return off_t(reinterpret_cast<MemFile*>(f)->pos); }
void m_message(mspack_file*, const char*, ...) {}
void* m_alloc(mspack_system*, size_t n) { return std::malloc(n); }
void m_free(void* p) { std::free(p); }
void m_copy(void* s, void* d, size_t n) { std::memmove(d, s, n); }

void BM_LibmspackExtractToMemory(benchmark::State& state) {
  Fixture& f = fixture();
  mspack_system sys = {m_open, m_close, m_read, m_write, m_seek, m_tell, m_message, m_alloc, m_free, m_copy, nullptr};
  int64_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out;
    out.reserve(f.data.size());
    MemFile in{f.packed.data(), f.packed.size(), 0, nullptr}, dst{nullptr, 0, 0, &out};
    msszdd_decompressor* d = mspack_create_szdd_decompressor(&sys);
    msszddd_header* h = d->open(d, reinterpret_cast<const char*>(&in));
    if (!h || d->extract(d, h, reinterpret_cast<const char*>(&dst)) != MSPACK_ERR_OK) state.SkipWithError("failed");
    if (h) d->close(d, h);
    mspack_destroy_szdd_decompressor(d);
    bytes += int64_t(out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LibmspackExtractToMemory)->Unit(benchmark::kMillisecond);

// Compressed sizes: ours and the outside compressor's (mscompress), as counters.
void BM_CompressedSizeAgainstMscompress(benchmark::State& state) {
  Fixture& f = fixture();
  std::string plain = f.dir + "/SAMPLE.DAT";
  std::ofstream(plain, std::ios::binary).write(f.data.data(), std::streamsize(f.data.size()));
  std::system(("cd '" + f.dir + "' && mscompress SAMPLE.DAT > /dev/null 2>&1").c_str());
  std::error_code ec;
  std::string packed = fs::exists(f.dir + "/SAMPLE.DAT_") ? f.dir + "/SAMPLE.DAT_" : f.dir + "/SAMPLE.DA_";
  double theirs = double(fs::file_size(packed, ec));
  size_t ours = 0;
  for (auto _ : state) {
    ours = szdd_compress(reinterpret_cast<const uint8_t*>(f.data.data()), f.data.size(), 'T').size();
    benchmark::DoNotOptimize(ours);
  }
  state.counters["ours_bytes"] = double(ours);
  state.counters["mscompress_bytes"] = ec ? 0 : theirs;
  state.counters["ours_over_theirs"] = ec || theirs == 0 ? 0 : double(ours) / theirs;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.data.size()));
}
BENCHMARK(BM_CompressedSizeAgainstMscompress)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
