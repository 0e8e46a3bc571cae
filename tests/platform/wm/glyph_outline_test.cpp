// GDI's native TrueType outlines over FreeType: the installed faces of a
// font folder (families and 'sfnt' resources), and GetGlyphOutline's sizes,
// records and metrics on the context ASI_SWAPHDC hands out.
#include <filesystem>

#include "platform/files/files.h"
#include "platform/quickdraw/text.h"
#include "platform/quickdraw/truetype_faces.h"
#include "platform/wm/glyph_outline.h"
#include "platform/win/gdi.h"
#include "tests/platform/wm/wm_fixture.h"

namespace {

class GlyphOutline : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    const std::string dir = vx_scratch_dir();
    system_ = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/ASIPORT.RSR", fsRdPerm);
    ASSERT_GT(system_, 0);
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir + "/DEJAVUSA.TTF");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir + "/COPY.ttf");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", dir + "/DEJAVUSE.TTF");
    vx_install_truetype_folder(dir);
    window_ = make(40, 40, 200, 300);
    SetPort(window_);
  }
  void TearDown() override {
    vx_install_truetype_folder(vx_scratch_dir() + "/none");
    if (system_ > 0) CloseResFile(system_);
    WmTest::TearDown();
  }
  HDC swap_in(const char* family, SInt16 size) {
    Str255 name;
    name[0] = UInt8(std::strlen(family));
    std::memcpy(name + 1, family, name[0]);
    SInt16 id = 0;
    GetFNum(name, &id);
    EXPECT_GE(id, kFirstInstalledFamily) << family;
    TextFont(id);
    TextSize(size);
    return ASI_SWAPHDC();
  }
  SInt16 system_ = 0;
  WindowPtr window_ = nullptr;
};

const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

TEST_F(GlyphOutline, EachFamilyIsInstalledOnceAsAnSfntResource) {
  ASSERT_EQ(vx_installed_faces().size(), 2u);  // two files of one family give one face
  UseResFile(system_);
  EXPECT_EQ(CountResources(FOURCC("sfnt")), 2);
  Str255 name;
  GetFontName(vx_installed_faces()[1].family, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), vx_installed_faces()[1].name);
  Handle h = GetNamedResource(FOURCC("sfnt"), reinterpret_cast<ConstStringPtr>("\x0B" "DejaVu Sans"));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), SInt32(std::filesystem::file_size("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
  ReleaseResource(h);
}

TEST_F(GlyphOutline, NativeRecordsFillTheSizeAskedForAndMetricsAreWholePixels) {
  HDC dc = swap_in("DejaVu Sans", 31);
  ASSERT_NE(dc, nullptr);
  GLYPHMETRICS gm{};
  const DWORD need = GetGlyphOutline(dc, 'o', GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
  ASSERT_NE(need, GDI_ERROR);
  ASSERT_GT(need, 16u);
  std::vector<UInt8> buf(need);
  EXPECT_EQ(GetGlyphOutline(dc, 'o', GGO_NATIVE, &gm, need - 1, buf.data(), &kIdentity), GDI_ERROR);
  ASSERT_EQ(GetGlyphOutline(dc, 'o', GGO_NATIVE, &gm, need, buf.data(), &kIdentity), need);
  // Two polygons (ring and counter), each header's cb covering its records.
  int polygons = 0;
  for (size_t at = 0; at < need;) {
    UInt32 cb = 0, type = 0;
    std::memcpy(&cb, &buf[at], 4);
    std::memcpy(&type, &buf[at + 4], 4);
    EXPECT_EQ(type, TT_POLYGON_TYPE);
    ASSERT_GE(cb, 16u);
    at += cb;
    ++polygons;
    EXPECT_LE(at, size_t(need));
  }
  EXPECT_EQ(polygons, 2);
  EXPECT_GT(gm.gmCellIncX, 10);
  EXPECT_EQ(gm.gmCellIncY, 0);
  EXPECT_GT(gm.gmBlackBoxX, 10u);
  // A blank has no records but its advance.
  EXPECT_EQ(GetGlyphOutline(dc, ' ', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), 0u);
  EXPECT_GT(gm.gmCellIncX, 5);
  ReleaseDC(nullptr, dc);
}

TEST_F(GlyphOutline, OnlyTheSwappedContextAndTheIdentityMatrixAnswer) {
  HDC dc = swap_in("DejaVu Serif", 31);
  ASSERT_NE(dc, nullptr);
  GLYPHMETRICS gm{};
  const MAT2 doubled = {{0, 2}, {0, 0}, {0, 0}, {0, 2}};
  EXPECT_EQ(GetGlyphOutline(dc, 'a', GGO_NATIVE, &gm, 0, nullptr, &doubled), GDI_ERROR);
  HDC other = GetDC(nullptr);
  EXPECT_EQ(GetGlyphOutline(other, 'a', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_NE(GetGlyphOutline(dc, 'a', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  ReleaseDC(nullptr, other);
  ReleaseDC(nullptr, dc);
  // A family that is no face of the folder has no outlines.
  TextFont(kFirstInstalledFamily + 7);
  dc = ASI_SWAPHDC();
  EXPECT_EQ(GetGlyphOutline(dc, 'a', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  ReleaseDC(nullptr, dc);
}

}  // namespace
