// Frisket library items placed into a picture: an outline set where it was
// saved, and the older bare point array as one outline.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "selection/frisket_library.h"
#include "selection/model/outline_set.h"
#include "tests/selection/mask/picture_fixture.h"
#include "tests/selection/outlines/outline_fixtures.h"
#include "tests/support/scratch.h"

namespace {

// Gives each test a resource file in the scratch directory and makes it the library through the
// global frisket_library_file. Tests store items with add_item, place them by name with load, and
// then inspect pic_ and its mask.
class LibraryItems : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    const std::string path = vx_scratch_dir() + "/TEST.FRS";
    ASSERT_EQ(vx_create_res_path(path), noErr);
    file_ = vx_open_res_path(path, fsRdWrPerm);
    ASSERT_GT(file_, 0);
    saved_file_ = frisket_library_file;
    frisket_library_file = file_;
  }
  void TearDown() override {
    // The global is restored before the file closes, so it never holds the number of a closed
    // file.
    frisket_library_file = saved_file_;
    CloseResFile(file_);
    PictureTest::TearDown();
  }
  void add_item(Handle data, const char* name) {
    Str255 n;
    // A Str255 keeps its length in byte 0 and has no terminator, so a name may have at most 255
    // characters.
    n[0] = UInt8(std::strlen(name));
    std::memcpy(n + 1, name, n[0]);
    const SInt16 saved = CurResFile();
    // AddResource writes to the current resource file, so the library is made current for the call
    // and the earlier file is restored afterwards. From then on the handle belongs to the Resource
    // Manager, which is why callers do not dispose of it.
    UseResFile(file_);
    AddResource(data, kFrisketItemType, Unique1ID(kFrisketItemType), n);
    ASSERT_EQ(ResError(), noErr);
    WriteResource(data);
    UseResFile(saved);
  }
  void load(const char* name) {
    Str255 n;
    n[0] = UInt8(std::strlen(name));
    std::memcpy(n + 1, name, n[0]);
    load_frisket_from_library(n);
  }
  SInt16 file_ = -1, saved_file_ = -1;
};

TEST_F(LibraryItems, BarePointArrayLoadsAsOneSelectedOutline) {
  make_picture(60, 60);
  // A square as the older form stored it: 16.16 points, the last the first.
  const double pts[][2] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}};
  Handle h = NewHandle(sizeof pts / sizeof pts[0] * 8);
  for (size_t i = 0; i < 5; ++i) {
    reinterpret_cast<OutlinePoint*>(*h)[i] = {fx(pts[i][0]), fx(pts[i][1])};
  }
  add_item(h, "Old square");
  load("Old square");
  ASSERT_EQ(list_count(&pic_->outlines), 1);
  OutlineRecord* o = outline_of(pic_->outlines.next);
  // Five points are stored in 40 bytes, but the last repeats the first and is dropped, leaving 4.
  EXPECT_EQ(o->point_count, 4);
  EXPECT_TRUE(o->flags & kOutlineSelected);
  EXPECT_EQ(o->right, fx(40));
  EXPECT_TRUE(pic_->mask_from_outlines);
  EXPECT_EQ(mask_at(25, 25), 0u);
  EXPECT_EQ(mask_at(5, 25), 255u);
  EXPECT_EQ(pic_->mask_bounds.left <= 10 && pic_->mask_bounds.right >= 40, true);
}

TEST_F(LibraryItems, ShortOrBrokenArraysAndMissingNamesAddNothing) {
  make_picture(60, 60);
  Handle shortOne = NewHandle(24);  // three points: under 32 bytes
  std::memset(*shortOne, 0, 24);
  add_item(shortOne, "Short");
  // 36 bytes pass the 32-byte minimum, but four points of 8 bytes leave 4 over, so this case tests
  // the whole-point rule separately.
  Handle ragged = NewHandle(36);  // not whole points
  std::memset(*ragged, 0, 36);
  add_item(ragged, "Ragged");
  load("Short");
  load("Ragged");
  load("Missing");
  EXPECT_EQ(list_count(&pic_->outlines), 0);
}

TEST_F(LibraryItems, OutlineSetLoadsEverySelectedTreeAndListsByName) {
  make_picture(60, 60);
  ListHead list;
  list_init(&list);
  OutlineRecord* rim = make_rect(5, 5, 55, 55);
  add_hole(rim, make_rect(20, 20, 40, 40));
  update_outline_bounds(rim);
  append_outline(&list, rim);
  // The set is built in a handle of its own, so the outlines can be freed before it is loaded. The
  // emptied list then serves to build the set without outlines.
  add_item(build_outline_set(&list, true), "Ring");
  free_outline_list(&list);
  add_item(build_outline_set(&list, true), "Ab");  // an empty set
  load("Ring");
  // The hole hangs under its rim, so the top level counts one outline.
  ASSERT_EQ(list_count(&pic_->outlines), 1);
  EXPECT_EQ(list_count(&outline_of(pic_->outlines.next)->holes), 1);
  EXPECT_EQ(mask_at(10, 10), 0u);
  EXPECT_EQ(mask_at(30, 30), 255u);  // the hole
  // "Ring" was added first, so this order shows that the names are sorted and not listed as
  // stored.
  EXPECT_EQ(frisket_library_names(), (std::vector<std::string>{"Ab", "Ring"}));
}

}  // namespace
