// Typing with the text tool: the pen, the glyph size, the run of 80, what
// Backspace takes away, the mask and the recording, and the run ending when
// another picture becomes current.
#include "picture/picture_globals.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/wm/windows.h"
#include "selection/bezier_flatten.h"
#include "selection/outline_commands.h"
#include "selection/text_caret.h"
#include "selection/text_font.h"
#include "selection/text_run.h"
#include "selection/text_tool.h"
#include "selection/type1_font.h"
#include "shell/framework/tool_state.h"
#include "tests/selection/text/glyph_fixture.h"
#include "session/recording/session_opcodes.h"
#include "tests/support/recording_session.h"

namespace {

// Each test starts with the text tool current, Nimbus Sans loaded at 24 points and a white 300 by
// 120 picture whose window is also the current one. TearDown unwinds this in order: the run ends
// while the picture, font and window still exist.
class TextTool : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    ASSERT_TRUE(prepare_flattening());
    make_picture(300, 120, 0xFFFFFFFFu);
    // Rect runs top, left, bottom, right, so this is 300 wide and 120 high, the size of the window
    // below.
    pic_->content_rect = Rect{0, 0, 120, 300};
    pic_->pixels_per_unit = 72.0f;
    const Rect r = {40, 40, 160, 340};
    window_ = NewCWindow(nullptr, &r, reinterpret_cast<ConstStringPtr>("\x04text"), true, 0,
                         reinterpret_cast<WindowPtr>(-1), false, 0);
    ASSERT_NE(window_, nullptr);
    pic_->window = window_;
    current_picture_window = window_;
    current_tool = kToolText;
    // The encoding goes in before the font is read, because the reader gives glyphs their
    // character codes from the installed table.
    Handle h = GetResource(FOURCC("ENCV"), 1);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(install_type1_encoding(reinterpret_cast<const UInt8*>(*h), GetHandleSize(h)));
    const std::vector<UInt8> font = file_bytes(kNimbusSans);
    ASSERT_EQ(read_type1_font(font.data(), SInt32(font.size())), 0);
    type1_font_loaded(type1_font.full_name);
    text_point_size = 24;
  }
  void TearDown() override {
    end_text_mode(pic_);
    drop_text_font();
    free_outline_list(&pic_->outlines);
    list_init(&pic_->outlines);
    current_picture_window = nullptr;
    DisposeWindow(window_);
    free_flattening();
    GlyphTest::TearDown();
  }
  // Hands the press straight to place_text_origin, with no event queue between. Point takes the
  // vertical coordinate first, hence y before x.
  void click(SInt16 x, SInt16 y) {
    EventRecord e{};
    e.what = mouseDown;
    e.where = Point{y, x};
    place_text_origin(&e);
  }
  // Counts top-level outlines only: an o is one, since its counter hangs on the outline's own
  // holes list.
  int outline_count() {
    int n = 0;
    for (OutlineRecord* o : OutlineRange{&pic_->outlines}) n += o ? 1 : 0;
    return n;
  }
  WindowPtr window_ = nullptr;
};

TEST_F(TextTool, GlyphSizeIsThePointSizeAtThePicturesResolution) {
  // 24 x 72 / 72.27 is 23.9103 pixels, and 300 points at a resolution of 300 come to 1245.33. The
  // result is 16.16 fixed point, rounded to the nearest 65536th.
  EXPECT_NEAR(glyph_size_for(24, 72.0) / 65536.0, 23.9103, 0.00005);
  EXPECT_EQ(glyph_size_for(24, 72.0), Fixed(std::floor(24 * 72 / 72.27 * 65536 + 0.5)));
  EXPECT_NEAR(glyph_size_for(300, 300.0) / 65536.0, 1245.33, 0.01);
  update_text_glyph_size();
  EXPECT_EQ(text_glyph_size, glyph_size_for(24, 72.0));
}

TEST_F(TextTool, TypingMakesSelectedOutlinesInTheMaskAndBackspaceTakesThemAway) {
  click(20, 80);
  ASSERT_TRUE(text_mode);
  const Fixed pen_x = text_run->pen_x;
  EXPECT_EQ(pen_x, 20 << 16);
  type_text_char(pic_, 'o');
  ASSERT_EQ(outline_count(), 1);
  OutlineRecord* o = outline_of(pic_->outlines.next);
  EXPECT_TRUE(o->flags & kOutlineSelected);
  EXPECT_FALSE(list_is_empty(&o->holes));
  EXPECT_TRUE(pic_->mask_from_outlines);
  EXPECT_FALSE(pic_->mask_made_otherwise);
  // The o's ring is in the mask, its counter and the paper around are not.
  const SInt32 mid_y = (o->top + o->bottom) >> 17;
  // Adding two 16.16 edges and shifting by 17 halves the sum and drops the fraction: edges at 20
  // and 32 give 26. One pixel in from the left edge lands on the stroke. The mask holds 0 where
  // selected and 255 elsewhere.
  const SInt32 left = (o->left >> 16) + 1, centre = (o->left + o->right) >> 17;
  EXPECT_EQ(mask_at(left, mid_y), 0u);
  EXPECT_EQ(mask_at(centre, mid_y), 255u);
  EXPECT_EQ(mask_at(5, 5), 255u);
  EXPECT_GT(text_run->pen_x, pen_x);
  type_text_char(pic_, 'k');
  EXPECT_EQ(outline_count(), 2);
  delete_last_text_char(pic_);
  delete_last_text_char(pic_);
  EXPECT_EQ(outline_count(), 0);
  // Both advances must be undone exactly, or the next character would start in the wrong place.
  EXPECT_EQ(text_run->pen_x, pen_x);
  EXPECT_EQ(text_run->count, 0);
  EXPECT_EQ(mask_at(left, mid_y), 255u);
  EXPECT_FALSE(pic_->mask_from_outlines);
}

TEST_F(TextTool, ARunHoldsEightyCharactersAndBackspaceMakesRoomForOneMore) {
  // At 3 points the em is just under 3 pixels, so eighty l's need less than 240 and stay inside
  // the 300-pixel picture.
  text_point_size = 3;
  click(2, 20);
  for (int i = 0; i < kTextRunLength; ++i) type_text_char(pic_, 'l');
  EXPECT_EQ(outline_count(), kTextRunLength);
  vx_log_clear();
  type_text_char(pic_, 'l');
  EXPECT_EQ(outline_count(), kTextRunLength);
  EXPECT_TRUE(vx_log_contains("beep", ""));
  delete_last_text_char(pic_);
  type_text_char(pic_, 'l');
  EXPECT_EQ(outline_count(), kTextRunLength);
  EXPECT_EQ(text_run->count, kTextRunLength);
}

TEST_F(TextTool, WithoutAFontAClickBeepsAndNothingIsTyped) {
  drop_text_font();
  vx_log_clear();
  click(20, 80);
  EXPECT_FALSE(text_mode);
  EXPECT_TRUE(vx_log_contains("beep", ""));
  type_text_char(pic_, 'a');
  EXPECT_EQ(outline_count(), 0);
}

TEST_F(TextTool, AnotherPictureOrToolEndsTheRun) {
  click(20, 80);
  type_text_char(pic_, 'a');
  sync_text_tool_to_picture(nullptr);  // another document became current
  EXPECT_FALSE(text_mode);
  EXPECT_FALSE(text_caret_shown);
  // The run is over, so b is ignored, while the outline of a stays in the picture.
  type_text_char(pic_, 'b');
  EXPECT_EQ(outline_count(), 1);
  click(20, 80);
  EXPECT_TRUE(text_mode);
  current_tool = kToolBrush;
  // The blink finds that the text tool is no longer current and ends the run.
  blink_text_caret(pic_);
  EXPECT_FALSE(text_mode);
}

TEST_F(TextTool, TypingIsRecordedAsTheFrisketSelection) {
  RecordingSession rec;
  ASSERT_TRUE(rec.start());
  click(20, 80);
  // Marked after the click, so only records made by typing and deleting are counted.
  const SInt32 from = rec.mark();
  type_text_char(pic_, 'a');
  delete_last_text_char(pic_);
  type_text_char(pic_, 'b');
  const auto ops = RecordingSession::records_since(from);
  int frisket = 0;
  // The comparison adds 1 or 0. Typing a records one selection, deleting it leaves an empty list
  // and records none, and b adds the second.
  for (auto [op, sub] : ops) frisket += op == op_frisket_selection;
  EXPECT_EQ(frisket, 2) << "one for each character left typed; none for an empty list";
  rec.stop();
}

}  // namespace
