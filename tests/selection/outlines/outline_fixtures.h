// Small outline builders for the selection tests.
#pragma once
#include <initializer_list>
#include <vector>

#include "selection/model/outline.h"

inline Fixed fx(double v) { return Fixed(v * 65536.0); }

// A contour through the given (x, y) pixel points, selected.
inline OutlineRecord* make_contour(std::initializer_list<std::pair<double, double>> pts) {
  std::vector<OutlinePoint> v;
  for (auto& p : pts) v.push_back({fx(p.first), fx(p.second)});
  OutlineRecord* o = new_outline(SInt32(v.size()));
  set_outline_points(o, v.data(), SInt32(v.size()));
  o->flags |= kOutlineSelected;
  return o;
}

inline OutlineRecord* make_rect(double l, double t, double r, double b) {
  return make_contour({{l, t}, {l, b}, {r, b}, {r, t}});
}

inline void add_hole(OutlineRecord* parent, OutlineRecord* hole) {
  hole->flags &= UInt16(~kOutlineSelected);
  append_outline(&parent->holes, hole);
}

inline bool inside(OutlineRecord* o, double x, double y) { return point_in_outline(fx(x), fx(y), o); }

// Area covered by a list of trees, sampled on a grid (even-odd per tree, union over trees).
inline double sampled_area(ListHead* list, double x0, double y0, double x1, double y1, double step) {
  double area = 0;
  for (double y = y0 + step / 2; y < y1; y += step)
    for (double x = x0 + step / 2; x < x1; x += step) {
      bool in = false;
      for (OutlineRecord* o : OutlineRange{list}) in = in || point_in_outline(fx(x), fx(y), o);
      if (in) area += step * step;
    }
  return area;
}
