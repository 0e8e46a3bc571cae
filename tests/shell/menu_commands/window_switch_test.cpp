// Making another open document current, from the Window menu or directly.
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory/memory.h"
#include "platform/wm/windows.h"
#include "session/recording/session_opcodes.h"
#include "session/recording/session_recorder.h"
#include "shell/window_menu.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

// Switches between open documents and checks that the current picture, its window, the front
// window and the title highlighting agree. Documents appear in the Window menu in the order they
// were opened, so an offset from document_menu_first_item picks one of them. The derived fixture
// below adds an in-memory session recorder to read back what a switch records.
class WindowSwitch : public CommandTest {
 protected:
  static bool hilited(PictureRecord* p) { return vx_peek(p->window)->hilited; }
};

TEST_F(WindowSwitch, TheWindowMenuMakesTheChosenDocumentCurrentAndFront) {
  PictureRecord* a = open_doc(50, 60, 1);
  PictureRecord* b = open_doc(50, 60, 2);
  PictureRecord* c = open_doc(50, 60, 3);
  ASSERT_TRUE(a && b && c);
  ASSERT_EQ(current_picture, c);
  dispatch_menu_command(choice(kWindowMenuId, SInt16(document_menu_first_item + 1)), 0);
  EXPECT_EQ(current_picture, b);
  EXPECT_EQ(current_picture_window, b->window);
  EXPECT_EQ(FrontWindow(), b->window);
  EXPECT_TRUE(hilited(b));
  EXPECT_FALSE(hilited(c));
  EXPECT_FALSE(hilited(a));
  make_document_current(a);
  EXPECT_EQ(current_picture, a);
  EXPECT_EQ(FrontWindow(), a->window);
  EXPECT_TRUE(hilited(a));
  EXPECT_FALSE(hilited(b));
  EXPECT_EQ(vx_menu_hilited(), 0);
}

TEST_F(WindowSwitch, ChoosingTheCurrentDocumentOrAnItemPastTheDocumentsDoesNothing) {
  PictureRecord* a = open_doc(50, 60, 1);
  PictureRecord* b = open_doc(50, 60, 2);
  ASSERT_TRUE(a && b);
  // Another window in front: a switch would bring the current one forward.
  BringToFront(a->window);
  // Offset 1 is b, which is still the current document although a's window is in front. The
  // command stops at that match, so the window order stays as it was.
  dispatch_menu_command(choice(kWindowMenuId, SInt16(document_menu_first_item + 1)), 0);
  EXPECT_EQ(current_picture, b);
  EXPECT_EQ(FrontWindow(), a->window);
  // Two documents use offsets 0 and 1, so offset 5 names none.
  dispatch_menu_command(choice(kWindowMenuId, SInt16(document_menu_first_item + 5)), 0);
  EXPECT_EQ(current_picture, b);
  EXPECT_EQ(FrontWindow(), a->window);
}


// Every way of bringing a background document forward is the one switch: the
// Window menu's check moves, the session gets its change-file record, and
// the document becomes current and front.
class EverySwitch : public WindowSwitch {
 protected:
  void SetUp() override {
    WindowSwitch::SetUp();
    chunk_ = NewHandle(65536);
    ASSERT_NE(chunk_, nullptr);
    // The recorder is set up by hand to write into the memory block. Its bytes_free must equal the
    // block's size, or records could run past the end.
    session_recorder = SessionRecorder{};
    session_recorder.chunk = chunk_;
    session_recorder.bytes_free = 65536;
  }
  void TearDown() override {
    // Recording ends and the recorder lets go of the block before the block is disposed, so
    // nothing can write to freed memory.
    session_recording = false;
    session_recorder = SessionRecorder{};
    DisposeHandle(chunk_);
    WindowSwitch::TearDown();
  }
  // Opcodes of the records written since `from`, and the strings they carry.
  std::vector<int> records_since(SInt32 from, std::string* text) const {
    std::vector<int> ops;
    const UInt8* bytes = reinterpret_cast<const UInt8*>(*chunk_);
    for (SInt32 at = from; at + 4 <= session_recorder.write_offset;) {
      ops.push_back(bytes[at]);
      // The length is big-endian and includes the four header bytes: 0x00 0x0C gives 12, which is
      // 8 bytes of payload, and the next record starts 12 bytes on.
      const SInt32 length = (bytes[at + 2] << 8) | bytes[at + 3];
      // A length below 4 cannot cover its own header, and 0 would keep the loop on the same record
      // for ever.
      if (length < 4) break;
      text->append(reinterpret_cast<const char*>(bytes + at + 4), size_t(length - 4));
      at += length;
    }
    return ops;
  }
  Handle chunk_ = nullptr;
};

TEST_F(EverySwitch, ClickDragAndWindowMenuSwitchAlike) {
  enum Way { kWindowMenu, kContentClick, kTitleDrag };
  for (Way way : {kWindowMenu, kContentClick, kTitleDrag}) {
    SCOPED_TRACE(way);
    PictureRecord* a = open_doc(60, 80, 1);
    PictureRecord* b = open_doc(60, 80, 2);
    ASSERT_TRUE(a && b);
    // A Pascal string: the length byte 6, then the letters. sizeof also counts the closing zero,
    // so 8 bytes are copied.
    static const unsigned char kName[] = "\x06" "Leaves";
    std::memcpy(a->file_name, kName, sizeof kName);
    // Side by side, so both can be reached with the mouse.
    MoveWindow(b->window, 400, 200, false);
    ASSERT_EQ(current_picture, b);
    rebuild_window_menu();
    ASSERT_TRUE(read_item(kWindowMenuId, SInt16(document_menu_first_item + 1)).checked);
    // Recording is on only around the switch, so opening the documents adds nothing after `from`.
    session_recording = true;
    const SInt32 from = session_recorder.write_offset;
    if (way == kWindowMenu) {
      dispatch_menu_command(choice(kWindowMenuId, document_menu_first_item), 0);
    } else if (way == kContentClick) {
      const Point g = global(a->window, 30, 30);
      vx_drive_click(g.h, g.v);
      // The click is only input until the event loop handles it, whereas the menu choice above is
      // dispatched directly.
      passes(8);
    } else {
      const Point g = global(a->window, 30, 0);
      // Starts 8 pixels above the content's top edge, in the title bar, and moves 20 right and 10
      // down.
      vx_drive_drag(g.h, SInt16(g.v - 8), g.h + 20, SInt16(g.v + 2), 4);
      passes(8);
    }
    session_recording = false;
    EXPECT_EQ(current_picture, a);
    EXPECT_EQ(current_picture_window, a->window);
    EXPECT_EQ(FrontWindow(), a->window);
    EXPECT_TRUE(hilited(a));
    EXPECT_FALSE(hilited(b));
    EXPECT_TRUE(read_item(kWindowMenuId, document_menu_first_item).checked);
    EXPECT_FALSE(read_item(kWindowMenuId, SInt16(document_menu_first_item + 1)).checked);
    std::string text;
    EXPECT_EQ(records_since(from, &text), std::vector<int>{op_change_file});
    EXPECT_NE(text.find("Leaves"), std::string::npos) << text;
    // A second switch to the same document records nothing more.
    const SInt32 again = session_recorder.write_offset;
    // Recording is on again, so an unchanged offset shows that the repeated switch wrote nothing.
    session_recording = true;
    make_document_current(a);
    session_recording = false;
    EXPECT_EQ(session_recorder.write_offset, again);
    // Unchanged documents close without a question about saving. Both must go, so that in the next
    // round the first two menu items are again a and b.
    a->changed = b->changed = false;
    ASSERT_TRUE(close_document_window(nullptr));
    ASSERT_TRUE(close_document_window(nullptr));
  }
}

}  // namespace
