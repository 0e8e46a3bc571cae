// The current portfolio and placing its items: a file that is not a sound
// store is refused with message 250 and the current portfolio stays open;
// with no store nothing happens; an item is placed at a picture point with
// its size, and a group with its members where they were stored; placing
// records nothing of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "picture/floater_library_globals.h"
#include "picture/portfolio_drop.h"
#include "picture/portfolio_floaters.h"
#include "picture/portfolio_palette.h"
#include "picture/portfolio_store.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/base/log.h"
#include "session/recording/session_opcodes.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/recording_session.h"

namespace {

void pname(const char* text, Str255 out) {
  out[0] = UInt8(std::strlen(text));
  std::memcpy(out + 1, text, out[0]);
}

class PortfolioPalette : public ProgramPoolTest<> {
 protected:
  void SetUp() override {
    make_pool(60);
    doc = open_picture(200, 200);
    ASSERT_NE(doc, nullptr);
    Str255 host;
    pname(swap_dir.c_str(), host);
    ParamBlockRec pb{};
    pb.volumeParam.ioNamePtr = host;
    PBSetVol(&pb, false);
    WDPBRec wd{};
    PBHGetVol(&wd, false);
    vol = wd.ioVRefNum;
    pname("GOOD.POR", good);
    ASSERT_TRUE(portfolio_create(good, vol));
  }
  void TearDown() override {
    portfolio_close(floater_library_store);
    floater_library_name[0] = 0;
    ProgramPoolTest<>::TearDown();
  }
  PictureRecord* floater(SInt16 h, SInt16 w, Rect at, const char* n) {
    PictureRecord* f = new_floater_record(h, w);
    paint(&f->pixel_grid, w, h, 3);
    f->selection_rect = at;
    f->floater_opacity = 0xFFFF;
    pname(n, f->picture_name);
    return f;
  }
  Str255 good;
  SInt16 vol = 0;
  PictureRecord* doc = nullptr;
};

TEST_F(PortfolioPalette, AFileThatIsNotAStoreIsRefusedAndTheCurrentOneStays) {
  ASSERT_TRUE(open_portfolio(good, vol));
  PortfolioStore* current = floater_library_store;
  ASSERT_NE(current, nullptr);
  // A floater library held as resources: never read or written as a store.
  std::ofstream(swap_dir + "/LIBRARY.PRT", std::ios::binary) << std::string(300, '\0');
  Str255 other;
  pname("LIBRARY.PRT", other);
  vx_drive_answer("1");
  vx_log_clear();
  EXPECT_FALSE(open_portfolio(other, vol));
  EXPECT_EQ(floater_library_store, current);
  EXPECT_TRUE(current->open);
  EXPECT_EQ(floater_library_name[0], good[0]);
  EXPECT_TRUE(vx_log_contains("dialogs", "The library could not be opened."));
}

TEST_F(PortfolioPalette, WithoutAStoreNothingHappens) {
  Str255 n;
  pname("anything", n);
  EXPECT_FALSE(library_has_floater(n));
  portfolio_item_address = AttrAddress{};
  pname("anything", portfolio_item_name);
  place_portfolio_item(Point{10, 10});
  EXPECT_TRUE(list_is_empty(&doc->floaters));
}

TEST_F(PortfolioPalette, AnItemIsPlacedAtThePointAndAGroupKeepsItsMembersPlaces) {
  ASSERT_TRUE(open_portfolio(good, vol));
  PictureRecord* f = floater(11, 7, Rect{50, 60, 61, 67}, "odd");
  Str255 n;
  pname("odd", n);
  ASSERT_FALSE(portfolio_store_floater(floater_library_store, f, n, true, 0, 0).null());
  EXPECT_TRUE(library_has_floater(n));
  std::memcpy(portfolio_item_name, n, size_t(n[0]) + 1);
  portfolio_item_address = AttrAddress{};  // looked up by name, as playback does
  place_portfolio_item(Point{30, 20});  // v 30, h 20
  PictureRecord* placed = doc->current_floater;
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->selection_rect.top, 30);
  EXPECT_EQ(placed->selection_rect.left, 20);
  EXPECT_EQ(placed->selection_rect.bottom, 41);
  EXPECT_EQ(placed->selection_rect.right, 27);
  EXPECT_TRUE(placed->marked && doc->marked && doc->floater_selected);
  EXPECT_EQ(snapshot(placed), snapshot(f));
  dispose_floater_record(f);

  // A group: members stored relative to its corner come back around the point.
  PictureRecord* g = new_floater_record(0, 0);
  g->is_group = true;
  pname("pair", g->picture_name);
  PictureRecord* a = floater(5, 5, Rect{100, 100, 105, 105}, "a");
  PictureRecord* b = floater(5, 5, Rect{110, 120, 115, 125}, "b");
  list_insert_after(g->floaters.prev, &a->link);
  list_insert_after(g->floaters.prev, &b->link);
  g->selection_rect = Rect{100, 100, 115, 125};
  Str255 gn;
  pname("pair", gn);
  ASSERT_FALSE(portfolio_store_floater(floater_library_store, g, gn, true, 0, 0).null());
  std::memcpy(portfolio_item_name, gn, size_t(gn[0]) + 1);
  portfolio_item_address = AttrAddress{};
  place_portfolio_item(Point{40, 10});
  PictureRecord* pg = doc->current_floater;
  ASSERT_TRUE(pg && pg->is_group);
  EXPECT_EQ(pg->selection_rect.top, 40);
  EXPECT_EQ(pg->selection_rect.left, 10);
  PictureRecord* pb = picture_of_link(pg->floaters.prev);
  EXPECT_EQ(pb->selection_rect.top, 50);
  EXPECT_EQ(pb->selection_rect.left, 30);
  dispose_floater_record(g);
}

TEST_F(PortfolioPalette, PlacingRecordsNothingOfItsOwn) {
  ASSERT_TRUE(open_portfolio(good, vol));
  PictureRecord* f = floater(8, 8, Rect{0, 0, 8, 8}, "quiet");
  Str255 n;
  pname("quiet", n);
  ASSERT_FALSE(portfolio_store_floater(floater_library_store, f, n, true, 0, 0).null());
  // A selection to end and a tool to change: neither may record itself.
  doc->marked = true;
  doc->selection_rect = Rect{0, 0, 20, 20};
  RecordingSession rec;
  ASSERT_TRUE(rec.start());
  const SInt32 from = rec.mark();
  std::memcpy(portfolio_item_name, n, size_t(n[0]) + 1);
  portfolio_item_address = AttrAddress{};
  place_portfolio_item(Point{5, 5});
  EXPECT_TRUE(RecordingSession::records_since(from).empty());
  EXPECT_TRUE(session_recording) << "recording goes on afterwards";
  rec.stop();
  dispose_floater_record(f);
}

}  // namespace
