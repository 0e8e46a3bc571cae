// Numbers typed into dialog fields: the integer and real readers with their
// refusal messages, the writers with the locale's separator.
#include "shell/framework/number_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/framework/strings.h"
#include "tests/support/headless_screen.h"

namespace {

// Treats one handle, item_, as the text of a dialog field: type puts characters in, the readers
// and writers under test work on the handle, and text reads the result back. The locale's
// separator is a global that the tests switch between '.' and ','. Refusals are checked through
// the log, so a test that expects a message clears the log before each row.
class NumberFields : public ProgramResourcesTest {
 protected:
  // The handle starts with no bytes; type sizes it to fit its text. Clearing the log keeps
  // message_shown from finding a message left by an earlier test.
  void SetUp() override {
    main_screen_rect = Rect{0, 0, 480, 640};
    decimal_separator = '.';
    item_ = NewHandle(0);
    vx_log_clear();
  }
  // decimal_separator outlives the test, and a row may have left it as ','.
  void TearDown() override {
    DisposeHandle(item_);
    decimal_separator = '.';
  }
  // The handle gets exactly the characters, with no length byte or terminator, so its size is the
  // only record of the length. Resizing may move the block, so *item_ is read only after
  // SetHandleSize.
  void type(const std::string& s) {
    SetHandleSize(item_, Size(s.size()));
    std::memcpy(*item_, s.data(), s.size());
  }
  std::string text() const { return std::string(*item_, size_t(GetHandleSize(item_))); }
  // The message a refusal showed (0 for none): its text is in the log.
  static SInt16 message_shown() {
    // GetIndString gives a Pascal string: t[0] is the length and the characters start at t + 1. An
    // empty string would match any log, hence the t[0] test. At most the first 20 characters are
    // looked for, and the first number that matches is returned.
    for (SInt16 n : {12, 13, 87}) {
      Str255 t;
      GetIndString(t, 1, n);
      if (t[0] && vx_log_contains("dialogs", std::string(reinterpret_cast<char*>(t + 1), t[0]).substr(0, 20))) return n;
    }
    return 0;
  }
  Handle item_ = nullptr;
};

TEST_F(NumberFields, IntegerFieldsAcceptOneLeadingMinusAndCheckTheRange) {
  // Blanks are skipped even between digits, so " 1 5 " is 15. Message 12 goes with text that is no
  // integer, 13 with one out of range. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits,
  // inside 0..10, so its refusal shows that overflow is noticed. A min above max (1, 0) turns off
  // the range check and the messages: "x" and "40000" fail silently, while -32768 is accepted.
  struct Row {
    const char* text;
    SInt16 min, max;
    bool ok;
    SInt16 value;
    SInt16 message;
  } rows[] = {
      {"-12", -20, 20, true, -12, 0},     {" 1 5 ", 0, 100, true, 15, 0}, {"1-2", -20, 20, false, 0, 12},
      {"--3", -20, 20, false, 0, 12},     {"", 0, 10, false, 0, 12},      {"-", 0, 10, false, 0, 12},
      {"7a", 0, 10, false, 0, 12},        {"70000", 1, 10000, false, 0, 13}, {"21", -20, 20, false, 0, 13},
      {"99999999999", 0, 10, false, 0, 13}, {"4294967297", 0, 10, false, 0, 13},
      {"x", 1, 0, false, 0, 0},           {"40000", 1, 0, false, 0, 0},   {"-32768", 1, 0, true, -32768, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    vx_log_clear();
    type(r.text);
    // 555 is no row's value, so finding it afterwards proves that a refused read left the variable
    // alone.
    SInt16 v = 555;
    // The answer has to be in place before the call, because the refusal shows its message inside
    // get_int_field.
    if (r.message) {
      ASSERT_TRUE(vx_drive_answer("1"));
    }
    EXPECT_EQ(get_int_field(item_, &v, r.min, r.max), r.ok);
    EXPECT_EQ(v, r.ok ? r.value : 555);
    EXPECT_EQ(message_shown(), r.message);
  }
}

TEST_F(NumberFields, RealFieldsReadTheLocaleSeparator) {
  // Reading stops at a second separator, so "2.5.1" gives 2.5. Message 87 covers text without a
  // usable number, including 1e999, which is too large for a double; 13 is kept for readable
  // values outside the range. As with integers, min above max refuses silently.
  struct Row {
    char separator;
    const char* text;
    double min, max;
    bool ok;
    double value;
    SInt16 message;
  } rows[] = {
      {',', "2,5", 0, 50, true, 2.5, 0},      {'.', "2.5.1", 0, 50, true, 2.5, 0}, {'.', "  50", 0, 50, true, 50, 0},
      {'.', "0", 0, 50, true, 0, 0},          {'.', "1e1", 0, 50, true, 10, 0},    {'.', "75", 0, 50, false, 0, 13},
      {'.', "0.1", 0.2, 10000, false, 0, 13}, {'.', "", 0, 50, false, 0, 87},      {'.', "   ", 0, 50, false, 0, 87},
      {'.', "abc", 0, 50, false, 0, 87},      {'.', "-.", 0, 50, false, 0, 87},    {'.', "e", 0, 50, false, 0, 87},
      {',', "2.5x", 0, 50, false, 0, 87},     {'.', "q", 1, 0, false, 0, 0},       {'.', "1e999", 0, 50, false, 0, 87},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    vx_log_clear();
    decimal_separator = r.separator;
    type(r.text);
    double v = -1;
    if (r.message) {
      ASSERT_TRUE(vx_drive_answer("1"));
    }
    EXPECT_EQ(get_real_field(item_, &v, r.min, r.max), r.ok);
    EXPECT_DOUBLE_EQ(v, r.ok ? r.value : -1);
    EXPECT_EQ(message_shown(), r.message);
  }
}

TEST_F(NumberFields, WritersUseTheSeparatorAndDropLeadingBlanks) {
  // Kind 0 keeps the decimals a value needs but at least one: 2.0 gives "2,0" and 2.125 stays
  // whole. Kind 1 rounds to an integer with halves away from zero, so -2.5 gives "-3".
  // set_real_field writes one decimal, so 0.04 becomes "0.0".
  struct Row {
    char separator;
    int writer;  // 0 set_number_field kind 0, 1 kind 1, 2 set_real_field, 3 digits 2, 4 set_int_field
    double value;
    const char* text;
  } rows[] = {
      {',', 0, 2.0, "2,0"},      {'.', 0, 2.125, "2.125"}, {'.', 0, 25.4, "25.4"},  {'.', 1, 2.6, "3"},
      {'.', 1, 3000.0, "3000"},  {'.', 1, -2.5, "-3"},     {',', 2, 16.0, "16,0"}, {'.', 2, 0.04, "0.0"},
      {',', 3, 3.14159, "3,14"}, {'.', 4, -7, "-7"},       {'.', 0, 0.0, "0.0"},   {'.', 0, 10.5, "10.5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    decimal_separator = r.separator;
    switch (r.writer) {
      case 0: set_number_field(item_, r.value, 0); break;
      case 1: set_number_field(item_, r.value, 1); break;
      case 2: set_real_field(item_, r.value); break;
      case 3: set_real_field_digits(item_, r.value, 2); break;
      default: set_int_field(item_, SInt16(r.value)); break;
    }
    EXPECT_EQ(text(), r.text);
  }
}

// 182.875 is 182 + 7/8, which a double holds exactly, so a difference can only come from the text
// in between. Both readers must take the comma that the writer put there.
TEST_F(NumberFields, WrittenRealsReadBackInTheSameLocale) {
  decimal_separator = ',';
  set_number_field(item_, 182.875, 0);
  double v = 0;
  EXPECT_TRUE(get_real_field(item_, &v, 0, 1000));
  EXPECT_DOUBLE_EQ(v, 182.875);
  EXPECT_DOUBLE_EQ(parse_dialog_number(item_), 182.875);
}

// Unlike get_real_field, parse_dialog_number has no range and no refusal, so no answer is prepared
// here. A negative number counts as zero too: "-5" gives 0.
TEST_F(NumberFields, LiveNumbersCountAnythingElseAsZero) {
  struct Row {
    char separator;
    const char* text;
    double value;
  } rows[] = {
      {'.', "", 0.0},   {'.', "-5", 0.0},   {'.', "abc", 0.0}, {'.', ".5", 0.5},
      {'.', "  12", 12.0}, {',', ",25", 0.25}, {',', "3,5", 3.5}, {'.', ".", 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    decimal_separator = r.separator;
    type(r.text);
    EXPECT_DOUBLE_EQ(parse_dialog_number(item_), r.value);
  }
}

// The trimming is done in place, so the texts are writable arrays. The blank after 7.5 stays, and
// a text of blanks alone becomes empty.
TEST_F(NumberFields, TrimLeadingBlanksKeepsTheRest) {
  char a[] = "   7.5 ";
  trim_leading_blanks(a);
  EXPECT_STREQ(a, "7.5 ");
  char b[] = "   ";
  trim_leading_blanks(b);
  EXPECT_STREQ(b, "");
}

}  // namespace
