// The point-table clone: the whole picture repainted by the current brush
// from the clone source, a dab at every point of a stored table of
// well-spread positions repeated over a grid of cells, each dab turned
// along the clone source's edges.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

struct TablePoint {
  double x, y;  // 0 .. 1
};

// The points of a 'PST2' record as the resource holds them (machine order);
// the previous table, if any, is freed first. count: min(n, what the record holds).
void load_point_table(Handle resource, TablePoint** table, SInt32* count);
void free_point_table(TablePoint** table, SInt32* count);

// Sobel gradient of the mask bytes around (px, py) (fractions of the
// picture) at distance radius; false when it is too weak to give a direction.
Boolean sample_clone_area(PictureRecord* picture, double px, double py, SInt32* gx, SInt32* gy, SInt32 radius);

// The circular kernel of a radius: spans[k] is the half-width of row k of
// 2 floor(radius) + 1 rows; answers the number of pixels it covers.
SInt32 circular_kernel_spans(double radius, SInt32* spans);
// One pass of the circular box blur of the mask bytes over the rectangle
// (colours stay); false after message 11.
Boolean blur_mask_circular(PictureRecord* picture, const Rect& r, double radius, SInt16 pass, SInt16 passes);

// The dabs a cell grid lays: q cells a side, each 1/E of the picture.
struct PointGrid {
  double E = 1;
  SInt64 q = 1;
};
// From the brush's size and thinness (16.16) and dab type; false when a dab
// covers no area.
Boolean point_grid_for(double density, SInt32 width, SInt32 height, SInt32 points, Fixed size, Fixed thinness,
                       SInt16 dab_type, PointGrid* grid);
// The angle fraction of a gradient: 0.5 - atan2(gy, gx) / pi as 16.16, modulo 1.
Fixed point_dab_angle(SInt32 gx, SInt32 gy);
