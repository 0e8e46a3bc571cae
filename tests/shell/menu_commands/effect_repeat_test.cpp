// The Effects menu remembers the last two effect commands: its items 1 and
// 2 show their names and run them again.
#include "brush/clone_state.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

class EffectRepeat : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    last_effect_command = MenuCommand{13, 4};
    previous_effect_command = MenuCommand{14, 4};
    update_repeat_items();
  }
  void TearDown() override {
    tracing_on = false;
    clone_source_picture = nullptr;
    CommandTest::TearDown();
  }
  static std::string repeat_text(SInt16 item) { return read_item(kEffectsMenuId, item).text; }
  static bool is(const MenuCommand& c, SInt16 menu, SInt16 item) { return c.menu == menu && c.item == item; }
};

TEST_F(EffectRepeat, TheRepeatItemsStartWithSurfaceTextureAndGlassDistortion) {
  EXPECT_EQ(repeat_text(1), read_item(13, 4).text);
  EXPECT_EQ(repeat_text(2), read_item(14, 4).text);
  EXPECT_NE(repeat_text(1), repeat_text(2));
}

TEST_F(EffectRepeat, ANewEffectMovesTheLastToSecondPlaceButTheSameOneTwiceMovesNothing) {
  dispatch_menu_command(choice(11, 3), 0);
  EXPECT_TRUE(is(last_effect_command, 11, 3));
  EXPECT_TRUE(is(previous_effect_command, 13, 4));
  EXPECT_EQ(repeat_text(1), read_item(11, 3).text);
  EXPECT_EQ(repeat_text(2), read_item(13, 4).text);
  dispatch_menu_command(choice(11, 3), 0);
  EXPECT_TRUE(is(previous_effect_command, 13, 4));
  EXPECT_EQ(repeat_text(2), read_item(13, 4).text);
  dispatch_menu_command(choice(10, 4), 0);  // Fill counts as an effect too
  EXPECT_TRUE(is(last_effect_command, 10, 4));
  EXPECT_TRUE(is(previous_effect_command, 11, 3));
  EXPECT_EQ(repeat_text(1), read_item(10, 4).text);
}

TEST_F(EffectRepeat, RepeatingRunsTheRememberedCommandWithoutReorderingThem) {
  vx_log_clear();
  dispatch_menu_command(choice(kEffectsMenuId, 1), 0);
  EXPECT_TRUE(vx_log_contains("menu", "command 13 4"));
  EXPECT_TRUE(is(last_effect_command, 13, 4));
  EXPECT_TRUE(is(previous_effect_command, 14, 4));
  vx_log_clear();
  // The second item's command becomes the last one, as choosing it would.
  dispatch_menu_command(choice(kEffectsMenuId, 2), 0);
  EXPECT_TRUE(vx_log_contains("menu", "command 14 4"));
  EXPECT_TRUE(is(last_effect_command, 14, 4));
  EXPECT_TRUE(is(previous_effect_command, 13, 4));
  EXPECT_EQ(vx_menu_hilited(), 0);
}

TEST_F(EffectRepeat, NoRememberedCommandMeansTheRepeatItemDoesNothing) {
  last_effect_command = MenuCommand{-1, 0};
  vx_log_clear();
  dispatch_menu_command(choice(kEffectsMenuId, 1), 0);
  EXPECT_EQ(vx_log_lines().size(), 1u);  // only the choice itself
  EXPECT_TRUE(is(previous_effect_command, 14, 4));
}

TEST_F(EffectRepeat, AFilterPlugInBecomesRepeatable) {
  dispatch_menu_command(choice(60, 1), 0);
  EXPECT_TRUE(is(last_effect_command, 60, 1));
  EXPECT_EQ(repeat_text(1), "Ripples");
  vx_log_clear();
  dispatch_menu_command(choice(kEffectsMenuId, 1), 0);
  EXPECT_TRUE(vx_log_contains("menu", "command 60 1"));
  EXPECT_TRUE(is(previous_effect_command, 13, 4));
}

TEST_F(EffectRepeat, AnItemWithoutAnOperationIsStillRemembered) {
  dispatch_menu_command(choice(kFocusMenuId, 5), 0);
  EXPECT_TRUE(is(last_effect_command, 14, 5));
}

// Brightness and contrast with tracing paper over a clone source asks
// first; cancelled, it is still the last effect and the paper stays.
TEST_F(EffectRepeat, BrightnessContrastAsksToTurnTracingPaperOffAndIsRememberedEitherWay) {
  PictureRecord* p = open_doc(60, 60);
  ASSERT_NE(p, nullptr);
  clone_source_picture = p;
  tracing_on = true;
  CheckItem(GetMHandle(kCanvasMenuId), 9, true);
  ASSERT_TRUE(vx_drive_answer("2"));
  vx_log_clear();
  dispatch_menu_command(choice(kTonalMenuId, 1), 0);
  EXPECT_TRUE(vx_log_contains("answer", "alert 81"));
  EXPECT_TRUE(tracing_on);
  EXPECT_TRUE(is(last_effect_command, 11, 1));
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_key_named("escape"));  // the dialog that opens then is cancelled
  dispatch_menu_command(choice(kTonalMenuId, 1), 0);
  EXPECT_FALSE(tracing_on);
  EXPECT_FALSE(read_item(kCanvasMenuId, 9).checked);
  // Without tracing paper nobody is asked.
  vx_log_clear();
  ASSERT_TRUE(vx_drive_key_named("escape"));
  dispatch_menu_command(choice(kTonalMenuId, 1), 0);
  EXPECT_FALSE(vx_log_contains("answer", "alert 81"));
  EXPECT_TRUE(host_unanswered().empty());
}

}  // namespace
