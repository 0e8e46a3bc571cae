#include <gtest/gtest.h>

#include "platform/host/drive_script.h"
#include "platform/host/host.h"
#include "platform/host/keys.h"

namespace {

DriveCommand one(const std::string& line) {
  DriveScript s;
  std::string error;
  EXPECT_TRUE(drive_parse(line, "t", &s, &error)) << line << ": " << error;
  EXPECT_EQ(s.commands.size(), 1u) << line;
  return s.commands.empty() ? DriveCommand{} : s.commands[0];
}

TEST(DriveParse, EveryCommandWithItsWords) {
  DriveCommand c = one("wait 90");
  EXPECT_EQ(c.verb, DriveVerb::Wait);
  EXPECT_EQ(c.ticks, 90u);
  EXPECT_EQ(one("idle").verb, DriveVerb::Idle);

  c = one("move 12 34");
  EXPECT_EQ(c.verb, DriveVerb::Move);
  EXPECT_EQ(c.x, 12);
  EXPECT_EQ(c.y, 34);

  c = one("down ctrl shift");
  EXPECT_EQ(c.verb, DriveVerb::Down);
  EXPECT_EQ(c.modifiers, kHostCmd | kHostShift);
  c = one("up alt");
  EXPECT_EQ(c.verb, DriveVerb::Up);
  EXPECT_EQ(c.modifiers, kHostOption);

  c = one("click 5 6 shift");
  EXPECT_EQ(c.verb, DriveVerb::Click);
  EXPECT_EQ(c.modifiers, kHostShift);
  c = one("double-click 7 8");
  EXPECT_EQ(c.verb, DriveVerb::DoubleClick);
  EXPECT_EQ(c.x, 7);

  c = one("drag 1 2 3 4");
  EXPECT_EQ(c.verb, DriveVerb::Drag);
  EXPECT_EQ(c.steps, kDriveDefaultDragSteps);
  EXPECT_EQ(c.x2, 3);
  EXPECT_EQ(c.y2, 4);
  c = one("drag 1 2 3 4 25 alt ctrl");
  EXPECT_EQ(c.steps, 25);
  EXPECT_EQ(c.modifiers, kHostOption | kHostCmd);

  c = one("pen 10 20 0.5");
  EXPECT_EQ(c.verb, DriveVerb::Pen);
  EXPECT_DOUBLE_EQ(c.pressure, 0.5);
  EXPECT_DOUBLE_EQ(c.tilt_x, 0);
  c = one("pen 10 20 1 -0.25 0.5 0.125");
  EXPECT_DOUBLE_EQ(c.tilt_x, -0.25);
  EXPECT_DOUBLE_EQ(c.tilt_y, 0.5);
  EXPECT_DOUBLE_EQ(c.bearing, 0.125);
  EXPECT_EQ(one("pen-up").verb, DriveVerb::PenUp);
  EXPECT_EQ(one("pen-away").verb, DriveVerb::PenAway);

  c = one("key s ctrl");
  EXPECT_EQ(c.verb, DriveVerb::Key);
  EXPECT_EQ(c.key_code, kHostKeyS);
  EXPECT_EQ(c.modifiers, kHostCmd);
  c = one("key Z");  // a capital is typed with Shift
  EXPECT_EQ(c.key_code, kHostKeyZ);
  EXPECT_EQ(c.modifiers, kHostShift);
  c = one("key page-down alt");
  EXPECT_EQ(c.key_code, kHostKeyPageDown);
  EXPECT_EQ(c.modifiers, kHostOption);

  c = one("type Hello, world  ");
  EXPECT_EQ(c.verb, DriveVerb::Type);
  EXPECT_EQ(c.text, "Hello, world");
  c = one("type \"  two\\nlines \\\"q\\\"\"");
  EXPECT_EQ(c.text, "  two\rlines \"q\"");
  c = one("type caf\xC3\xA9");  // UTF-8 in the script, MacRoman for the program
  EXPECT_EQ(c.text, "caf\x8E");

  c = one("menu File Save As...");
  EXPECT_EQ(c.verb, DriveVerb::Menu);
  EXPECT_EQ(c.text, "File");
  EXPECT_EQ(c.item, "Save As...");
  c = one("menu \"Brush Looks\" \"Save Look\xE2\x80\xA6\"");
  EXPECT_EQ(c.text, "Brush Looks");
  EXPECT_EQ(c.item, "Save Look\xC9");

  c = one("answer 2");
  EXPECT_EQ(c.verb, DriveVerb::Answer);
  EXPECT_EQ(c.answer.kind, HostAnswerKind::Item);
  EXPECT_EQ(c.answer.item, 2);
  EXPECT_EQ(c.answer.line, 1);

  c = one("shot out/first shot.png");
  EXPECT_EQ(c.verb, DriveVerb::Shot);
  EXPECT_EQ(c.text, "out/first shot.png");
  c = one("log   the brush is ready");
  EXPECT_EQ(c.verb, DriveVerb::Log);
  EXPECT_EQ(c.text, "the brush is ready");

  c = one("drop a.rif \"b c.tif\"");
  EXPECT_EQ(c.verb, DriveVerb::Drop);
  EXPECT_EQ(c.paths, (std::vector<std::string>{"a.rif", "b c.tif"}));
  EXPECT_EQ(one("close").verb, DriveVerb::Close);
}

TEST(DriveParse, CommentsAndBlankLinesAreSkippedAndLinesCounted) {
  DriveScript s;
  std::string error;
  ASSERT_TRUE(drive_parse("# set up\n\n   \t\n  move 1 1\r\n# more\nidle", "t", &s, &error)) << error;
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 4);
  EXPECT_EQ(s.commands[1].line, 6);
  ASSERT_TRUE(drive_parse("", "t", &s, &error));
  EXPECT_TRUE(s.commands.empty());
}

struct BadCase {
  const char* script;
  const char* error;  // the whole message
};

TEST(DriveParse, ErrorsNameTheLineAndWhatIsWrong) {
  const BadCase cases[] = {
      {"clik 1 2", "demo line 1: unknown command \"clik\""},
      {"idle\n\nClick 1 2", "demo line 3: unknown command \"Click\""},
      {"wait", "demo line 1: wait: expects a number of ticks"},
      {"wait -3", "demo line 1: wait: \"-3\" is not a number of ticks"},
      {"wait 1.5", "demo line 1: wait: \"1.5\" is not a number of ticks"},
      {"idle now", "demo line 1: idle: expects no words"},
      {"move 1", "demo line 1: move: expects X Y"},
      {"move 1 2 3", "demo line 1: move: expects X Y"},
      {"move a 2", "demo line 1: move: \"a\" is not a screen coordinate"},
      {"click 1 2 meta", "demo line 1: click: unknown word \"meta\" (modifiers are ctrl, shift, alt and control)"},
      {"down 5", "demo line 1: down: unknown word \"5\" (modifiers are ctrl, shift, alt and control)"},
      {"drag 1 2 3", "demo line 1: drag: expects X1 Y1 X2 Y2 [STEPS] [ctrl] [shift] [alt]"},
      {"drag 1 2 3 4 0", "demo line 1: drag: \"0\" is not a step count (1 to 10000)"},
      {"pen 1 2", "demo line 1: pen: expects X Y PRESSURE [TILTX TILTY BEARING]"},
      {"pen 1 2 1.5", "demo line 1: pen: pressure \"1.5\" is not 0 to 1"},
      {"pen 1 2 0.5 0 2 0", "demo line 1: pen: tilt \"2\" is not -1 to 1"},
      {"pen 1 2 0.5 0 0 1", "demo line 1: pen: bearing \"1\" is not a fraction of a turn (0 up to 1)"},
      {"pen 1 2 0.5 0 0", "demo line 1: pen: expects X Y PRESSURE [TILTX TILTY BEARING]"},
      {"pen-up now", "demo line 1: pen-up: expects no words"},
      {"key", "demo line 1: key: expects NAME [ctrl] [shift] [alt]"},
      {"key hyper", "demo line 1: key: unknown key \"hyper\""},
      {"key s cmd", "demo line 1: key: unknown word \"cmd\" (modifiers are ctrl, shift, alt and control)"},
      {"type", "demo line 1: type: expects the text to type"},
      {"type \"open", "demo line 1: type: a quoted word has no closing \""},
      {"type \"a\" b", "demo line 1: type: text after the quoted text"},
      {"type \xE2\x82\xAC\xF0\x9F\x98\x80", "demo line 1: type: \"\xE2\x82\xAC\xF0\x9F\x98\x80\" is longer than 255 characters or has one the Macintosh character set lacks"},
      {"menu File", "demo line 1: menu: expects TITLE ITEM"},
      {"answer", "demo line 1: answer: expects an item number, button NAME, file PATH, color R G B (or #RRGGBB), cancel or manual"},
      {"answer color 300 0 0", "demo line 1: answer: color expects R G B (0 to 255 each) or #RRGGBB"},
      {"shot", "demo line 1: shot: expects a file name"},
      {"drop", "demo line 1: drop: expects FILE..."},
      {"close now", "demo line 1: close: expects no words"},
      {"move \"1\"2 3", "demo line 1: move: a quoted word runs into the next one"},
  };
  for (const auto& c : cases) {
    DriveScript s;
    s.commands.resize(3);
    std::string error;
    EXPECT_FALSE(drive_parse(c.script, "demo", &s, &error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
    EXPECT_EQ(s.commands.size(), 3u) << "a failed parse keeps nothing: " << c.script;
  }
}

struct AnswerCase {
  const char* words;
  HostAnswerKind kind;
  int item;
  const char* text;
  uint16_t r, g, b;
};

TEST(DriveParse, AnswersOfEveryKind) {
  const AnswerCase cases[] = {
      {"3", HostAnswerKind::Item, 3, "", 0, 0, 0},
      {"item 12", HostAnswerKind::Item, 12, "", 0, 0, 0},
      {"button Don't Save", HostAnswerKind::Button, 0, "Don't Save", 0, 0, 0},
      {"OK", HostAnswerKind::Button, 0, "OK", 0, 0, 0},
      {"\"Save As\"", HostAnswerKind::Button, 0, "Save As", 0, 0, 0},
      {"file /tmp/my picture.rif", HostAnswerKind::File, 0, "/tmp/my picture.rif", 0, 0, 0},
      {"./pics/a.tif", HostAnswerKind::File, 0, "./pics/a.tif", 0, 0, 0},
      {"color 255 128 0", HostAnswerKind::Color, 0, "", 0xFFFF, 0x8080, 0},
      {"colour #0080FF", HostAnswerKind::Color, 0, "", 0, 0x8080, 0xFFFF},
      {"#102030", HostAnswerKind::Color, 0, "", 0x1010, 0x2020, 0x3030},
      {"cancel", HostAnswerKind::Cancel, 0, "", 0, 0, 0},
      {"Manual", HostAnswerKind::Manual, 0, "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    HostAnswer a;
    std::string error;
    ASSERT_TRUE(host_parse_answer(c.words, &a, &error)) << c.words << ": " << error;
    EXPECT_EQ(a.kind, c.kind) << c.words;
    EXPECT_EQ(a.item, c.item) << c.words;
    EXPECT_EQ(a.text, c.text) << c.words;
    EXPECT_EQ(a.red, c.r) << c.words;
    EXPECT_EQ(a.green, c.g) << c.words;
    EXPECT_EQ(a.blue, c.b) << c.words;
  }
  HostAnswer a;
  std::string error;
  for (const char* bad : {"item", "item 0", "item x", "button", "file", "color 1 2", "color #12345"})
    EXPECT_FALSE(host_parse_answer(bad, &a, &error)) << bad;
}

}  // namespace
