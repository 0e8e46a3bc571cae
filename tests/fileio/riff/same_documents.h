// Two documents compared in full: pixels with their mask bytes, wet layer,
// paper colour, outlines, annotations and the floater tree with every attribute.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "color/model/annotations.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "selection/model/outline.h"

inline std::vector<UInt32> grid_pixels(TileGrid* g, SInt32 top, SInt32 left, SInt32 h, SInt32 w) {
  std::vector<UInt32> all(size_t(h) * size_t(w));
  for (SInt32 y = 0; y < h; y++) tile_grid_read_row(g, top + y, left, w, &all[size_t(y) * size_t(w)]);
  return all;
}

inline std::vector<Fixed> outline_coords(ListHead* list) {
  std::vector<Fixed> v;
  for (OutlineRecord* o : OutlineRange{list})
    for (SInt32 i = 0; i < o->point_count; i++) {
      v.push_back(outline_points(o)[i].x);
      v.push_back(outline_points(o)[i].y);
    }
  return v;
}

inline std::vector<std::string> labels(ListHead* list) {
  std::vector<std::string> v;
  for (ListHead* l = list->next; l != list; l = l->next) {
    auto* n = reinterpret_cast<ColorAnnotation*>(l);
    v.push_back(std::string(n->label) + "@" + std::to_string(n->a.v) + "," + std::to_string(n->a.h) + "," +
                std::to_string(n->b.v) + "," + std::to_string(n->b.h));
  }
  return v;
}

struct FloaterView {
  PictureRecord* f;
  SInt16 level;
};

inline void flatten(ListHead* list, SInt16 level, std::vector<FloaterView>* out) {
  for (ListHead* l = list->next; l != list; l = l->next) {
    PictureRecord* f = picture_of_link(l);
    out->push_back({f, level});
    if (f->is_group) flatten(&f->floaters, SInt16(level + 1), out);
  }
}

inline void expect_same_documents(PictureRecord* a, PictureRecord* b) {
  ASSERT_EQ(a->height, b->height);
  ASSERT_EQ(a->width, b->width);
  EXPECT_EQ(grid_pixels(&a->pixel_grid, 0, 0, a->height, a->width),
            grid_pixels(&b->pixel_grid, 0, 0, b->height, b->width));
  EXPECT_EQ(a->wet_layer_on, b->wet_layer_on);
  if (a->wet_layer_on) {
    EXPECT_TRUE(b->wet_layer_painted);
    EXPECT_EQ(std::memcmp(&a->wet_rect, &b->wet_rect, sizeof(Rect)), 0);
    EXPECT_EQ(grid_pixels(&a->wet_grid, 0, 0, a->height, a->width),
              grid_pixels(&b->wet_grid, 0, 0, b->height, b->width));
  }
  EXPECT_EQ(b->picture_paper_color, a->picture_paper_color);
  EXPECT_FLOAT_EQ(b->pixels_per_unit, a->pixels_per_unit);
  EXPECT_EQ(outline_coords(&a->outlines), outline_coords(&b->outlines));
  EXPECT_EQ(labels(&a->annotations), labels(&b->annotations));
  std::vector<FloaterView> fa, fb;
  flatten(&a->floaters, 0, &fa);
  flatten(&b->floaters, 0, &fb);
  ASSERT_EQ(fa.size(), fb.size());
  for (size_t i = 0; i < fa.size(); i++) {
    PictureRecord* x = fa[i].f;
    PictureRecord* y = fb[i].f;
    SCOPED_TRACE("floater " + std::to_string(i));
    EXPECT_EQ(fa[i].level, fb[i].level);
    EXPECT_EQ(x->is_group, y->is_group);
    EXPECT_EQ(x->height, y->height);
    EXPECT_EQ(x->width, y->width);
    if (!x->is_group) {
      EXPECT_EQ(std::memcmp(&x->selection_rect, &y->selection_rect, sizeof(Rect)), 0);
      EXPECT_EQ(grid_pixels(&x->pixel_grid, 0, 0, x->height, x->width),
                grid_pixels(&y->pixel_grid, 0, 0, y->height, y->width));
    }
    EXPECT_EQ(x->floater_opacity, y->floater_opacity);
    EXPECT_EQ(x->composite_method, y->composite_method);
    EXPECT_EQ(x->is_masked, y->is_masked);
    EXPECT_EQ(x->is_mask_inverted, y->is_mask_inverted);
    EXPECT_EQ(x->mask_limit_on, y->mask_limit_on);
    EXPECT_EQ(x->mask_limit_outside, y->mask_limit_outside);
    EXPECT_EQ(x->is_feathered, y->is_feathered);
    EXPECT_EQ(x->feather_radius_fixed, y->feather_radius_fixed);
    EXPECT_EQ(x->kept_flag, y->kept_flag);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(x->picture_name + 1), x->picture_name[0]),
              std::string(reinterpret_cast<char*>(y->picture_name + 1), y->picture_name[0]));
    EXPECT_EQ(labels(&x->annotations), labels(&y->annotations));
    if (x->is_masked) {
      EXPECT_EQ(outline_coords(&x->outlines), outline_coords(&y->outlines));
    }
    EXPECT_EQ(a->current_floater == x, b->current_floater == y);
  }
}
