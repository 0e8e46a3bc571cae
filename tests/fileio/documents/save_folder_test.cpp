// Save As starts beside the picture's own file when it has one, whatever
// folder the last save dialog was in.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fileio/documents/dialog_document_fixture.h"

namespace {

using SaveFolder = DialogDocumentTest;

TEST_F(SaveFolder, APictureWithAFileIsSavedAgainBesideIt) {
  const std::string own = dir() + "/elsewhere";
  std::filesystem::create_directories(own);
  PictureRecord* p = full_picture();
  name_picture(p, own + "/first.rif");
  p->has_file = true;
  FSSpec chosen;
  ASSERT_TRUE(vx_drive_answer("file second.rif"));  // a bare name: the folder the dialog opened in
  ASSERT_TRUE(run_save_dialog(P("first.rif"), &chosen, p));
  EXPECT_EQ(vx_location_to_path(chosen.vRefNum, chosen.parID, chosen.name), own + "/second.rif");
  // A picture without a file starts where the last save went.
  p->has_file = false;
  ASSERT_TRUE(vx_drive_answer("file third.rif"));
  ASSERT_TRUE(run_save_dialog(P("first.rif"), &chosen, p));
  EXPECT_EQ(vx_location_to_path(chosen.vRefNum, chosen.parID, chosen.name), own + "/third.rif");
  free_annotations_of(p);
}

}  // namespace
