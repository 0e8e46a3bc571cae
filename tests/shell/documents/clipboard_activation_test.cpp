// The clipboard goes to the system clipboard only when the program is
// suspended (or quits), once, and comes back on resume when another program
// changed it.
#include <gtest/gtest.h>

#include <vector>

#include "picture/clipboard.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/base/bigendian.h"
#include "platform/kit/scrap.h"
#include "shell/activation.h"
#include "tests/support/document_fixture.h"

namespace {

class ClipboardActivation : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    vx_scrap_reset();
    scrap_count_seen = InfoScrap()->scrapCount;
  }
  void TearDown() override {
    dispose_floater_record(clipboard_floater);
    clipboard_floater = nullptr;
    clipboard_export_pending = false;
    DocumentTest::TearDown();
  }
  static SInt32 scrap_size() {
    SInt32 offset = 0;
    return GetScrap(nullptr, FOURCC("PICT"), &offset);
  }
};

TEST_F(ClipboardActivation, SuspendExportsOnceAndResumeReadsAnotherProgramsPicture) {
  clipboard_floater = new_floater_record(3, 4);
  ASSERT_NE(clipboard_floater, nullptr);
  const UInt32 red = 0x00FF0000;
  for (SInt32 y = 0; y < 3; ++y)
    for (SInt32 x = 0; x < 4; ++x) tile_grid_write_row(&clipboard_floater->pixel_grid, y, x, 1, &red);
  remember_scrap_count();
  EXPECT_LE(scrap_size(), 0) << "nothing goes out before the program is left";
  suspend_application();
  EXPECT_EQ(scrap_size(), 10 + 40 + 3 * 4 * 4);
  EXPECT_FALSE(clipboard_export_pending);
  ZeroScrap();
  scrap_count_seen = InfoScrap()->scrapCount;
  suspend_application();
  EXPECT_LE(scrap_size(), 0) << "exported once";

  // Another program's picture: a 2 x 2 32-bit bitmap of blue.
  std::vector<UInt8> pic(10 + 40 + 16, 0);
  put_be16(pic.data() + 6, 2);
  put_be16(pic.data() + 8, 2);
  put_le32(pic.data() + 10, 40);
  put_le32(pic.data() + 14, 2);
  put_le32(pic.data() + 18, 2);
  put_le16(pic.data() + 22, 1);
  put_le16(pic.data() + 24, 32);
  for (int i = 0; i < 4; ++i) pic[50 + i * 4] = 0xFF;
  ZeroScrap();  // as the other program does before it puts its picture
  PutScrap(SInt32(pic.size()), FOURCC("PICT"), pic.data());
  PictureRecord* before = clipboard_floater;
  resume_application(false);
  EXPECT_EQ(clipboard_floater, before) << "a resume that brings no news reads nothing";
  resume_application(true);
  ASSERT_NE(clipboard_floater, nullptr);
  EXPECT_EQ(clipboard_floater->width, 2);
  UInt32 v = 0;
  tile_grid_read_row(&clipboard_floater->pixel_grid, 1, 1, 1, &v);
  EXPECT_EQ(v, 0x000000FFu);
}

}  // namespace
