// The Scale dialog's preview: an upright rectangle with eight handles, and
// how dragging a handle changes it.
#pragma once
#include "picture/transform_preview.h"

// The preview is always upright: its edges in picture coordinates (corners
// at pixel centres), drawn through four corners with eight handles.
struct ScalePreview {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool shown = false;
  void corners(PicturePoint c[4]) const {
    c[0] = {left, top};
    c[1] = {right, top};
    c[2] = {right, bottom};
    c[3] = {left, bottom};
  }
  // Edge middles: top, right, bottom, left.
  void middles(PicturePoint m[4]) const {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    m[0] = {cx, top};
    m[1] = {right, cy};
    m[2] = {cx, bottom};
    m[3] = {left, cy};
  }
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

// One drag step from the preview at the start of the drag: handles 0-3 are
// the corners (top-left, top-right, bottom-right, bottom-left), 4-7 the
// middles of the top, bottom, right and left edges. `ratio` is the
// preview's width / height when the dialog opened.
ScalePreview scale_preview_dragged(const ScalePreview& start, int handle, double dx, double dy, bool proportional,
                                   bool about_centre, double ratio);
