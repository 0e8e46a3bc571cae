// Quitting with documents open, and the repaint of a document behind a
// modal dialog.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "platform/win/window.h"
#include "platform/host/drive_api.h"
#include "platform/kit/forward.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "shell/framework/dialog_events.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/frame_window.h"
#include "shell/quit.h"
#include "shell/win_entry.h"
#include "shell/framework/window_objects.h"
#include "tests/support/document_fixture.h"
#include "tests/support/plain_window.h"

namespace {

// Runs the quit and close paths over blank documents and checks which global state survives a
// cancel and which is gone after a completed quit. Each answer to the save question is queued
// before the call that asks it, and the log shows that the alert came up. The fixture recreates
// the regions and clears quit_done around every test, because a completed quit changes both. The
// last test swaps a document's update handler for a counting one to follow paint requests while a
// modal dialog is marked as running.
class QuitWithDocuments : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources(); }
  static void TearDownTestSuite() { close_program_resources(); }
  void SetUp() override {
    make_regions();
    DocumentTest::SetUp();
    // A quit_done left set would make quit_application answer at once, without asking or closing
    // anything.
    quit_done = false;
    vx_log_clear();
  }
  void TearDown() override {
    close_all_documents();
    quit_done = false;
    DocumentTest::TearDown();
  }
  // Creates only the regions that are null, so it can run after a cancelled quit, which keeps
  // them, as well as after a completed one, which leaves them null.
  static void make_regions() {
    if (!wait_mouse_region) wait_mouse_region = NewRgn();
    if (!mouse_region_work) mouse_region_work = NewRgn();
    if (!document_drag_region) document_drag_region = NewRgn();
  }
  static PictureRecord* open_doc() { return open_blank(200, 300); }
};

TEST_F(QuitWithDocuments, CancelOnTheSaveQuestionKeepsEverythingAndDontSaveEnds) {
  PictureRecord* p = open_doc();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(open_swap_file());
  p->changed = true;
  WindowPtr window = current_picture_window;

  ASSERT_TRUE(vx_drive_answer("2"));  // Cancel
  EXPECT_FALSE(quit_application());
  EXPECT_TRUE(vx_log_contains("alert", "10"));
  EXPECT_FALSE(quit_done);
  EXPECT_EQ(current_picture_window, window) << "the document stays open";
  EXPECT_NE(wait_mouse_region, nullptr) << "nothing was shut down";
  EXPECT_NE(document_drag_region, nullptr);
  EXPECT_TRUE(swap_file_open);

  // The cancelled attempt left the document open and still changed, so the second attempt asks
  // again and needs an answer of its own.
  ASSERT_TRUE(vx_drive_answer("3"));  // Don't Save
  EXPECT_TRUE(quit_application()) << [] { std::string t; for (auto& l : vx_log_lines()) t += l + "\n"; return t; }();
  EXPECT_TRUE(quit_done);
  EXPECT_EQ(current_picture_window, nullptr);
  EXPECT_EQ(wait_mouse_region, nullptr);
  EXPECT_EQ(document_drag_region, nullptr);
  EXPECT_FALSE(swap_file_open) << "the swap file is closed and deleted";
  EXPECT_TRUE(quit_application()) << "a second call answers at once";
  // Puts back what the completed quit took away, so that TearDown and later tests in this process
  // find the flag clear and the regions present.
  quit_done = false;
  make_regions();
}

TEST_F(QuitWithDocuments, ClosingTheFrameAsksToSaveAndCancelKeepsTheProgramRunning) {
  PictureRecord* p = open_doc();
  ASSERT_NE(p, nullptr);
  p->changed = true;
  HWND frame = plain_window("QuitTestFrame", 200, 200);
  ASSERT_NE(frame, nullptr);
  HWND savedFrame = frame_window;
  frame_window = frame;
  ASSERT_TRUE(vx_drive_answer("2"));  // Cancel
  // Returning 0 without the default handling is what keeps the window: DefWindowProc would destroy
  // it on WM_CLOSE.
  EXPECT_EQ(MAINWNDPROC(frame, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(vx_log_contains("alert", "10")) << "the close request runs the Quit command, which asks";
  EXPECT_FALSE(quit_done);
  EXPECT_NE(current_picture_window, nullptr);
  EXPECT_TRUE(IsWindow(frame)) << "the program keeps running";
  frame_window = savedFrame;
  DestroyWindow(frame);
}

// The update slot is a plain function pointer and cannot carry captured state, so the count, the
// window and the real handler live at file level.
int g_updates = 0;
HWND g_paint_target = nullptr;
void (*g_real_update)(WindowObject*, EventRecord*) = nullptr;

// Counts the repaints; a second paint request arriving during one only queues its update.
void counting_update(WindowObject* self, EventRecord* event) {
  ++g_updates;
  // Only the first update sends the nested request. If that request did repaint, the count would
  // reach 2 and fail the test instead of recursing without end.
  if (g_updates == 1) document_window_proc(g_paint_target, WM_PAINT, 0, 0, 1);
  if (g_real_update) g_real_update(self, event);
}

TEST_F(QuitWithDocuments, APaintRequestBehindAModalDialogRepaintsTheDocumentOnce) {
  ASSERT_NE(open_doc(), nullptr);
  WindowObject* object = window_object_of(current_picture_window);
  ASSERT_NE(object, nullptr);
  // The document's Windows side, as the kit pairs it with the Toolbox window.
  HWND hwnd = plain_window("QuitTestDocument", 100, 100);
  ASSERT_NE(hwnd, nullptr);
  vx_kit_bind_window(current_picture_window, hwnd);
  ASSERT_EQ(ASI_GETHWND(current_picture_window), hwnd);
  g_paint_target = hwnd;
  g_real_update = object->update;
  object->update = counting_update;

  g_updates = 0;
  modal_dialog_running = 0;
  document_window_proc(hwnd, WM_PAINT, 0, 0, 1);
  EXPECT_EQ(g_updates, 0) << "without a modal dialog the event loop does the update";

  // The same message now has to run the update itself. The count stays at 1 although
  // counting_update sends a second WM_PAINT from inside the first.
  modal_dialog_running = 1;
  document_window_proc(hwnd, WM_PAINT, 0, 0, 1);
  modal_dialog_running = 0;
  EXPECT_EQ(g_updates, 1);
  // Back at 0 once the outer update returns, so the mark that held back the nested request does
  // not block later repaints.
  EXPECT_EQ(window_update_running, 0);
  // The real handler returns and the pairing is undone before the window is destroyed, as the
  // document itself stays open until TearDown closes it.
  object->update = g_real_update;
  vx_kit_unbind_window(current_picture_window);
  DestroyWindow(hwnd);
}

}  // namespace
