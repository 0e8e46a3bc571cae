// The file dialogs: queued answers, type lists and filters, the Windows
// hook's messages, and the dialog worked by a drive script. No Windows
// templates are loaded here: the SFP forms use the stand-in's own dialog
// (template_dialog_test.cpp has the dialogs made from the templates).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/kit/filenames.h"
#include "tests/platform/stdfile/file_dialog_fixture.h"

namespace {

class StdFileTest : public FileDialogTest {
 protected:
  StdFileTest() : FileDialogTest(false) {}
  void SetUp() override {
    FileDialogTest::SetUp();
    make("pic.rif", FOURCC("RIFF"), FOURCC("QVVG"));
    make("notes.txt", FOURCC("TEXT"), FOURCC("ttxt"));
    make("other.rif", FOURCC("RIFF"), FOURCC("XXXX"));
    ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "/sub'").c_str()), 0);
    make("sub/deep.rif", FOURCC("RIFF"), FOURCC("QVVG"));
  }
};

const OSType kRiff[] = {FOURCC("RIFF")};

TEST_F(StdFileTest, QueuedAnswersGiveTheReply) {
  SFReply r;
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/pic.rif"));
  SFGetFile(Point{80, 100}, P("Open a picture"), nullptr, 1, kRiff, nullptr, &r);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "pic.rif");
  EXPECT_EQ(r.fType, FOURCC("RIFF"));
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/pic.rif");
  EXPECT_TRUE(vx_log_contains("answer", "open file: Open a picture"));
  struct Case {
    std::string answer;
  } refused[] = {{"file " + dir_ + "/notes.txt"}, {"file " + dir_ + "/missing.rif"}, {"cancel"}};
  for (const Case& c : refused) {
    ASSERT_TRUE(vx_drive_answer(c.answer));
    SFGetFile(Point{80, 100}, P("Open"), nullptr, 1, kRiff, nullptr, &r);
    EXPECT_FALSE(r.good) << c.answer;
  }
  EXPECT_TRUE(host_unanswered().empty());
  SFGetFile(Point{80, 100}, P("Open"), nullptr, 0, nullptr, nullptr, &r);
  EXPECT_FALSE(r.good);
  EXPECT_EQ(host_unanswered().size(), 1u);
}

Boolean hide_foreign(CInfoPBPtr pb) { return pb->hFileInfo.ioFlFndrInfo.fdCreator != FOURCC("QVVG"); }

TEST_F(StdFileTest, TheFileFilterHidesFiles) {
  SFReply r;
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/other.rif"));
  SFGetFile(Point{80, 100}, P("Open"), hide_foreign, 1, kRiff, nullptr, &r);
  EXPECT_FALSE(r.good);
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/pic.rif"));
  SFGetFile(Point{80, 100}, P("Open"), hide_foreign, 1, kRiff, nullptr, &r);
  EXPECT_TRUE(r.good);
}

TEST_F(StdFileTest, SaveAcceptsANewNameInAnExistingFolder) {
  SFReply r;
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/new.rif"));
  SFPutFile(Point{80, 100}, P("Save as"), P("Untitled.RIF"), nullptr, &r);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "new.rif");
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/new.rif");
  EXPECT_TRUE(vx_log_contains("answer", "save file: Save as (Untitled.RIF)"));
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/nofolder/new.rif"));
  SFPutFile(Point{80, 100}, P("Save as"), P(""), nullptr, &r);
  EXPECT_FALSE(r.good);
  // The Save button takes the name offered, in the folder shown.
  ASSERT_TRUE(vx_drive_answer("button Save"));
  SFPutFile(Point{80, 100}, P("Save as"), P("offered.rif"), nullptr, &r);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/offered.rif");
  HostAnswer rel;
  rel.kind = HostAnswerKind::File;
  rel.text = "relative.rif";
  host_queue_answer(rel);
  SFPutFile(Point{80, 100}, P("Save as"), P(""), nullptr, &r);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/relative.rif");
}

TEST_F(StdFileTest, TheKitsSaveTypeAppliesToTheNextSaveOnly) {
  SFReply r;
  ASI_SF_STRING(FOURCC("TEXT"));
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/colors"));
  SFPutFile(Point{80, 100}, P("Save colours"), P("Untitled"), nullptr, &r);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(r.fType, FOURCC("TEXT"));
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/colors2"));
  SFPutFile(Point{80, 100}, P("Save colours"), P("Untitled"), nullptr, &r);
  ASSERT_TRUE(r.good);
  EXPECT_EQ(r.fType, 0u);
}

std::vector<std::pair<UINT, WPARAM>> g_hook;
bool g_refuse = false;
UINT record_hook(HWND, UINT msg, WPARAM w, LPARAM l) {
  g_hook.push_back({msg, w});
  if (msg == kSfInitDialog) {
    EXPECT_NE(l, 0);
  }
  return msg == kSfFileOkMessage && g_refuse ? 1 : 0;
}

TEST_F(StdFileTest, TheWindowsHookSeesTheCommonDialogMessages) {
  SFReply r;
  g_hook.clear();
  ASSERT_TRUE(vx_drive_answer("button 1027"));
  SFPGetFile(Point{80, 100}, P("Open"), nullptr, 0, nullptr, nullptr, &r, 1603, record_hook);
  EXPECT_FALSE(r.good);
  ASSERT_EQ(g_hook.size(), 2u);
  EXPECT_EQ(g_hook[0].first, kSfInitDialog);
  EXPECT_EQ(g_hook[1].first, UINT(WM_COMMAND));
  EXPECT_EQ(g_hook[1].second, WPARAM(1027));
  g_hook.clear();
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/pic.rif"));
  SFPGetFile(Point{80, 100}, P("Open"), nullptr, 0, nullptr, nullptr, &r, 1600, record_hook);
  EXPECT_TRUE(r.good);
  ASSERT_EQ(g_hook.size(), 3u);
  EXPECT_EQ(g_hook[1].second, WPARAM(IDOK));
  EXPECT_EQ(g_hook[2].first, kSfFileOkMessage);
  // A hook refusing the file keeps it from the reply.
  g_refuse = true;
  ASSERT_TRUE(vx_drive_answer("file " + dir_ + "/pic.rif"));
  SFPPutFile(Point{80, 100}, P("Save"), P("x"), nullptr, &r, 1602, record_hook);
  g_refuse = false;
  EXPECT_FALSE(r.good);
}

TEST_F(StdFileTest, DriveScriptOpensThroughTheDialog) {
  // Dialog content at (80, 100): the folder list from (111, 111), the file list from (111, 301), 16-pixel rows.
  // Folders: "..", "sub". Files of type RIFF: other.rif, pic.rif.
  SFReply r;
  std::string err;
  const char* script =
      "answer manual\n"
      "click 330 135\n"     // second file: pic.rif
      "click 450 355\n"     // Open
      ;
  ASSERT_TRUE(run_script_around(script, [&] { SFGetFile(Point{80, 100}, P("Open"), nullptr, 1, kRiff, nullptr, &r); }, &err)) << err;
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "pic.rif");
  // Into the sub folder by a double click, then the file there by a double click.
  r = SFReply{};
  const char* deeper =
      "answer manual\n"
      "double-click 150 135\n"   // "sub"
      "double-click 330 119\n"   // deep.rif
      ;
  ASSERT_TRUE(run_script_around(deeper, [&] { SFGetFile(Point{80, 100}, P("Open"), nullptr, 1, kRiff, nullptr, &r); }, &err)) << err;
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/sub/deep.rif");
}

TEST_F(StdFileTest, DriveScriptSavesATypedName) {
  SFReply r;
  std::string err;
  // The name field holds the default name, all selected: typing replaces it.
  const char* script =
      "answer manual\n"
      "type mine.rif\n"
      "key return\n";
  ASSERT_TRUE(run_script_around(script, [&] { SFPutFile(Point{80, 100}, P("Save as"), P("Untitled"), nullptr, &r); }, &err)) << err;
  ASSERT_TRUE(r.good);
  EXPECT_EQ(vx_sf_reply_path(r), dir_ + "/mine.rif");
}

}  // namespace

namespace {

TEST_F(StdFileTest, TheTypePopUpNarrowsTheListAndTellsTheHook) {
  // Types RIFF and TEXT: the pop-up (from (318, 405) on the screen) offers
  // "All listed types", then each; files sorted: notes.txt, other.rif, pic.rif.
  const OSType both[] = {FOURCC("RIFF"), FOURCC("TEXT")};
  SFReply r;
  std::string err;
  g_hook.clear();
  const char* script =
      "answer manual\n"
      "drag 440 327 440 367 4\n"  // the third entry: TEXT
      "click 330 119\n"           // the only file left: notes.txt
      "click 450 355\n";          // Open
  ASSERT_TRUE(run_script_around(script, [&] { SFPGetFile(Point{80, 100}, P("Open"), nullptr, 2, both, nullptr, &r, 1600, record_hook); }, &err)) << err;
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "notes.txt");
  bool told = false;
  for (auto& m : g_hook) told = told || (m.first == UINT(WM_COMMAND) && m.second == WPARAM(MAKELONG(kSfTypeCombo, kSfCbnSelChange)));
  EXPECT_TRUE(told);
  EXPECT_EQ(g_hook.front().first, kSfInitDialog);
  EXPECT_EQ(g_hook.back().first, kSfFileOkMessage);
}

}  // namespace

namespace {

UINT choose_riff_first(HWND, UINT msg, WPARAM, LPARAM l) {
  if (msg == kSfInitDialog) reinterpret_cast<VxFileDialogParams*>(l)->typeIndex = 1;
  return 0;
}

TEST_F(StdFileTest, TheHookChoosesTheTypeShownFirst) {
  const OSType both[] = {FOURCC("RIFF"), FOURCC("TEXT")};
  SFReply r;
  std::string err;
  const char* script =
      "answer manual\n"
      "click 330 119\n"   // the first file listed: other.rif (notes.txt is not a RIFF file)
      "click 450 355\n";  // Open
  ASSERT_TRUE(run_script_around(script, [&] { SFPGetFile(Point{80, 100}, P("Open"), nullptr, 2, both, nullptr, &r, 1600, choose_riff_first); }, &err)) << err;
  ASSERT_TRUE(r.good);
  EXPECT_EQ(name_of(r), "other.rif");
}

}  // namespace
