// Frisket selections played back: of a run only the last outline set is applied.
#include <cmath>

#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "selection/model/outline.h"
#include "selection/selection_recording.h"
#include "shell/framework/lists.h"
#include "tests/session/playback/playback_fixture.h"

namespace {

// Records two frisket selections in a row and checks that playback leaves the second one alone in
// the new picture. The helpers build a polygon with a chosen number of points and read that number
// back, so the point count tells which set was applied.
class FrisketPlayback : public PlaybackTest {
 protected:
  // One selected outline of n points on a circle about (60, 60) in the picture's list.
  static void set_outline(PictureRecord* p, int n, double radius) {
    free_outline_list(&p->outlines);
    list_init(&p->outlines);
    std::vector<OutlinePoint> pts;
    for (int i = 0; i < n; ++i) {
      const double a = 6.2831853 * i / n;
      // Coordinates are 16.16 fixed point: with radius 20 the first point lies at x = 80, stored
      // as 80 * 65536 = 0x500000.
      pts.push_back({Fixed((60 + radius * std::cos(a)) * 65536), Fixed((60 + radius * std::sin(a)) * 65536)});
    }
    // One place more than the points given, for the point that closes the outline.
    OutlineRecord* o = new_outline(n + 1);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(set_outline_points(o, pts.data(), n));
    o->flags |= kOutlineSelected;
    append_outline(&p->outlines, o);
  }
  static SInt32 only_outline_points(PictureRecord* p) {
    // Any count but one gives -1, so a replay that applied both sets would not pass for the last
    // one.
    if (list_count(&p->outlines) != 1) return -1;
    return outline_of(p->outlines.next)->point_count;
  }
};

TEST_F(FrisketPlayback, OfARunOnlyTheLastSetIsApplied) {
  PictureRecord* first = open_white(120, 120);
  ASSERT_TRUE(first);
  start_recording();
  set_outline(first, 3, 20);
  record_frisket_selection();
  set_outline(first, 7, 30);
  record_frisket_selection();
  const SInt16 id = finish_recording("Friskets");
  free_outline_list(&first->outlines);
  list_init(&first->outlines);

  PictureRecord* second = open_white(120, 120);
  ASSERT_TRUE(second);
  EXPECT_TRUE(play_session(id, kSessionStreamRecorded));
  EXPECT_EQ(only_outline_points(second), 7);
  EXPECT_TRUE(second->mask_from_outlines);
  free_outline_list(&second->outlines);
  list_init(&second->outlines);
}

}  // namespace
