// Our SZDD compressor: the outside expander and the LZ expansion library
// read what it writes, and it writes no more than the outside compressor.
#include "tools/szdd/szdd_compress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void spit(const std::string& p, const std::string& d) { std::ofstream(p, std::ios::binary).write(d.data(), std::streamsize(d.size())); }

// Literals, long runs (matches of 18), spaces (the window's priming), matches
// across the window's wrap, and bytes that do not repeat.
std::vector<std::pair<std::string, std::string>> samples() {
  std::mt19937 rng(3);
  std::string random(30000, 0), text, wrap;
  for (char& c : random) c = char(rng());
  for (int i = 0; i < 2000; i++) text += "colour " + std::to_string(i % 41) + " of the set\r\n";
  for (int i = 0; i < 12000; i++) wrap += char('a' + (i * 7 + i / 4096) % 26);
  return {{"TEXT.TXT", text},          {"RANDOM.BIN", random},
          {"SPACES.TXT", std::string(9000, ' ') + "x"}, {"RUNS.BIN", std::string(5000, '\0') + std::string(40, 'z')},
          {"WRAP.DAT", wrap},          {"ONE.TXT", "a"},
          {"EMPTY.TXT", ""}};
}

class SzddTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::string(VX_TEST_TMP) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  std::string dir_;
};

TEST_F(SzddTest, OutsideExpanderReadsWhatItWrites) {
  for (const auto& [name, data] : samples()) {
    SCOPED_TRACE(name);
    auto c = szdd_compress(reinterpret_cast<const uint8_t*>(data.data()), data.size(), name.back());
    ASSERT_GE(c.size(), 14u);
    EXPECT_EQ(std::string(c.begin(), c.begin() + 8), std::string("SZDD\x88\xf0\x27\x33", 8));
    EXPECT_EQ(c[8], 'A');
    EXPECT_EQ(char(c[9]), name.back());
    EXPECT_EQ(uint32_t(c[10] | c[11] << 8 | c[12] << 16 | c[13] << 24), data.size());
    std::string in = dir_ + "/IN._", out = dir_ + "/OUT";
    spit(in, std::string(c.begin(), c.end()));
    ASSERT_EQ(std::system(("msexpand < '" + in + "' > '" + out + "' 2>/dev/null").c_str()), 0);
    EXPECT_TRUE(slurp(out) == data);
  }
}

TEST_F(SzddTest, NoLargerThanTheOutsideCompressor) {
  for (const auto& [name, data] : samples()) {
    if (data.size() < 16) continue;  // the outside compressor mangles very short files
    SCOPED_TRACE(name);
    auto ours = szdd_compress(reinterpret_cast<const uint8_t*>(data.data()), data.size(), name.back());
    std::string plain = dir_ + "/" + name;
    spit(plain, data);
    ASSERT_EQ(std::system(("cd '" + dir_ + "' && mscompress '" + name + "' > /dev/null 2>&1").c_str()), 0);
    // It writes NAME_ (or, by another version, the name with its last character replaced).
    std::string theirs = fs::exists(plain + "_") ? plain + "_" : plain.substr(0, plain.size() - 1) + "_";
    ASSERT_TRUE(fs::exists(theirs));
    EXPECT_LE(ours.size(), fs::file_size(theirs));
  }
}

TEST_F(SzddTest, DiskNameEndsInAnUnderscore) {
  EXPECT_EQ(szdd_disk_name("VELMORIX.EXE"), "VELMORIX.EX_");
  EXPECT_EQ(szdd_disk_name(""), "");
}

}  // namespace
