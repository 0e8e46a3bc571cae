#include "platform/win/lzexpand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/memory/memory.h"
#include "tests/platform/win/win_fixture.h"

namespace {

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void spit(const std::string& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary);
  out.write(data.data(), std::streamsize(data.size()));
}
bool have_tool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string szdd_header(char last, uint32_t size, char mode = 'A') {
  std::string h = "SZDD\x88\xf0\x27\x33";
  h += mode;
  h += last;
  for (int i = 0; i < 4; i++) h += char((size >> (8 * i)) & 0xFF);
  return h;
}

// (The outside compressor mangles files under 16 bytes, so none is that short.)
// Files that exercise literals, long and overlapping matches, the window's
// wrap-around and binary bytes.
std::vector<std::pair<std::string, std::string>> sample_files() {
  std::mt19937 rng(7);
  std::string random(70000, 0), mixed, text;
  for (char& c : random) c = char(rng());
  for (int i = 0; i < 3000; i++) text += "line " + std::to_string(i % 37) + " of the read-me file\r\n";
  for (int i = 0; i < 20000; i++) mixed += (i % 500 < 250) ? char(rng() % 4 + 'a') : char(rng());
  return {{"SHORT.TXT", "a short line of text\r\n"},        {"SPACES.TXT", std::string(5000, ' ')},
          {"README.TXT", text},      {"RANDOM.BIN", random},  {"MIXED.DAT", mixed},
          {"RUNS.BIN", std::string(4099, '\0') + std::string(17, 'z') + std::string(9000, '\x88')}};
}

class LzTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    dir_ = root_ + "/disk";
    std::filesystem::create_directories(dir_);
    vx_dos_map_drive('A', dir_, DRIVE_REMOVABLE);
  }
  void TearDown() override {
    EXPECT_EQ(vx_lz_handles_open(), 0);
    vx_lz_reset();
    WinTest::TearDown();
  }
  // Opens A:\name and runs LZInit on it.
  HFILE open_lz(const std::string& name, HFILE* dosFile = nullptr) {
    HFILE f = _lopen(("A:\\" + name).c_str(), OF_READ);
    EXPECT_NE(f, HFILE_ERROR) << name;
    if (dosFile) *dosFile = f;
    HFILE h = LZInit(f);
    if (h < 0) _lclose(f);
    return h;
  }
  std::string read_all(HFILE h, int chunk) {
    std::string out;
    std::vector<char> buf(static_cast<size_t>(chunk));
    for (;;) {
      int n = LZRead(h, buf.data(), chunk);
      EXPECT_GE(n, 0);
      if (n <= 0) break;
      out.append(buf.data(), size_t(n));
      if (n < chunk) break;
    }
    return out;
  }
  std::string dir_;
};

TEST_F(LzTest, ExpandsWhatTheOutsideCompressorMakes) {
  ASSERT_TRUE(have_tool("mscompress")) << "mscompress (Debian package mscompress) is needed";
  for (auto& [name, data] : sample_files()) {
    SCOPED_TRACE(name);
    spit(dir_ + "/" + name, data);
    ASSERT_EQ(std::system(("cd '" + dir_ + "' && mscompress " + name + " >/dev/null 2>&1").c_str()), 0);
    std::string packed = name + "_";
    ASSERT_EQ(slurp(dir_ + "/" + packed).substr(0, 8), "SZDD\x88\xf0\x27\x33");
    HFILE h = open_lz(packed);
    ASSERT_GE(h, 0);
    EXPECT_EQ(LZSeek(h, 0, 2), LONG(data.size()));  // the expanded size, as the installer sizes a group
    EXPECT_EQ(LZSeek(h, 0, 0), 0);
    // Odd chunk sizes cross flag bytes and matches.
    EXPECT_EQ(read_all(h, 28672), data);
    std::string ref = root_ + "/ref.out";
    ASSERT_EQ(std::system(("msexpand < '" + dir_ + "/" + packed + "' > '" + ref + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(slurp(ref), data);
    EXPECT_EQ(LZRead(h, nullptr, 0), 0);
    EXPECT_EQ(LZSeek(h, 0, 0), 0);
    EXPECT_EQ(read_all(h, 333), data);
    if (data.size() > 6000) {
      // Backwards and forwards again: the same bytes at the same places.
      char buf[100];
      EXPECT_EQ(LZSeek(h, 5000, 0), 5000);
      ASSERT_EQ(LZRead(h, buf, 100), 100);
      EXPECT_EQ(std::string(buf, 100), data.substr(5000, 100));
      EXPECT_EQ(LZSeek(h, -4100, 1), 1000);
      ASSERT_EQ(LZRead(h, buf, 100), 100);
      EXPECT_EQ(std::string(buf, 100), data.substr(1000, 100));
    }
    LZClose(h);
  }
}

TEST_F(LzTest, CopyMatchesTheOutsideExpanderOnHandMadeStreams) {
  ASSERT_TRUE(have_tool("msexpand")) << "msexpand (Debian package mscompress) is needed";
  // Flag bits lowest first, 1 a literal, 0 a match (offset low byte, then
  // high nibble of the offset with length - 3): overlapping copies, the
  // window's initial spaces at 0 and at 4080, a match that wraps at 4095.
  const uint8_t stream[] = {
      0x03,                    // literal, literal, then six matches
      'a', 'b',
      0xF0, 0xF2,              // offset 0xFF0 (where "ab" went), length 5: "ababa"
      0x00, 0x0F,              // offset 0, length 18: spaces
      0xFE, 0xF3,              // offset 0xFFE, length 6: wraps to 0..3
      0xF1, 0xF0,              // offset 0xFF1: "bab"
      0x10, 0x00,              // offset 0x010: written by now (the window wrapped)
      0xF5, 0xF2,
  };
  std::string body(reinterpret_cast<const char*>(stream), sizeof stream);
  std::string out = root_ + "/ref.out";
  // The declared size: everything the stream makes.
  std::string probe = szdd_header('T', 0x100000) + body;
  spit(dir_ + "/HAND.TX_", probe);
  ASSERT_EQ(std::system(("msexpand < '" + dir_ + "/HAND.TX_' > '" + out + "' 2>/dev/null").c_str()), 0);
  std::string ref = slurp(out);
  ASSERT_GT(ref.size(), 40u);
  EXPECT_EQ(ref.substr(0, 7), "abababa");
  spit(dir_ + "/HAND.TX_", szdd_header('T', uint32_t(ref.size())) + body);

  OFSTRUCT of;
  char name[] = "A:\\HAND.TX_";
  HFILE src = LZOpenFile(name, &of, OF_READ);
  ASSERT_GE(src, 0);
  HFILE dst = _lcreat("A:\\HAND.TXT", 0);
  ASSERT_NE(dst, HFILE_ERROR);
  EXPECT_EQ(LZCopy(src, dst), LONG(ref.size()));
  _lclose(dst);
  LZClose(src);
  EXPECT_EQ(slurp(dir_ + "/HAND.TXT"), ref);
  char expanded[128];
  EXPECT_EQ(GetExpandedName(name, expanded), TRUE);
  EXPECT_STREQ(expanded, "A:\\HAND.TXT");
}

TEST_F(LzTest, FilesWithoutTheHeaderReadThrough) {
  std::string data = "SZDD but not the rest of the magic, plain text";
  spit(dir_ + "/PLAIN.TXT", data);
  HFILE f;
  HFILE h = open_lz("PLAIN.TXT", &f);
  EXPECT_EQ(h, f);  // the file itself
  EXPECT_EQ(LZSeek(h, 0, 2), LONG(data.size()));
  EXPECT_EQ(LZSeek(h, 5, 0), 5);
  EXPECT_EQ(read_all(h, 1000), data.substr(5));
  char dst[] = "A:\\PLAIN.TXT", out[128];
  EXPECT_EQ(GetExpandedName(dst, out), TRUE);
  EXPECT_STREQ(out, "A:\\PLAIN.TXT");
  LZClose(h);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);  // LZClose closed it
}

TEST_F(LzTest, DamagedFilesGiveErrorsAndNeverReadPastTheirData) {
  ASSERT_TRUE(have_tool("mscompress"));
  std::string data = sample_files()[3].second;
  spit(dir_ + "/R.TXT", data);
  ASSERT_EQ(std::system(("cd '" + dir_ + "' && mscompress R.TXT >/dev/null 2>&1").c_str()), 0);
  std::string good = slurp(dir_ + "/R.TXT_");

  struct Case {
    const char* what;
    std::string bytes;
    int initError;  // 0: LZInit succeeds
    bool readFails;
  };
  std::vector<Case> cases = {
      {"magic only", good.substr(0, 10), LZERROR_READ, false},
      {"unknown mode", szdd_header('T', 10, 'B') + "\xff" "abcdefgh", LZERROR_UNKNOWNALG, false},
      {"size beyond a long", szdd_header('T', 0xFFFFFFFFu) + "\xff" "abc", LZERROR_BADVALUE, false},
      {"stream cut short", good.substr(0, good.size() / 2), 0, true},
      {"huge declared size", szdd_header('T', 0x7FFFFFF0u) + good.substr(14, 500), 0, true},
      {"flag byte without data", szdd_header('T', 3) + std::string(1, '\0'), 0, true},
      {"match half there", szdd_header('T', 3) + std::string("\0\x10", 2), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spit(dir_ + "/BAD.TX_", c.bytes);
    HFILE h = open_lz("BAD.TX_");
    if (c.initError) {
      EXPECT_EQ(h, c.initError);
      continue;
    }
    ASSERT_GE(h, 0);
    std::vector<char> buf(30000);
    int n = 0;
    for (int i = 0; i < 10 && n >= 0; i++) n = LZRead(h, buf.data(), int(buf.size()));
    EXPECT_EQ(n < 0, c.readFails);
    if (c.readFails) {
      EXPECT_EQ(n, LZERROR_READ);
    }
    LZClose(h);
  }
  // Random damage after the header: expansion stays inside its buffers
  // (the sanitizers watch) and stops at the declared size.
  std::mt19937 rng(3);
  for (int round = 0; round < 50; round++) {
    std::string bytes = szdd_header('T', uint32_t(rng() % 50000));
    size_t len = rng() % 3000;
    for (size_t i = 0; i < len; i++) bytes += char(rng());
    spit(dir_ + "/BAD.TX_", bytes);
    HFILE h = open_lz("BAD.TX_");
    ASSERT_GE(h, 0);
    std::vector<char> buf(4096);
    int total = 0, n;
    while ((n = LZRead(h, buf.data(), 4096)) > 0) total += n;
    EXPECT_LE(total, LZSeek(h, 0, 2));
    LZClose(h);
  }
}

TEST_F(LzTest, BadHandlesAndValues) {
  EXPECT_EQ(LZInit(HFILE_ERROR), LZERROR_BADINHANDLE);
  char buf[8];
  EXPECT_EQ(LZRead(0x40000005, buf, 8), LZERROR_BADINHANDLE);
  EXPECT_EQ(LZSeek(0x40000005, 0, 0), LZERROR_BADINHANDLE);
  spit(dir_ + "/T.TX_", szdd_header('T', 4) + "\x0f" "abcd");
  HFILE h = open_lz("T.TX_");
  ASSERT_GE(h, 0);
  EXPECT_EQ(LZSeek(h, 5, 0), LZERROR_BADVALUE);
  EXPECT_EQ(LZSeek(h, -1, 0), LZERROR_BADVALUE);
  EXPECT_EQ(LZSeek(h, 0, 7), LZERROR_BADVALUE);
  EXPECT_EQ(LZRead(h, buf, -1), LZERROR_BADVALUE);
  EXPECT_EQ(LZCopy(h, HFILE_ERROR), LZERROR_BADOUTHANDLE);
  EXPECT_EQ(LZRead(h, buf, 8), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(LZRead(h, buf, 8), 0);  // at the end
  LZClose(h);
  // A compressed empty file: nothing to read, and its name comes back whole.
  spit(dir_ + "/E.TX_", szdd_header('T', 0));
  h = open_lz("E.TX_");
  ASSERT_GE(h, 0);
  EXPECT_EQ(LZSeek(h, 0, 2), 0);
  EXPECT_EQ(LZRead(h, buf, 8), 0);
  LZClose(h);
  char empty[] = "A:\\E.TX_", emptyOut[128];
  EXPECT_EQ(GetExpandedName(empty, emptyOut), TRUE);
  EXPECT_STREQ(emptyOut, "A:\\E.TXT");
  char missing[] = "A:\\NONE.TX_", out[128];
  EXPECT_LT(GetExpandedName(missing, out), 0);
  OFSTRUCT of;
  EXPECT_EQ(LZOpenFile(missing, &of, OF_READ), LZERROR_BADINHANDLE);
  // A handle's state comes out of the heap: an exhausted budget refuses it cleanly.
  uint64_t old = vx_heap_budget();
  vx_heap_set_budget(vx_heap_used() + 1);
  HFILE f;
  EXPECT_EQ(open_lz("T.TX_", &f), LZERROR_GLOBALLOC);
  vx_heap_set_budget(old);
}

}  // namespace
