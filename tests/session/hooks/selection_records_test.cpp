// The frisket record (its outline set, short and long forms) and the
// floater path of the selected floaters.
#include <memory>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/bigendian.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "selection/model/outline_set.h"
#include "picture/picture_recording.h"
#include "selection/selection_recording.h"
#include "tests/session/hooks/expected_bytes.h"
#include "tests/session/session_fixture.h"

namespace {

class SelectionRecordTest : public SessionFileTest {
 protected:
  void SetUp() override {
    SessionFileTest::SetUp();
    pic_ = new_record();
    current_picture = pic_;
  }
  void TearDown() override {
    free_outline_list(&pic_->outlines);
    current_picture = nullptr;
    SessionFileTest::TearDown();
  }
  PictureRecord* new_record(bool group = false, bool marked = false) {
    records_.push_back(std::make_unique<PictureRecord>());
    PictureRecord* r = records_.back().get();
    list_init(&r->outlines);
    list_init(&r->floaters);
    list_init(&r->annotations);
    r->is_group = group;
    r->marked = marked;
    return r;
  }
  PictureRecord* add_floater(PictureRecord* parent, bool group = false, bool marked = false) {
    PictureRecord* f = new_record(group, marked);
    list_insert_after(parent->floaters.prev, &f->link);
    return f;
  }
  void add_outline(int points, bool selected) {
    std::vector<OutlinePoint> p;
    for (int i = 0; i < points; ++i) p.push_back({Fixed(0x10000 * (i % 97)), Fixed(0x10000 * (i / 97) + (i & 1) * 0x8000)});
    OutlineRecord* o = new_outline(points + 1);
    ASSERT_TRUE(set_outline_points(o, p.data(), points));
    if (selected) o->flags |= kOutlineSelected;
    append_outline(&pic_->outlines, o);
  }
  std::vector<UInt8> stored_set() {
    Handle set = build_outline_set(&pic_->outlines, true);
    swap_outline_set(set);
    std::vector<UInt8> v(reinterpret_cast<UInt8*>(*set), reinterpret_cast<UInt8*>(*set) + GetHandleSize(set));
    DisposeHandle(set);
    return v;
  }
  std::vector<UInt8> record(void (*hook)()) {
    begin_stream();
    SInt16 first = SInt16(session_recorder.next_id);
    hook();
    end_stream();
    return stream_bytes(first);
  }
  PictureRecord* pic_ = nullptr;
  std::vector<std::unique_ptr<PictureRecord>> records_;
};

TEST_F(SelectionRecordTest, FrisketRecordHoldsTheChangedRectFeatherAndSelectedOutlines) {
  add_outline(5, true);
  add_outline(7, false);
  mask_changed_rect = {3, 4, 50, 60};
  pic_->is_feathered = true;
  pic_->feather_radius_fixed = 0x28000;
  std::vector<UInt8> set = stored_set();
  ASSERT_LT(set.size() + 16, 32768u);
  std::vector<UInt8> got = record(record_frisket_selection);
  std::vector<UInt8> want =
      Bytes().byte(26).byte(0).w(UInt16(16 + set.size())).hex("00 03 00 04 00 32 00 3C 00 02 80 00").raw(set).get();
  EXPECT_EQ(hex_of(got), hex_of(want));
  EXPECT_EQ(std::memcmp(set.data(), "QVKT", 4), 0);

  pic_->is_feathered = false;
  got = record(record_frisket_selection);
  EXPECT_EQ(get_be32(&got[12]), 0u);
}

TEST_F(SelectionRecordTest, ALargeOutlineSetTakesTheLongFormAndReadsBack) {
  add_outline(4200, true);
  mask_changed_rect = {0, 0, 44, 97};
  std::vector<UInt8> set = stored_set();
  ASSERT_GT(set.size() + 16, 32767u);
  begin_stream();
  record_frisket_selection();
  record_cut();
  end_stream();
  std::vector<UInt8> got = stream_bytes(0);
  std::vector<UInt8> want = Bytes().hex("1A 00 FF FF").l(UInt32(20 + set.size())).hex("00 00 00 00 00 2C 00 61 00 00 00 00")
                                .raw(set).hex("25 00 00 04").get();
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);

  ASSERT_TRUE(open_session_stream(0, kSessionStreamRecorded, nullptr));
  SessionRecordHeader h;
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  ASSERT_TRUE(skip_session_record(h));
  ASSERT_EQ(read_session_header(&h), kSessionItemRead);
  EXPECT_EQ(h.opcode, op_cut);
}

TEST_F(SelectionRecordTest, AnOutlineSetThatCannotBeBuiltIsNotRecordedAndTheUserIsTold) {
  add_outline(3000, true);
  begin_stream();
  uint64_t budget = vx_heap_budget();
  vx_heap_set_budget(vx_heap_used() + 1024);
  record_frisket_selection();
  vx_heap_set_budget(budget);
  record_cut();
  end_stream();
  EXPECT_EQ(hex_of(stream_bytes(0)), "25 00 00 04 ");
  EXPECT_TRUE(vx_log_contains("session", "message 11"));
}

TEST_F(SelectionRecordTest, NoCurrentPictureRecordsNothing) {
  current_picture = nullptr;
  std::vector<UInt8> got = record([] {
    record_frisket_selection();
    record_floating_select();
    record_rectangle_selection();
  });
  EXPECT_TRUE(got.empty());
}

TEST_F(SelectionRecordTest, FloaterPathsNumberMembersFromTheLast) {
  // Floaters in list order a, b, c, d: numbers 0, 3, 2, 1.
  PictureRecord* a = add_floater(pic_);
  PictureRecord* b = add_floater(pic_);
  PictureRecord* c = add_floater(pic_, true);  // a group
  PictureRecord* d = add_floater(pic_);
  PictureRecord* c1 = add_floater(c);
  PictureRecord* c2 = add_floater(c);
  Str255 path;
  auto path_text = [&] {
    format_floater_path(pic_, path);
    return std::string(reinterpret_cast<char*>(path + 1), path[0]);
  };
  EXPECT_EQ(path_text(), "");
  b->marked = true;
  EXPECT_EQ(path_text(), "/3");
  d->marked = true;
  a->marked = true;
  EXPECT_EQ(path_text(), "/1,3,0");
  a->marked = b->marked = d->marked = false;
  c1->marked = true;  // inside the group: group number 2, then the member's
  EXPECT_EQ(path_text(), "/2/0");
  c2->marked = true;
  EXPECT_EQ(path_text(), "/2/1,0");

  std::vector<UInt8> got = record(record_floating_select);
  EXPECT_EQ(hex_of(got), hex_of(Bytes().hex("5A 00 00 0C").s("/2/1,0").get()));
}

}  // namespace
