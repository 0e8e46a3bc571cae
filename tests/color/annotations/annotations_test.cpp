// Colour annotations' own rules: the label and its "*", the label box's
// two rules (an exact diagonal takes the vertical one), copies and freeing.
#include "color/model/annotations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/memory/memory.h"

namespace {

TEST(Annotations, LabelsAreTheNameAndAStarWhenNotExact) {
  char label[32];
  make_annotation_label("Red", true, label);
  EXPECT_STREQ(label, "Red");
  make_annotation_label("Red", false, label);
  EXPECT_STREQ(label, "Red*");
  const std::string forty(40, 'n');
  make_annotation_label(forty.c_str(), false, label);
  EXPECT_EQ(std::strlen(label), 31u);
  EXPECT_EQ(label[30], '*') << "the star survives the cut";
  make_annotation_label(forty.c_str(), true, label);
  EXPECT_EQ(std::strlen(label), 31u);
  make_annotation_label("", false, label);
  EXPECT_STREQ(label, "*");
}

TEST(Annotations, TheLabelBoxRules) {
  struct Case {
    Point a, b;
    Rect want;
  } cases[] = {
      {{100, 100}, {110, 150}, {101, 150, 113, 184}},  // more horizontal, B right of A: starts at B
      {{100, 100}, {110, 50}, {101, 16, 113, 50}},     // B left of A: ends at B
      {{100, 100}, {50, 110}, {36, 93, 48, 127}},      // more vertical, B above: over it
      {{100, 100}, {150, 110}, {152, 93, 164, 127}},   // B below: under it
      {{100, 100}, {150, 150}, {152, 133, 164, 167}},  // an exact diagonal: the vertical rule
      {{100, 100}, {100, 100}, {86, 83, 98, 117}},     // B on A: above, level counts as above
  };
  for (const Case& c : cases) {
    const Rect r = annotation_label_box(c.a, c.b, 30);
    EXPECT_EQ(r.top, c.want.top) << c.b.h << "," << c.b.v;
    EXPECT_EQ(r.left, c.want.left) << c.b.h << "," << c.b.v;
    EXPECT_EQ(r.bottom, c.want.bottom);
    EXPECT_EQ(r.right, c.want.right);
  }
}

TEST(Annotations, CopiesAppendAndFreeingEmptiesTheRing) {
  ListHead from, to;
  list_init(&from);
  list_init(&to);
  for (int i = 0; i < 3; ++i) {
    auto* a = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
    ASSERT_NE(a, nullptr);
    a->a = Point{SInt16(i), SInt16(i + 1)};
    a->b = Point{SInt16(i + 10), SInt16(i + 11)};
    std::snprintf(a->label, sizeof a->label, "Label %d", i);
    list_insert_after(from.prev, &a->link);
  }
  ASSERT_TRUE(copy_color_annotations(&to, &from));
  ASSERT_TRUE(copy_color_annotations(&to, &from));
  EXPECT_EQ(list_count(&to), 6);
  const auto* third = reinterpret_cast<const ColorAnnotation*>(to.next->next->next);
  EXPECT_STREQ(third->label, "Label 2");
  EXPECT_EQ(third->b.h, 13);
  free_color_annotations(&from);
  free_color_annotations(&to);
  EXPECT_TRUE(list_is_empty(&from));
  EXPECT_TRUE(list_is_empty(&to));
  ListHead never{nullptr, nullptr};
  free_color_annotations(&never);  // a ring never made
  EXPECT_TRUE(list_is_empty(&never));
}

}  // namespace
