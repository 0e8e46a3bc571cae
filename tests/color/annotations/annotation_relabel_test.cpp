// A bucket fill renames the labels whose point it filled, from the new
// colour, and leaves the others as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
