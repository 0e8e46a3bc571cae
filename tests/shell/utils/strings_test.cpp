/*
 * Tests Pascal strings, which hold their length in byte 0 and the characters from byte 1, so 255
 * characters is the limit. Two helpers translate between them and std::string. The cases cover
 * in-place conversion to and from C strings, exact comparison, and copies and appends that cut the
 * text to fit the destination.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/framework/strings.h"

namespace {
std::string str(ConstStringPtr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
void set(StringPtr p, const std::string& s) {
  // s must have at most 255 characters: a longer size would wrap in this byte while memcpy still
  // copied everything.
  p[0] = UInt8(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

TEST(PStrings, ConvertBothWaysInPlace) {
  std::string text(200, 'x');
  text.back() = 'y';
  char buf[300];
  std::strcpy(buf, text.c_str());
  // The length byte takes the room of the terminating zero, so both forms use 201 bytes and can
  // share the buffer.
  cstring_to_pstring(buf);
  EXPECT_EQ(UInt8(buf[0]), 200);
  EXPECT_EQ(std::string(buf + 1, 200), text);
  pstring_to_cstring(buf);
  EXPECT_EQ(std::string(buf), text);
}

TEST(PStrings, LongPathKeepsItsFirst255Characters) {
  std::string path = "/home/user/" + std::string(4000, 'p');
  std::vector<char> buf(path.begin(), path.end());
  buf.push_back(0);
  cstring_to_pstring(buf.data());
  EXPECT_EQ(UInt8(buf[0]), 255);
  EXPECT_EQ(std::string(buf.data() + 1, 255), path.substr(0, 255));
}

TEST(PStrings, Equality) {
  Str255 a, b;
  std::string s(200, 'k');
  set(a, s);
  s.back() = 'j';
  set(b, s);
  EXPECT_FALSE(equal_pstrings(a, b));  // only the last character differs
  set(b, std::string(200, 'k'));
  EXPECT_TRUE(equal_pstrings(a, b));
  set(a, "abc");
  set(b, "ABC");
  EXPECT_FALSE(equal_pstrings(a, b));
  set(b, "abcd");
  EXPECT_FALSE(equal_pstrings(a, b));
}

TEST(PStrings, CopyAndAppendStayWithinTheDestination) {
  Str255 src, dst;
  set(src, "hello");
  copy_pstring(dst, src);
  EXPECT_EQ(str(dst), "hello");
  set(src, std::string(100, 'z'));
  Str31 small;
  std::memset(small, 0xAA, sizeof small);
  // The limit counts the length byte: 32 bytes leave room for 31 characters.
  copy_pstring(small, src, sizeof small);
  EXPECT_EQ(str(small), std::string(31, 'z'));

  set(dst, std::string(200, 'a'));
  set(src, ", world");
  append_pstring(dst, src);
  EXPECT_EQ(str(dst), std::string(200, 'a') + ", world");
  set(src, std::string(100, 'b'));
  append_pstring(dst, src);  // 307 characters would not fit
  EXPECT_EQ(dst[0], 255);
  // The first 207 characters leave 48 places, so 48 of the 100 added ones are kept.
  EXPECT_EQ(str(dst), (std::string(200, 'a') + ", world" + std::string(100, 'b')).substr(0, 255));

  unsigned char guarded[16 + 4];
  std::memset(guarded, 0xEE, sizeof guarded);
  set(guarded, "abc");
  append_pstring(guarded, src, 16);
  EXPECT_EQ(str(guarded), "abc" + std::string(12, 'b'));
  for (int i = 16; i < 20; ++i) EXPECT_EQ(guarded[i], 0xEE);
}

TEST(PStrings, DecimalSeparator) {
  char saved = decimal_separator;
  // The separator is a global, so its old value is put back at the end for later tests.
  decimal_separator = ',';
  char text[] = "3.25 and 1.5";
  use_decimal_separator(text);
  EXPECT_STREQ(text, "3,25 and 1,5");
  decimal_separator = saved;
}
}  // namespace
