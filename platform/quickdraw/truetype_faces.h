// Installed TrueType faces: the font files of the system's font folder,
// known to the Font Manager as families numbered from 1024 and to the
// Resource Manager as 'sfnt' resources of the system file named by family.
#pragma once
#include <string>
#include <vector>

#include "platform/base/mactypes.h"

constexpr SInt16 kFirstInstalledFamily = 1024;

struct InstalledFace {
  SInt16 family;
  std::string name;  // the face's family name (at most 255 bytes)
  std::string path;  // host path of its file
};

// Forgets the faces installed before, then installs every *.TTF file of the
// folder (any case) that FreeType opens, in name order.
void vx_install_truetype_folder(const std::string& folder);
const std::vector<InstalledFace>& vx_installed_faces();
const InstalledFace* vx_installed_face(SInt16 family);

// The unhinted outline of a character (Macintosh code) at an em of `pixels`:
// contours of points in 26.6 pixels, y up, each flagged on or off the curve
// (quadratic controls), and the metrics in 26.6 pixels.
struct FaceOutline {
  std::vector<std::vector<std::pair<SInt32, SInt32>>> contours;
  std::vector<std::vector<bool>> on_curve;
  SInt32 x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  SInt32 advance_x = 0, advance_y = 0;
};
// False when the family is not an installed face or the glyph cannot be loaded.
bool vx_face_outline(SInt16 family, SInt16 pixels, UInt8 code, FaceOutline* out);
