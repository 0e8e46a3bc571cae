// What the floater transforms (rotate, scale, distort) share: the undo copy
// taken before the pixels change, and the new floater put in the old one's
// place with its attributes.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// The rule that keeps the floater's mask as it is rather than rebuilding it
// from transformed outlines: masked without outlines, or outlines whose
// mask has been changed since.
Boolean floater_keeps_pixel_mask(const PictureRecord* floater);
// The current floater and its outlines saved for undo, the selection
// rectangle kept as the level's bounds, the selection tool made current.
void save_floater_for_transform(PictureRecord* picture);
// Sizes a transform may make: 1 to 32,767 pixels each way.
Boolean transform_size_fits(SInt32 height, SInt32 width);
// `result` takes `old`'s place and attributes at `bounds`; `old` is freed and
// `result` becomes current and the undo target. The windows are invalidated
// and the menus updated.
void replace_transformed_floater(PictureRecord* picture, PictureRecord* old, PictureRecord* result,
                                 const Rect& bounds, Boolean keep_mask);
// A temporary floater is counted among the open pictures while it is filled,
// so that the tile pool accounts for its tiles.
class CountedWhileFilled {
 public:
  explicit CountedWhileFilled(PictureRecord* floater);
  ~CountedWhileFilled();
  CountedWhileFilled(const CountedWhileFilled&) = delete;
  CountedWhileFilled& operator=(const CountedWhileFilled&) = delete;

 private:
  PictureRecord* floater_;
};
