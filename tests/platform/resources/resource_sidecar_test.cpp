// Documents with data of their own and a resource fork beside them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/files.h"
#include "platform/files/resource_sidecar.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
constexpr OSType kData = FOURCC("DATA");

struct Location {
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  Str255 name = {0};
};

Location location_of(const std::string& path) {
  Location l;
  EXPECT_EQ(vx_path_to_location(path, &l.vRefNum, &l.dirID, l.name), noErr);
  return l;
}

// Writes `data` into a new file and, while it is open, gives it a resource
// fork holding one resource of type kData.
void write_document(const Location& loc, const std::string& data, const std::string& resource) {
  ASSERT_EQ(HCreate(loc.vRefNum, loc.dirID, loc.name, FOURCC("QVE5"), FOURCC("8BIM")), noErr);
  SInt16 file = 0;
  ASSERT_EQ(HOpen(loc.vRefNum, loc.dirID, loc.name, fsRdWrPerm, &file), noErr);
  HCreateResFile(loc.vRefNum, loc.dirID, loc.name);
  ASSERT_EQ(ResError(), noErr);
  SInt16 res = HOpenResFile(loc.vRefNum, loc.dirID, loc.name, fsRdWrPerm);
  ASSERT_GT(res, 0);
  AddResource(handle_of(resource), kData, 1000, nullptr);
  CloseResFile(res);
  ASSERT_EQ(ResError(), noErr);
  SInt32 n = SInt32(data.size());
  ASSERT_EQ(FSWrite(file, &n, data.data()), noErr);
  ASSERT_EQ(FSClose(file), noErr);
}

std::string resource_of(const Location& loc) {
  SInt16 res = HOpenResFile(loc.vRefNum, loc.dirID, loc.name, fsRdPerm);
  if (res <= 0) return "<no fork>";
  std::string bytes = bytes_of(Get1Resource(kData, 1000));
  CloseResFile(res);
  return bytes;
}

TEST(ResourceSidecarTest, ForkOfAnOpenDataFileLiesBesideItAndTravelsWithIt) {
  const std::string dir = vx_scratch_dir();
  Location a = location_of(dir + "/Picture");
  write_document(a, "raw planes", "header");
  // The data are untouched by the fork, and the fork is a resource file fontTools reads.
  EXPECT_EQ(read_file(dir + "/Picture"), "raw planes");
  ASSERT_TRUE(vx_has_sidecar(dir + "/Picture"));
  EXPECT_EQ(fonttools_listing(vx_sidecar_path(dir + "/Picture")), "DATA 1000 - 0 " + hex_of("header") + "\n");
  EXPECT_EQ(resource_of(a), "header");
  // The catalog shows the document only.
  CInfoPBRec pb{};
  Str255 name;
  pb.hFileInfo.ioNamePtr = name;
  pb.hFileInfo.ioVRefNum = a.vRefNum;
  pb.hFileInfo.ioDirID = a.dirID;
  pb.hFileInfo.ioFDirIndex = 2;
  EXPECT_EQ(PBGetCatInfo(&pb, false), fnfErr);

  // Rename, exchange, delete.
  Location b = location_of(dir + "/Renamed");
  ASSERT_EQ(HRename(a.vRefNum, a.dirID, a.name, b.name), noErr);
  EXPECT_EQ(resource_of(b), "header");
  EXPECT_FALSE(vx_has_sidecar(dir + "/Picture"));
  Location c = location_of(dir + "/Other");
  write_document(c, "other planes", "other header");
  FSSpec sb{b.vRefNum, b.dirID, {}}, sc{c.vRefNum, c.dirID, {}};
  std::memcpy(sb.name, b.name, b.name[0] + 1u);
  std::memcpy(sc.name, c.name, c.name[0] + 1u);
  ASSERT_EQ(FSpExchangeFiles(&sb, &sc), noErr);
  EXPECT_EQ(read_file(dir + "/Renamed"), "other planes");
  EXPECT_EQ(resource_of(b), "other header");
  EXPECT_EQ(resource_of(c), "header");
  ASSERT_EQ(HDelete(c.vRefNum, c.dirID, c.name), noErr);
  ASSERT_EQ(HDelete(b.vRefNum, b.dirID, b.name), noErr);
  EXPECT_FALSE(fs::exists(dir + "/.rsrc"));
}

TEST(ResourceSidecarTest, PlainResourceFilesAndLeftoverForksAreUnchanged) {
  const std::string dir = vx_scratch_dir();
  // A resource file made on its own is still the file's own bytes.
  Location lib = location_of(dir + "/Library");
  HCreateResFile(lib.vRefNum, lib.dirID, lib.name);
  ASSERT_EQ(ResError(), noErr);
  EXPECT_FALSE(vx_has_sidecar(dir + "/Library"));
  EXPECT_GT(fs::file_size(dir + "/Library"), 0u);

  // A fork whose file was removed outside the program is not a new file's.
  Location doc = location_of(dir + "/Doc");
  write_document(doc, "x", "old");
  fs::remove(dir + "/Doc");
  ASSERT_EQ(HCreate(doc.vRefNum, doc.dirID, doc.name, FOURCC("QVE5"), FOURCC("TEXT")), noErr);
  EXPECT_FALSE(vx_has_sidecar(dir + "/Doc"));
  EXPECT_EQ(resource_of(doc), "<no fork>");
}

TEST(ResourceSidecarTest, OpenForkKeepsItsFileFromBeingDeleted) {
  const std::string dir = vx_scratch_dir();
  Location doc = location_of(dir + "/Busy");
  write_document(doc, "planes", "head");
  SInt16 res = HOpenResFile(doc.vRefNum, doc.dirID, doc.name, fsRdPerm);
  ASSERT_GT(res, 0);
  EXPECT_EQ(HDelete(doc.vRefNum, doc.dirID, doc.name), fBsyErr);
  CloseResFile(res);
  EXPECT_EQ(HDelete(doc.vRefNum, doc.dirID, doc.name), noErr);
}

}  // namespace
