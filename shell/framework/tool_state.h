// The current tool of the tool palette.
#pragma once
#include "platform/base/mactypes.h"

enum : SInt16 {
  kToolMagnifier = 0,
  kToolGrabber = 1,
  kToolBrush = 2,
  kToolDropper = 3,
  kToolRectangleSelection = 4,
  kToolFloater = 5,
  kToolPaintBucket = 6,
  kToolFreehandOutline = 7,
  kToolPolygonOutline = 8,
  kToolOutlineAdjuster = 9,
  kToolText = 10,
  kToolCount = 11,  // the tool palette's buttons
};

extern SInt16 current_tool;
