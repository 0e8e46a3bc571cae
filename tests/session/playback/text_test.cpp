// Words typed with the text tool play back: each character is recorded as
// the frisket selection it leaves, so the played session gives a new picture
// the same glyph outlines without the font.
#include <fstream>
#include <iterator>

#include "picture/picture_globals.h"
#include "picture/view_mapping.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/rects.h"
#include "selection/bezier_flatten.h"
#include "selection/outline_commands.h"
#include "selection/text_font.h"
#include "selection/text_tool.h"
#include "selection/type1_font.h"
#include "shell/framework/resource_byte_order.h"
#include "shell/framework/tool_state.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

class TextPlayback : public PlaybackTest {
 protected:
  static void SetUpTestSuite() { open_program_resources(); }
  static void TearDownTestSuite() { close_program_resources(); }
  void TearDown() override {
    end_text_mode(current_picture);
    drop_text_font();
    PlaybackTest::TearDown();
  }
};

SInt32 contours(ListHead* list) {
  SInt32 n = 0;
  for (OutlineRecord* o : OutlineRange{list}) n += 1 + contours(&o->holes);
  return n;
}

TEST_F(TextPlayback, TypedCharactersReplayAsTheirOutlines) {
  // Room for the font beside the documents and the session chunk.
  const uint64_t budget = vx_heap_budget();
  vx_heap_set_budget(budget + (2u << 20));
  PictureRecord* first = open_white(120, 200);
  ASSERT_TRUE(first);
  current_tool = kToolText;
  start_recording();
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  UseResFile(resources_);
  Handle table = Get1Resource(FOURCC("ENCV"), 1);
  UseResFile(library_);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(install_type1_encoding(reinterpret_cast<const UInt8*>(*table), GetHandleSize(table)));
  ReleaseResource(table);
  vx_res_set_swap_hook(nullptr, nullptr);
  std::ifstream in("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb", std::ios::binary);
  const std::vector<UInt8> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(read_type1_font(font.data(), SInt32(font.size())), 0);
  type1_font_loaded(type1_font.full_name);
  ASSERT_TRUE(prepare_flattening());

  EventRecord click{};
  click.what = mouseDown;
  click.where = image_to_window_point(first, Point{80, 20});
  place_text_origin(&click);
  ASSERT_TRUE(text_mode);
  for (UInt8 c : {UInt8('o'), UInt8('k'), UInt8('x')}) type_text_char(first, c);
  delete_last_text_char(first);
  const SInt32 typed = contours(&first->outlines);
  const Rect typed_bounds = first->mask_bounds;
  EXPECT_EQ(typed, 3);  // o's ring and counter, and k
  const SInt16 id = finish_recording("Words");
  end_text_mode(first);

  PictureRecord* second = open_white(120, 200);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(contours(&second->outlines), typed);
  EXPECT_TRUE(second->mask_from_outlines);
  // The rasterised extent becomes the mask's bounds, which a fill goes by.
  EXPECT_TRUE(EqualRect(&second->mask_bounds, &typed_bounds));
  EXPECT_FALSE(EmptyRect(&second->mask_bounds));
  free_outline_list(&second->outlines);
  list_init(&second->outlines);
  drop_text_font();
  free_flattening();
  vx_heap_set_budget(budget);
}

}  // namespace
