#include "platform/base/log.h"
#include "platform/host/answers.h"
#include "tests/platform/host/host_fixture.h"

namespace {

using ModalAnswers = HostTest;

TEST_F(ModalAnswers, QueuedAnswersAreTakenInOrderAndLogged) {
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("2"));
  ASSERT_TRUE(vx_drive_answer("button Don't Save"));
  ASSERT_TRUE(vx_drive_answer("color #FF8000"));
  EXPECT_EQ(host_answers_queued(), 3u);
  HostAnswer a;
  ASSERT_EQ(host_take_answer("alert 6: Revert?", &a), HostAnswerResult::Answered);
  EXPECT_EQ(a.item, 2);
  ASSERT_EQ(host_take_answer("message box: Save changes?", &a), HostAnswerResult::Answered);
  EXPECT_EQ(a.text, "Don't Save");
  ASSERT_EQ(host_take_answer("colour picker", &a), HostAnswerResult::Answered);
  EXPECT_EQ(a.red, 0xFFFF);
  EXPECT_EQ(a.green, 0x8080);
  EXPECT_TRUE(vx_log_contains("answer", "alert 6: Revert? -> item 2"));
  EXPECT_TRUE(vx_log_contains("answer", "message box: Save changes? -> button Don't Save"));
  EXPECT_TRUE(host_unanswered().empty());
}

TEST_F(ModalAnswers, NobodyToAnswerIsRecordedNotAHang) {
  HostAnswer a;
  EXPECT_EQ(host_take_answer("alert 130: Out of memory", &a), HostAnswerResult::Unanswered);
  EXPECT_EQ(host_unanswered(), std::vector<std::string>{"alert 130: Out of memory"});
  host_clear_unanswered();
  EXPECT_TRUE(host_unanswered().empty());
}

TEST_F(ModalAnswers, ManualLetsTheInteractionRunForTheScriptsOwnClicks) {
  ASSERT_TRUE(vx_drive_answer("manual"));
  HostAnswer a;
  EXPECT_EQ(host_take_answer("dialog 300", &a), HostAnswerResult::Interactive);
  EXPECT_TRUE(host_unanswered().empty());
}

TEST_F(ModalAnswers, AScriptWithoutAnAnswerFailsAtTheLineThatOpenedTheInteraction) {
  FakeProgram program;
  HostAnswerResult result = HostAnswerResult::Answered;
  program.on_input = [&](const HostInput& in) {
    HostAnswer a;
    if (in.kind == HostInputKind::KeyDown) result = host_take_answer("alert 6: Quit?", &a);
  };
  std::string error;
  EXPECT_FALSE(vx_drive_run_script("move 1 1\nkey q ctrl\nmove 2 2\n", [&] { return program.pass(); }, &error));
  EXPECT_EQ(result, HostAnswerResult::Unanswered);
  EXPECT_EQ(error, "script line 2: no answer queued for alert 6: Quit? (queue one with `answer` before it opens)");
}

TEST_F(ModalAnswers, AnswerBeforeOrJustAfterTheGestureBothWork) {
  std::vector<HostAnswer> taken;
  FakeProgram program;
  program.on_input = [&](const HostInput& in) {
    HostAnswer a;
    if (in.kind == HostInputKind::KeyDown || in.kind == HostInputKind::MouseUp) {
      EXPECT_EQ(host_take_answer("dialog", &a), HostAnswerResult::Answered);
      taken.push_back(a);
    }
  };
  std::string error;
  ASSERT_TRUE(vx_drive_run_script("answer 1\n"
                                  "click 5 5\n"
                                  "key return\n"  // the dialog opens on key-down, before key-up
                                  "log about to answer\n"
                                  "answer file /tmp/x.rif\n"
                                  "move 9 9\n",
                                  [&] { return program.pass(); }, &error))
      << error;
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].kind, HostAnswerKind::Item);
  EXPECT_EQ(taken[1].kind, HostAnswerKind::File);
  EXPECT_EQ(taken[1].text, "/tmp/x.rif");
  EXPECT_EQ(taken[1].line, 5);
  EXPECT_EQ(host_answers_queued(), 0u);  // the answer taken ahead is not queued again
  std::vector<HostInputKind> kinds;
  for (const auto& i : program.seen) kinds.push_back(i.kind);
  using K = HostInputKind;
  EXPECT_EQ(kinds, (std::vector<K>{K::MouseMove, K::MouseDown, K::MouseUp, K::KeyDown, K::KeyUp, K::MouseMove}));
}

TEST_F(ModalAnswers, AnAnswerThatFitsNoPartOfItsInteractionIsAnErrorAtItsLineFromAScript) {
  // From a script: an error naming the `answer` line, even when it was run ahead.
  FakeProgram program;
  program.on_input = [&](const HostInput& in) {
    HostAnswer a;
    if (in.kind == HostInputKind::KeyDown && host_take_answer("message box: Quit?", &a) == HostAnswerResult::Answered)
      host_answer_does_not_fit(a, "message box has no button \"" + a.text + "\"");
  };
  std::string error;
  EXPECT_FALSE(vx_drive_run_script("move 1 1\nkey q ctrl\nanswer dialog 1\nmove 2 2\n",
                                   [&] { return program.pass(); }, &error));
  EXPECT_EQ(error, "script line 3: answer: message box has no button \"dialog 1\"");
  // From a test's own queue: logged only.
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("dialog 1"));
  HostAnswer a;
  ASSERT_EQ(host_take_answer("message box: Quit?", &a), HostAnswerResult::Answered);
  host_answer_does_not_fit(a, "no button");
  EXPECT_TRUE(vx_log_contains("answer", "no button"));
  EXPECT_EQ(vx_drive_failures().size(), 1u);
}

}  // namespace
