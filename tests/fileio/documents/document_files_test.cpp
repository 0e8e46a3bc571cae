// Open and save through the file dialogs (answered from the queue), the
// format of a name's extension, and the Finder information of a replaced file.
#include <gtest/gtest.h>

#include "fileio/document_files.h"
#include "resources/resource_ids.h"
#include "picture/picture_globals.h"
#include "platform/host/answers.h"
#include "tests/fileio/riff/riff_fixture.h"

namespace {

const unsigned char* pstr(const char* s) {
  static Str255 buf;
  buf[0] = UInt8(std::strlen(s));
  std::memcpy(buf + 1, s, buf[0]);
  return buf;
}

TEST(FormatFromExtension, FirstRecognisedExtensionDecides) {
  const struct {
    const char* name;
    SInt16 format;
  } cases[] = {{"a.rif", 1},     {"A.TIF", 2},    {"x.pct", 3},  {"x.bmp", 6},   {"x.PcX", 7},
               {"x.tga", 8},     {"x.eps", 9},    {"x.psd", 4},  {"a.tif.zzz", 2}, {"a.zzz.rif", 1},
               {"noext", -1},    {"a.ri", -1},    {"a.rifle", 1}, {".rif", 1}, {"a.jpg", -1}};
  for (const auto& c : cases) {
    Str255 p;
    p[0] = UInt8(std::strlen(c.name));
    std::memcpy(p + 1, c.name, p[0]);
    EXPECT_EQ(format_from_extension(p), c.format) << c.name;
  }
}

class DocumentTest : public RiffTest {
 protected:
  void TearDown() override {
    host_clear_answers();
    RiffTest::TearDown();
  }
  void answer_file(const std::string& path) {
    HostAnswer a;
    a.kind = HostAnswerKind::File;
    a.text = path;
    host_queue_answer(a);
  }
};

TEST_F(DocumentTest, SaveAsNamesTheDocumentAndOpenReadsItBack) {
  PictureRecord* p = full_picture();
  std::memcpy(p->file_name, pstr("Untitled"), 9);
  answer_file(file_path("bad.xyz"));  // refused: no known extension
  answer_file(file_path("Painting.RIF"));
  ASSERT_TRUE(save_document(p, false));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p->file_name + 1), p->file_name[0]), "Painting.RIF");
  EXPECT_TRUE(p->has_file);
  EXPECT_EQ(host_answers_queued(), 0u);
  // Save again: no dialog.
  paint(&p->pixel_grid, 150, 130, 31);
  ASSERT_TRUE(save_document(p, false));
  answer_file(file_path("Painting.RIF"));
  PictureRecord* back = read_document_file(nullptr, false);
  ASSERT_NE(back, nullptr);
  read_.push_back(back);
  EXPECT_EQ(check(&back->pixel_grid, 150, 130, 31), "");
  EXPECT_EQ(back->file_format, kFormatNative);
  EXPECT_EQ(back->picture_paper_color, 0x00E0D0C0u);
  EXPECT_TRUE(back->has_file);
  free_annotations_of(p);
}

TEST_F(DocumentTest, CancelledSaveAsKeepsTheDocument) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path("kept.rif"));
  HostAnswer cancel;
  cancel.kind = HostAnswerKind::Cancel;
  host_queue_answer(cancel);
  EXPECT_FALSE(save_document_as(p));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p->file_name + 1), p->file_name[0]), "kept.rif");
  EXPECT_EQ(p->file_format, kFormatNative);
  free_annotations_of(p);
}

TEST_F(DocumentTest, ReplacingAFileOfTheSameTypeKeepsItsFinderFlags) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  FSSpec spec = spec_for_path(file_path());
  FInfo info{};
  ASSERT_EQ(HGetFInfo(spec.vRefNum, spec.parID, spec.name, &info), noErr);
  info.fdFlags = kIsStationery | kHasBeenInited;
  info.fdLocation = Point{12, 34};
  ASSERT_EQ(HSetFInfo(spec.vRefNum, spec.parID, spec.name, &info), noErr);
  ASSERT_EQ(write_riff_file(p), 0);
  EXPECT_TRUE(last_replaced_same_type);
  FInfo after{};
  ASSERT_EQ(HGetFInfo(spec.vRefNum, spec.parID, spec.name, &after), noErr);
  EXPECT_EQ(after.fdType, FOURCC("RIFF"));
  EXPECT_EQ(after.fdFlags, info.fdFlags);
  EXPECT_EQ(after.fdLocation.h, 34);
  // A file of another type is replaced with fresh Finder information.
  info.fdType = FOURCC("TIFF");
  ASSERT_EQ(HSetFInfo(spec.vRefNum, spec.parID, spec.name, &info), noErr);
  ASSERT_EQ(write_riff_file(p), 0);
  EXPECT_FALSE(last_replaced_same_type);
  ASSERT_EQ(HGetFInfo(spec.vRefNum, spec.parID, spec.name, &after), noErr);
  EXPECT_EQ(after.fdType, FOURCC("RIFF"));
  EXPECT_EQ(after.fdFlags & kIsStationery, 0);
  free_annotations_of(p);
}

TEST_F(DocumentTest, FileOfAnUnknownTypeOpensNothing) {
  write_host_file(file_path("notes.txt"), {'h', 'i'});
  FSSpec spec = spec_for_path(file_path("notes.txt"));
  EXPECT_EQ(read_document_file(&spec, false), nullptr);
  EXPECT_EQ(vx_files_open_count(), 0);
}

TEST_F(DocumentTest, ADamagedFileSaysWhyAndOpensNothing) {
  const struct {
    const char* name;
    SInt16 message;
  } cases[] = {
      {"scan.tif", res::message::unreadable_file},
      {"art.bmp", res::message::unreadable_bmp},
      {"photo.psd", res::message::unreadable_photoshop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_host_file(file_path(c.name), {'I', 'I', 42, 0});
    FSSpec spec = spec_for_path(file_path(c.name));
    vx_log_clear();
    EXPECT_EQ(read_document_file(&spec, false), nullptr);
    EXPECT_TRUE(vx_log_contains("message", std::to_string(c.message)));
    EXPECT_EQ(vx_files_open_count(), 0);
  }
}

}  // namespace
