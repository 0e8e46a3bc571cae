#include "platform/quickdraw/truetype_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <algorithm>
#include <filesystem>

#include "platform/files/macroman.h"
#include "platform/resources/resources.h"

namespace {

std::vector<InstalledFace> g_faces;
FT_Library g_lib = nullptr;

struct OpenFace {
  SInt16 family = 0;
  FT_Face face = nullptr;
};
OpenFace g_open;

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

FT_Face face_for(SInt16 family) {
  if (g_open.face && g_open.family == family) return g_open.face;
  const InstalledFace* f = vx_installed_face(family);
  if (!f || (!g_lib && FT_Init_FreeType(&g_lib))) return nullptr;
  if (g_open.face) FT_Done_Face(g_open.face);
  g_open = {};
  FT_Face face = nullptr;
  if (FT_New_Face(g_lib, f->path.c_str(), 0, &face)) return nullptr;
  g_open = {family, face};
  return face;
}

}  // namespace

void vx_install_truetype_folder(const std::string& folder) {
  if (g_open.face) FT_Done_Face(g_open.face);
  g_open = {};
  g_faces.clear();
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && upper(entry.path().extension().string()) == ".TTF")
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  if (!files.empty() && !g_lib && FT_Init_FreeType(&g_lib)) return;
  std::vector<VxHostFileResource> resources;
  for (const std::string& path : files) {
    FT_Face face = nullptr;
    if (FT_New_Face(g_lib, path.c_str(), 0, &face)) continue;
    const bool outlines = FT_IS_SCALABLE(face) && face->family_name;
    std::string name = outlines ? std::string(face->family_name) : std::string();
    FT_Done_Face(face);
    if (name.empty()) continue;
    if (name.size() > 255) name.resize(255);
    const bool taken = std::any_of(g_faces.begin(), g_faces.end(), [&](const InstalledFace& f) { return f.name == name; });
    if (taken) continue;  // one face per family name: its first file
    const SInt16 family = SInt16(kFirstInstalledFamily + SInt16(g_faces.size()));
    g_faces.push_back({family, name, path});
    resources.push_back({family, name, path});
  }
  vx_res_set_host_file_resources(FOURCC("sfnt"), resources);
}

const std::vector<InstalledFace>& vx_installed_faces() { return g_faces; }

const InstalledFace* vx_installed_face(SInt16 family) {
  for (const InstalledFace& f : g_faces)
    if (f.family == family) return &f;
  return nullptr;
}

bool vx_face_outline(SInt16 family, SInt16 pixels, UInt8 code, FaceOutline* out) {
  FT_Face face = face_for(family);
  if (!face || !out || pixels <= 0) return false;
  *out = FaceOutline{};
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels))) return false;
  const FT_UInt index = FT_Get_Char_Index(face, vx_macroman_to_unicode(code));
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  const FT_Outline& o = slot->outline;
  out->advance_x = SInt32(slot->advance.x);
  out->advance_y = SInt32(slot->advance.y);
  if (o.n_points > 0) {
    FT_BBox box;
    FT_Outline_Get_CBox(&o, &box);
    out->x_min = SInt32(box.xMin);
    out->y_min = SInt32(box.yMin);
    out->x_max = SInt32(box.xMax);
    out->y_max = SInt32(box.yMax);
  }
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    const int last = o.contours[c];
    if (last < first || last >= o.n_points) return false;
    std::vector<std::pair<SInt32, SInt32>> pts;
    std::vector<bool> on;
    for (int i = first; i <= last; ++i) {
      // Cubic controls never come from TrueType files; one that did is taken as on the curve.
      const int tag = FT_CURVE_TAG(o.tags[i]);
      pts.push_back({SInt32(o.points[i].x), SInt32(o.points[i].y)});
      on.push_back(tag != FT_CURVE_TAG_CONIC);
    }
    out->contours.push_back(std::move(pts));
    out->on_curve.push_back(std::move(on));
    first = last + 1;
  }
  return true;
}
