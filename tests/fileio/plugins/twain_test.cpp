// TWAIN acquisition through the stand-in source manager: a source set per
// case, the capabilities asked for, strips in every layout stored into a
// new document, refused images and ended transfers.
#include <algorithm>
#include <vector>

#include "fileio/twain.h"
#include "fileio/twain_commands.h"
#include "fileio/plugin_callbacks.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/kit/message_hook.h"
#include "platform/kit/pump.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/twain_sources.h"
#include "platform/win/window.h"
#include "tests/fileio/plugins/plugin_fixture.h"

namespace {

constexpr UINT kOwnMessage = WM_USER + 77;
int g_own_messages = 0;
HWND g_frame = nullptr;

// Counts the test's own message and hands everything on, so the count shows what really reached
// the window.
LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == kOwnMessage) ++g_own_messages;
  return DefWindowProc(hwnd, msg, w, l);
}

// One string with a line for each log entry, so that a test can search the whole log with a single
// find.
std::string logged() {
  std::string all;
  for (const std::string& l : vx_log_lines()) all += l + "\n";
  return all;
}

// The sum is cut to a byte: x 22, y 8, channel 2 gives 66 + 88 + 140 = 294, stored as 38.
// Neighbours differ by 3 across, 11 down and 70 between channels, so shifted rows or swapped
// planes show up.
uint8_t pattern(int x, int y, int c) { return uint8_t(x * 3 + y * 11 + c * 70); }
UInt32 rgb(int x, int y) {
  return 0xFF000000u | UInt32(pattern(x, y, 0)) << 16 | UInt32(pattern(x, y, 1)) << 8 | pattern(x, y, 2);
}

// The whole entry must match, so for a capability the value that was set counts as well as the
// call.
bool called(const std::string& what) {
  for (const std::string& c : vx_twain_calls())
    if (c == what) return true;
  return false;
}

class Twain : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    // A Windows directory of the test's own: tests running side by side each install their manager.
    vx_win_set_root(vx_scratch_dir() + "/WINROOT");
    // A static initialiser runs once in the process, so later tests reuse the window class instead
    // of registering the name again.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = frame_proc;
      wc.lpszClassName = "TwainFrame";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    g_frame = CreateWindow("TwainFrame", "Frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The function reads g_frame when it is called, so it follows the window made for the current
    // test.
    plugin_frame_window.set([] { return g_frame; });
    vx_events_set_pump(vx_kit_pump);
  }
  void TearDown() override {
    vx_events_set_pump(nullptr);
    vx_twain_uninstall();
    vx_win_set_root("");
    // The frame function is withdrawn before the window goes, so nothing can be handed a destroyed
    // window.
    plugin_frame_window.set(nullptr);
    DestroyWindow(g_frame);
    PluginTest::TearDown();
  }
  // A small 8-bit colour image that the tests alter. Its rows hold 23 * 3 = 69 bytes, which is no
  // multiple of four.
  static VxTwainSource source() {
    VxTwainSource s;
    s.width = 23;
    s.length = 9;
    s.pixel = pattern;
    return s;
  }
  // Installs the source, probes as start-up does and acquires; the new
  // document, or none. `offered`: the source offers its image.
  PictureRecord* acquire(const VxTwainSource& s, bool offered = true) {
    vx_twain_install({s});
    init_twain();
    EXPECT_TRUE(twain_present);
    // A new document is recognised by current_picture changing, so a loop can acquire several in a
    // row without closing the earlier ones.
    PictureRecord* before = current_picture;
    vx_log_clear();
    twain_acquire();
    EXPECT_TRUE(twain_present) << "the commands are available again";
    // Setting a hook returns the one that was in force, so null here means that the acquisition
    // took its own away.
    EXPECT_EQ(ASI_SETMESSAGEHOOK(nullptr), nullptr) << "the hook is removed";
    // This works both ways: when no image was offered, the call that ends a transfer must be
    // absent.
    EXPECT_EQ(called("0001/0005/0701"), offered) << "the transfer is ended";
    EXPECT_TRUE(called("0001/0003/0402")) << "the source is closed";
    EXPECT_TRUE(called("0001/0004/0302")) << "the manager is closed";
    return current_picture != before ? current_picture : nullptr;
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
    for (SInt32 y = 0; y < p->height; ++y)
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
    return out;
  }
  static void expect_pattern(PictureRecord* p, bool grey = false) {
    const auto px = all(p);
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) {
        // Multiplying by 0x010101 copies the grey byte into all three colours: 0x46 becomes
        // 0x464646.
        const UInt32 want = grey ? 0xFF000000u | UInt32(pattern(x, y, 0)) * 0x010101u : rgb(x, y);
        ASSERT_EQ(px[size_t(y * p->width + x)], want) << x << "," << y;
      }
  }
};

TEST_F(Twain, ChunkyRgbBecomesANewDocumentAfterTheCapabilitiesAreSet) {
  PictureRecord* p = acquire(source());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 23);
  EXPECT_EQ(p->height, 9);
  EXPECT_FLOAT_EQ(p->pixels_per_unit, 150.0f);
  EXPECT_TRUE(p->changed);
  EXPECT_TRUE(p->mask_made_otherwise);
  expect_pattern(p);
  // The entries are looked up one by one, so their order is not tested, but a different value
  // would fail.
  for (const char* cap : {"0001/0001/0006 cap 0001 one 1 = 1", "0001/0001/0006 cap 0103 one 4 = 2",
                          "0001/0001/0006 cap 0101 enum 4 2 1", "0001/0001/0006 cap 111F one 4 = 0",
                          "0001/0001/0006 cap 0100 one 4 = 0"})
    EXPECT_TRUE(called(cap)) << cap;
  EXPECT_TRUE(called("0001/0009/0502")) << "enabled";
  EXPECT_TRUE(called("0001/0009/0501")) << "disabled";
}

struct LayoutCase {
  const char* name;
  bool grey, planar;
  TW_UINT32 strip_rows, padding;
};

TEST_F(Twain, GreyAndPlanarStripsFillEveryByte) {
  // None of the strip heights 4, 5, 7 and 2 divides the 9 rows, so the last strip is short, or a
  // strip runs over the end of a plane. Rows of 9 in strips of 4, for example, come as 4, 4 and 1.
  for (const LayoutCase c : {LayoutCase{"grey", true, false, 4, 0}, {"planar, strips across planes", false, true, 5, 0},
                             {"planar, padded rows", false, true, 7, 3}, {"chunky, padded", false, false, 2, 5}}) {
    SCOPED_TRACE(c.name);
    VxTwainSource s = source();
    s.planar = c.planar;
    s.strip_rows = c.strip_rows;
    s.row_padding = c.padding;
    if (c.grey) {
      // Type, samples and bits per pixel change together, since one 8-bit sample makes a grey
      // pixel.
      s.pixel_type = TWPT_GRAY;
      s.samples = 1;
      s.bits_per_pixel = 8;
    }
    PictureRecord* p = acquire(s);
    ASSERT_NE(p, nullptr);
    expect_pattern(p, c.grey);
  }
}

TEST_F(Twain, ARowAcrossA64KilobyteBankIsReadWhole) {
  VxTwainSource s = source();
  s.width = 1000;  // 3,000 bytes a row: row 21 of a strip spans 63,000 to 65,999
  s.length = 40;
  // The strip is as high as the picture, so all of its roughly 120,000 bytes come in one block
  // that runs past 65,536.
  s.strip_rows = 40;
  s.row_padding = 1;
  PictureRecord* p = acquire(s);
  ASSERT_NE(p, nullptr);
  expect_pattern(p);
}

TEST_F(Twain, HalfAPixelPerInchGives72) {
  VxTwainSource s = source();
  // The whole part is 0 and the fraction 0x8000 of 0x10000, which makes 0.5.
  s.resolution = TW_FIX32{0, 0x8000};
  PictureRecord* p = acquire(s);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->pixels_per_unit, 72.0f);
}

TEST_F(Twain, ImagesOfOtherKindsAreRefusedAndTheTransferStillEnds) {
  struct Case {
    const char* name;
    void (*change)(VxTwainSource*);
  };
  for (const Case c : {Case{"16-bit grey", [](VxTwainSource* s) {
                              s->pixel_type = TWPT_GRAY;
                              s->samples = 1;
                              s->bits_per_sample = 16;
                              s->bits_per_pixel = 16;
                            }},
                       {"wider than 32,767", [](VxTwainSource* s) { s->width = 40000; }},
                       {"length unknown", [](VxTwainSource* s) { s->length = -1; }},
                       {"compressed", [](VxTwainSource* s) { s->compression = 1; }}}) {
    SCOPED_TRACE(c.name);
    VxTwainSource s = source();
    // Every case starts from a fresh good source, so the refusal comes from the one property
    // changed.
    c.change(&s);
    // The answer is queued first because the message comes up inside twain_acquire, before control
    // returns here.
    ASSERT_TRUE(vx_drive_answer("1"));
    EXPECT_EQ(acquire(s), nullptr);
    EXPECT_NE(logged().find("8-bit grey or 24-bit colour"), std::string::npos) << logged();
    EXPECT_FALSE(called("0001/0006/0001")) << "no transfer was set up";
  }
}

TEST_F(Twain, AnswersOfTheStripRequests) {
  struct Case {
    const char* name;
    // The return codes for successive strip requests. Once they run out the source delivers as
    // usual, as the case with two repeats shows by ending in a full document.
    std::vector<TW_UINT16> answers;
    bool document;
  };
  for (const Case& c : {Case{"cancelled", {TWRC_CANCEL}, false},
                        {"failed after a strip", {TWRC_SUCCESS, TWRC_FAILURE}, false},
                        {"asked again twice", {TWRC_CHECKSTATUS, TWRC_CHECKSTATUS}, true},
                        {"asked again too often", std::vector<TW_UINT16>(20, TWRC_CHECKSTATUS), false}}) {
    SCOPED_TRACE(c.name);
    VxTwainSource s = source();
    s.answers = c.answers;
    PictureRecord* p = acquire(s);
    EXPECT_EQ(p != nullptr, c.document);
    // Repeated requests must neither skip a strip nor store one twice, so the whole picture is
    // compared.
    if (p) expect_pattern(p);
  }
}

TEST_F(Twain, ACloseRequestOrASourceThatCannotBeEnabledEndsWithoutADocument) {
  VxTwainSource s = source();
  s.close_request = true;
  // The source asks to be closed instead of offering an image, so acquire must find no ended
  // transfer.
  EXPECT_EQ(acquire(s, false), nullptr);
  s = source();
  s.enables = false;
  vx_twain_install({s});
  init_twain();
  twain_acquire();
  EXPECT_EQ(current_picture, nullptr);
  EXPECT_TRUE(called("0001/0003/0402"));
  EXPECT_TRUE(called("0001/0004/0302"));
  EXPECT_TRUE(twain_present);
}

TEST_F(Twain, OtherMessagesPassTheHookToTheirWindows) {
  VxTwainSource s = source();
  s.close_request = true;
  vx_twain_install({s});
  init_twain();
  g_own_messages = 0;
  // Posted before the acquisition, so the message is waiting when the program starts taking
  // messages for the source. A count of exactly 1 means that it was neither swallowed nor
  // delivered twice.
  PostMessage(g_frame, kOwnMessage, 0, 0);
  twain_acquire();
  EXPECT_EQ(g_own_messages, 1);
}

TEST_F(Twain, WithoutTheSourceManagerTheCommandsAreOff) {
  vx_twain_uninstall();
  init_twain();
  EXPECT_FALSE(twain_present);
  // Called although the command is off, it must return without making a document.
  twain_acquire();
  EXPECT_EQ(current_picture, nullptr);
}

TEST_F(Twain, TheSelectedSourceIsOpenedNext) {
  VxTwainSource a = source(), b = source();
  a.name = "First";
  b.name = "Second";
  b.width = 5;
  vx_twain_install({a, b});
  init_twain();
  // The answers are used in order: No passes over the first source and Yes takes the second. The
  // width tells them apart, 5 against 23.
  ASSERT_TRUE(vx_drive_answer("No"));
  ASSERT_TRUE(vx_drive_answer("Yes"));
  twain_select_source();
  twain_acquire();
  ASSERT_NE(current_picture, nullptr);
  EXPECT_EQ(current_picture->width, 5);
}

}  // namespace
