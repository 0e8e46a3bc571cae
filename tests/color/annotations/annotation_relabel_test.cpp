// A bucket fill renames the labels whose point it filled, from the new
// colour, and leaves the others as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "color/annotation_edit.h"
#include "color/color_sets.h"
#include "color/model/annotations.h"
#include "color/model/painting_colours.h"
#include "selection/paint_bucket.h"
#include "shell/framework/text_tokenizer.h"
#include "tests/selection/mask/picture_fixture.h"

namespace {

class AnnotationRelabel : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    init_token_classes();
    ASSERT_TRUE(build_color_set({"R: 255, G:255, B:255 Chalk", "R: 200, G:030, B:030 Madder",
                                 "R: 030, G:030, B:200 Ultramarine"}));
    register_annotation_clients();
  }
  void TearDown() override {
    select_annotation(pic_, nullptr, nullptr);
    if (pic_) free_color_annotations(&pic_->annotations);
    free_color_set();
    PictureTest::TearDown();
  }
  static std::string label_of(ListHead* l) { return reinterpret_cast<ColorAnnotation*>(l)->label; }
};

TEST_F(AnnotationRelabel, OnlyTheFilledPointsLabelsTakeTheNewColour) {
  // White with a Madder square at 10..20: one label on the square, one on the white.
  make_picture(40, 30, 0xFFFFFFFFu);
  for (SInt32 y = 10; y < 20; ++y) {
    UInt32 row[10];
    for (UInt32& p : row) p = 0xFFC81E1Eu;
    tile_grid_write_row(&pic_->pixel_grid, y, 10, 10, row);
  }
  ASSERT_TRUE(add_annotation(pic_, pic_, Point{15, 15}, Point{2, 30}));
  ASSERT_TRUE(add_annotation(pic_, pic_, Point{25, 30}, Point{28, 38}));
  EXPECT_EQ(label_of(pic_->annotations.next), "Madder");
  EXPECT_EQ(label_of(pic_->annotations.next->next), "Chalk");

  fill_options = FillOptions{};
  fill_options.fill_what = kFillColourRegion;
  fill_options.fill_with = kFillPrimary;
  const UInt32 saved = primary_color;
  primary_color = 0x001E1EC8u;
  bucket_fill_at(12, 12);
  primary_color = saved;
  EXPECT_EQ(pixel_at(15, 15) & 0x00FFFFFFu, 0x001E1EC8u) << "the square was filled";
  EXPECT_EQ(label_of(pic_->annotations.next), "Ultramarine");
  EXPECT_EQ(label_of(pic_->annotations.next->next), "Chalk");

  // Filled with a colour of no exact match: the nearest name and a star.
  primary_color = 0x00FAFAFAu;
  bucket_fill_at(2, 2);
  primary_color = saved;
  EXPECT_EQ(label_of(pic_->annotations.next), "Ultramarine");
  EXPECT_EQ(label_of(pic_->annotations.next->next), "Chalk*");
}

}  // namespace

namespace {

// Which record owns a label dragged from a point: the front-most floater
// that shows there, by its opacity, its own mask and its background masking.
class AnnotationOwner : public PictureTest {
 protected:
  PictureRecord* floater(SInt16 top, SInt16 left, UInt32 fill) {
    PictureRecord* f = new_floater_record(10, 10);
    EXPECT_NE(f, nullptr);
    std::vector<UInt32> row(10, fill);
    for (SInt32 y = 0; y < 10; ++y) tile_grid_write_row(&f->pixel_grid, y, 0, 10, row.data());
    f->selection_rect = Rect{top, left, SInt16(top + 10), SInt16(left + 10)};
    f->floater_opacity = 0xFFFF;
    list_insert_after(pic_->floaters.prev, &f->link);  // the last is the front-most
    return f;
  }
};

TEST_F(AnnotationOwner, TheFrontMostFloaterThatShowsAtThePoint) {
  make_picture(40, 30, 0xFFFFFFFFu);  // mask byte 255: outside any frisket
  PictureRecord* back = floater(5, 5, 0x00112233u);
  PictureRecord* front = floater(8, 8, 0x00445566u);
  const Point both{10, 10}, back_only{6, 6}, none{25, 30};
  EXPECT_EQ(annotation_owner_at(pic_, both), front);
  EXPECT_EQ(annotation_owner_at(pic_, back_only), back);
  EXPECT_EQ(annotation_owner_at(pic_, none), pic_);
  // An invisible floater is passed over.
  front->floater_opacity = 0;
  EXPECT_EQ(annotation_owner_at(pic_, both), back);
  front->floater_opacity = 0xFFFF;
  // Its own mask byte 255 hides it where masked; inverted, the same byte shows it.
  std::vector<UInt32> hidden(10, 0xFF445566u);
  for (SInt32 y = 0; y < 10; ++y) tile_grid_write_row(&front->pixel_grid, y, 0, 10, hidden.data());
  front->is_masked = true;
  EXPECT_EQ(annotation_owner_at(pic_, both), back);
  front->is_mask_inverted = true;
  EXPECT_EQ(annotation_owner_at(pic_, both), front);
  front->is_masked = false;
  front->is_mask_inverted = false;
  // Background masking, as the compositing reads the picture's mask byte
  // (255 here): the first sense lets the floater show there, the second not.
  front->mask_limit_on = true;
  EXPECT_EQ(annotation_owner_at(pic_, both), front);
  front->mask_limit_outside = true;
  EXPECT_EQ(annotation_owner_at(pic_, both), back);
  front->mask_limit_on = false;
  // Picture points go into the owner's own coordinates.
  ASSERT_TRUE(add_annotation(pic_, front, both, Point{2, 30}));
  const auto* a = reinterpret_cast<ColorAnnotation*>(front->annotations.next);
  EXPECT_EQ(a->a.v, 2);
  EXPECT_EQ(a->a.h, 2);
  EXPECT_EQ(a->b.v, -6);
  EXPECT_EQ(a->b.h, 22);
  select_annotation(pic_, nullptr, nullptr);
  free_color_annotations(&front->annotations);
}

}  // namespace
