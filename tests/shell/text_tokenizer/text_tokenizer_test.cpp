// The text tokenizer: its class table, and each scanner as a table of
// (text, value, where the cursor ends, answer).
#include "shell/framework/text_tokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Each test starts from a freshly filled class table, so none of them depends on another having
// run first.
class Tokenizer : public ::testing::Test {
 protected:
  void SetUp() override { init_token_classes(); }
};

TEST_F(Tokenizer, ClassesInTheTablesOrder) {
  const struct {
    // The codes are kept as int so that 0x80 and 0xFF index the table as 128 and 255; as signed
    // chars they would index before its start.
    int c, cls;
  } cases[] = {{0, 49},   {0x0D, 49}, {0x09, 0},  {0x0A, 0},  {' ', 0},  {0x7F, 0},  {0x80, 0},  {0xFF, 0},
               {'A', 1},  {'z', 1},   {'_', 1},   {'0', 2},   {'9', 2},  {'+', 3},   {'=', 4},   {'-', 5},
               {'*', 6},  {'/', 7},   {'(', 8},   {')', 9},   {'%', 11}, {'[', 12},  {']', 13},  {'&', 14},
               {'|', 15}, {'>', 22},  {'<', 26},  {';', 47},  {'"', 50}, {'\'', 51}, {'#', 49},  {'~', 49}};
  for (const auto& c : cases) EXPECT_EQ(token_class_table[c.c], c.cls) << c.c;
}

// Five bytes of class 0 come before the word, two of them above 0x7F, so the cursor must stop at
// offset 5. A carriage return is not skipped, which keeps the scan from running on into the next
// line.
TEST_F(Tokenizer, SkipStopsAtTokensAndTheLinesEnd) {
  const char text[] = " \t\n\x80\xFFword\r";
  const char* p = text;
  skip_to_token(&p);
  EXPECT_EQ(p, text + 5);
  const char blank[] = "   \r";
  p = blank;
  skip_to_token(&p);
  EXPECT_EQ(*p, '\r');
}

// The 63-byte buffer holds 62 characters and the terminator. The cursor still passes all 70
// letters, so the cut tail is not read as a second word. The last argument asks for upper case.
TEST_F(Tokenizer, WordsKeep62AndSkipTheWholeRun) {
  const std::string seventy(70, 'a');
  const char* p = seventy.c_str();
  char word[63];
  ASSERT_TRUE(scan_word(&p, word, sizeof word, true));
  EXPECT_EQ(p, seventy.c_str() + 70);
  EXPECT_EQ(std::string(word), std::string(62, 'A'));
  const char mixed[] = "ab_9c-d";
  p = mixed;
  ASSERT_TRUE(scan_word(&p, word, sizeof word, false));
  EXPECT_EQ(std::string(word), "ab_9c");
  EXPECT_EQ(*p, '-');
  // A small buffer takes what fits; a digit cannot start a word.
  char small[4];
  p = mixed;
  ASSERT_TRUE(scan_word(&p, small, sizeof small, false));
  EXPECT_EQ(std::string(small), "ab_");
  const char digit[] = "9a";
  p = digit;
  // A failed scan leaves the cursor where it was, so the caller can try another scanner on the
  // same text.
  EXPECT_FALSE(scan_word(&p, word, sizeof word, false));
  EXPECT_EQ(p, digit);
}

TEST_F(Tokenizer, QuotedStrings) {
  char buf[256];
  const char ok[] = "\"a b\" more";
  const char* p = ok;
  ASSERT_TRUE(scan_quoted_string(&p, buf, sizeof buf));
  EXPECT_EQ(std::string(buf), "a b");
  EXPECT_EQ(*p, ' ');
  // The line ends before a closing quote, so the scan fails and the cursor stays on the opening
  // quote.
  const char open[] = "\"no end\r";
  p = open;
  EXPECT_FALSE(scan_quoted_string(&p, buf, sizeof buf));
  EXPECT_EQ(p, open);
  const char longer[] = "\"abcdef\"";
  p = longer;
  char four[4];
  // Four bytes keep "abc" and the terminator, but the cursor still goes past the closing quote to
  // the end of the text.
  ASSERT_TRUE(scan_quoted_string(&p, four, sizeof four));
  EXPECT_EQ(std::string(four), "abc");
  EXPECT_EQ(*p, 0);
}

// A leading 0x means hexadecimal and a leading 0 octal. "09" therefore gives 0 and moves one
// character, because 9 is no octal digit. Values wrap in 32 bits: 4294967297 is 2^32 + 1 and gives
// 1.
TEST_F(Tokenizer, Integers) {
  const struct {
    const char* text;
    SInt32 value;
    int moved;
    bool ok;
  } cases[] = {{"0x1F", 31, 4, true},       {"017", 15, 3, true},  {"09", 0, 1, true},
               {"-12", -12, 3, true},       {"0", 0, 1, true},     {"0XfF ", 255, 4, true},
               {"4294967297", 1, 10, true}, {"-", 0, 0, false},    {"a1", 0, 0, false},
               {"2147483648", SInt32(0x80000000u), 10, true}};
  for (const auto& c : cases) {
    const char* p = c.text;
    SInt32 v = 0;
    EXPECT_EQ(scan_integer(&p, &v), c.ok) << c.text;
    EXPECT_EQ(p - c.text, c.moved) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
  }
}

// Only the low 16 bits are kept: 65537 - 65536 gives 1, and 32768 becomes -32768.
TEST_F(Tokenizer, ShortsWrapIn16Bits) {
  const struct {
    const char* text;
    SInt16 value;
    int moved;
    bool ok;
  } cases[] = {{"123", 123, 3, true}, {"-7x", -7, 2, true}, {"65537", 1, 5, true}, {"32768", -32768, 5, true},
               {"x", 0, 0, false},    {"-", 0, 0, false}};
  for (const auto& c : cases) {
    const char* p = c.text;
    SInt16 v = 0;
    EXPECT_EQ(scan_short(&p, &v), c.ok) << c.text;
    EXPECT_EQ(p - c.text, c.moved) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
  }
}

// Letters past F count on from 15, so G is 16 and Z is 35. "GZ" makes 256 | 35 = 291, which is 35
// in a byte.
TEST_F(Tokenizer, HexBytes) {
  const struct {
    const char* text;
    int value;
    bool ok;
  } cases[] = {{"7A", 0x7A, true}, {"7a", 0x7A, true}, {"00", 0, true}, {"FF", 0xFF, true},
               {"GZ", UInt8((16 << 4) | 35), true}, {"7 ", 0, false}, {"-1", 0, false}};
  for (const auto& c : cases) {
    const char* p = c.text;
    UInt8 b = 0;
    EXPECT_EQ(scan_hex_byte(&p, &b), c.ok) << c.text;
    EXPECT_EQ(p - c.text, c.ok ? 2 : 0) << c.text;
    if (c.ok) EXPECT_EQ(b, c.value) << c.text;
  }
}

// The count limits what is read, so "1.5e2" with 3 gives 1.5. An exponent mark without digits is
// still used up: "1.5e" uses 4.
TEST_F(Tokenizer, RealsByTheirCount) {
  const struct {
    const char* text;
    SInt32 count;
    double value;
    SInt32 used;
  } cases[] = {
      {"2.5e2", 5, 250, 5},      {"1.25E-1", 7, 0.125, 7}, {"-0.5", 4, -0.5, 4},     {"1.", 2, 1, 2},
      {"1.5e", 4, 1.5, 4},       {"-", 1, 0, 1},           {".", 1, 0, 1},           {"  7", 3, 7, 3},
      {"abc", 3, 0, 0},          {"e5", 2, 0, 0},          {"123456", 3, 123, 3},    {"1.5e2", 3, 1.5, 3},
      {"-1.5", 4, -1.5, 4},      {"+3", 2, 3, 2},          {"1e40", 4, 1e40, 4},     {"2.5x", 4, 2.5, 3},
      {"0.1234567890123456789012345678901234567891", 42, 0.1234567890123456789, 42},
  };
  for (const auto& c : cases) {
    // The odd starting value shows that the parser stores 0 even when it uses no characters, as
    // for "abc".
    double v = -99;
    EXPECT_EQ(parse_real_counted(c.text, c.count, &v), c.used) << c.text;
    // The tolerance is relative, so an expected 0 must be met exactly.
    EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-15) << c.text;
  }
  const char text[] = "3.5 rest";
  const char* p = text;
  double v = 0;
  ASSERT_TRUE(scan_real(&p, &v));
  EXPECT_EQ(v, 3.5);
  EXPECT_EQ(*p, ' ');
  const char letter[] = "x1";
  p = letter;
  EXPECT_FALSE(scan_real(&p, &v));
  EXPECT_EQ(p, letter);
}

}  // namespace
