// The new-picture dialog: the memory estimate, confirming and cancelling
// through queued answers, sizes a picture cannot have, and the values
// remembered for the next New.
#include "shell/new_picture_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/framework/settings_records.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch.h"

namespace {

// Gives every test the program's resources, opened read-only for the dialog itself, and a settings
// file in the scratch area for the remembered values. A test stores values or leaves the record
// out, queues the dialog's answers, runs it, and then looks at the returned values, the log and
// the stored record.
class NewPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_headless_screen(640, 480); }
  void SetUp() override {
    main_screen_rect = Rect{0, 0, 480, 640};
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    app_resource_file = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
    ASSERT_GT(app_resource_file, 0);
    std::string path = vx_scratch_dir() + "/VELMORIX.SET";
    ASSERT_EQ(vx_create_res_path(path), noErr);
    settings_resource_file = vx_open_res_path(path, fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
    vx_log_clear();
  }
  void TearDown() override {
    // Both files are closed while the byte-order hook is still set, because closing can write
    // changed records.
    CloseResFile(settings_resource_file);
    CloseResFile(app_resource_file);
    vx_res_set_swap_hook(nullptr, nullptr);
  }
  // The values go in as the dialog's starting point and come out as its result. As the tests use
  // them, size unit 1 is pixels, 2 inches and 3 centimetres, while resolution unit 1 is per inch
  // and 2 per centimetre.
  struct Answer {
    SInt16 width = 640, height = 480;
    double resolution = 75.0;
    SInt16 wu = 1, hu = 1, ru = 1;
    UInt32 colour = 0x00FFFFFF;
  };
  bool run(Answer* a) {
    return run_new_picture_dialog(&a->width, &a->height, &a->resolution, &a->wu, &a->hu, &a->ru, &a->colour);
  }
  // The resolution is given per inch even when the unit is per centimetre; the unit only says how
  // it is shown. The function returns void because ASSERT_EQ needs that.
  static void remember(double w, SInt16 wu, double h, SInt16 hu, double ppi, SInt16 ru) {
    NewPictureDefaults d;
    d.width = w;
    d.width_unit = wu;
    d.height = h;
    d.height_unit = hu;
    d.resolution = ppi;
    d.resolution_unit = ru;
    d.paper_color = 0x00C0B0A0;
    ASSERT_EQ(save_new_picture_defaults(d), noErr);
  }
};

// The amounts follow from 4 bytes per pixel, rounded up: 100 x 100 is 40,000 bytes, or 40 KB, and
// 513 x 512 is just over 1 MB and so counts as 2. From 1 MB on the unit item changes from 83 to
// 84. A side may be at most 32767, and 32767.4 is refused, so the limit applies before any
// rounding to whole pixels.
TEST(NewPictureEstimate, KilobytesMegabytesAndTheSizeLimit) {
  struct Row {
    double w, h;
    bool fits;
    SInt64 amount;
    SInt16 unit_item;
  } rows[] = {
      {1024, 768, true, 3, 84},        {100, 100, true, 40, 83},         {16, 16, true, 1, 83},
      {0, 0, true, 0, 83},             {512, 512, true, 1, 84},          {513, 512, true, 2, 84},
      {32767, 32767, true, 4096, 84},  {32767.0, 10, true, 2, 84},       {32768, 1, false, 0, 0},
      {1, 33000, false, 0, 0},        {32767.4, 10, false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.w);
    NewPictureEstimate e = estimate_new_picture(r.w, r.h);
    EXPECT_EQ(e.fits, r.fits);
    EXPECT_EQ(e.amount, r.amount);
    EXPECT_EQ(e.unit_item, r.unit_item);
  }
}

TEST(NewPictureEstimate, ResolutionPerCentimetreIsConvertedToPerInch) {
  // 72 * 2.54 = 182.88.
  EXPECT_NEAR(resolution_ppi(72.0, 2), 182.88, 1e-4);
  EXPECT_DOUBLE_EQ(resolution_ppi(300.0, 1), 300.0);
}

TEST_F(NewPicture, CancelWritesNothing) {
  Answer a;
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_FALSE(run(&a));
  EXPECT_EQ(a.width, 640);
  NewPictureDefaults d;
  // Loading fails because there is no record: none was stored before the dialog and Cancel must
  // not create one.
  EXPECT_FALSE(load_new_picture_defaults(&d));
}

TEST_F(NewPicture, OkAnswersPixelsAndRemembersTheValuesAsTyped) {
  remember(10.0, 2, 5.0, 3, 300.0, 1);
  Answer a;
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(run(&a));
  // 10 inches at 300 per inch make 3000 pixels. The 5 cm below are 5 / 2.54 * 300 = 590.55,
  // rounded to 591.
  EXPECT_EQ(a.width, 3000);
  EXPECT_EQ(a.height, 591);  // 5 cm at 300 per inch
  EXPECT_DOUBLE_EQ(a.resolution, 300.0);
  EXPECT_EQ(a.wu, 2);
  EXPECT_EQ(a.hu, 3);
  EXPECT_EQ(a.colour, 0x00C0B0A0u);
  NewPictureDefaults d;
  ASSERT_TRUE(load_new_picture_defaults(&d));
  // What is kept is the 10 inches as entered and not the 3000 pixels, so the next dialog shows the
  // same number and unit.
  EXPECT_DOUBLE_EQ(d.width, 10.0);
  EXPECT_EQ(d.width_unit, 2);
}

TEST_F(NewPicture, WithoutStoredValuesTheIncomingOnesAreShown) {
  Answer a;
  a.width = 800;
  a.height = 600;
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(run(&a));
  EXPECT_EQ(a.width, 800);
  EXPECT_EQ(a.height, 600);
  EXPECT_DOUBLE_EQ(a.resolution, 75.0);
}

TEST_F(NewPicture, TheProgramsFirstValuesMakeAPictureWithoutStoredOnes) {
  // A settings file without the record: the dialog starts from the
  // program's own first values, and OK must take them as they stand.
  const NewPictureSettings first;
  Answer a;
  a.width = first.width;
  a.height = first.height;
  a.resolution = first.resolution;
  a.wu = first.width_unit;
  a.hu = first.height_unit;
  a.ru = first.resolution_unit;
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(run(&a));
  EXPECT_EQ(a.width, 640);
  EXPECT_EQ(a.height, 480);
  // Message 13 is the one for values out of range, so its absence shows that the first values
  // passed the checks.
  EXPECT_FALSE(vx_log_contains("message", "13"));
}

TEST_F(NewPicture, ADamagedStoredRecordIsIgnoredAndRemoved) {
  UInt8 shortRecord[10] = {};
  ASSERT_EQ(replace_settings_record(FOURCC("NEWP"), 0, shortRecord, sizeof shortRecord), noErr);
  Answer a;
  a.width = 300;
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_FALSE(run(&a));
  // Get1Resource searches only the current resource file, so the settings file is made current for
  // the lookup and the former one is put back before the dialog runs again.
  const SInt16 saved = CurResFile();
  UseResFile(settings_resource_file);
  EXPECT_EQ(Get1Resource(FOURCC("NEWP"), 0), nullptr) << "the damaged record is gone even after Cancel";
  UseResFile(saved);
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(run(&a));
  EXPECT_EQ(a.width, 300);  // the incoming values, not the damaged ones
  UseResFile(settings_resource_file);
  Handle h = Get1Resource(FOURCC("NEWP"), 0);
  ASSERT_NE(h, nullptr) << "OK stores a good record again";
  EXPECT_EQ(GetHandleSize(h), kNewPictureDefaultsSize);
  UseResFile(saved);
}

TEST_F(NewPicture, TooLargeAPictureIsRefusedAndTheDialogStays) {
  remember(110.0, 2, 1.0, 2, 300.0, 1);  // 33,000 pixels wide
  Answer a;
  // The three answers are taken in order. Cancel is needed at the end because the refusal brings
  // the user back to the open dialog, which would otherwise wait for another answer.
  ASSERT_TRUE(vx_drive_answer("1"));  // OK, whatever its state
  ASSERT_TRUE(vx_drive_answer("1"));  // the out-of-range message
  ASSERT_TRUE(vx_drive_answer("2"));  // then Cancel
  EXPECT_FALSE(run(&a));
  EXPECT_EQ(a.width, 640);
  EXPECT_TRUE(vx_log_contains("dialogs", "out of range"));
}

TEST_F(NewPicture, APictureWhoseTileGridWouldNotFitIsRefused) {
  // Each side is well below the limit of 32767, so this refusal has to come from the check of the
  // tile count and not from that of the sides.
  remember(40.0, 2, 40.0, 2, 300.0, 1);  // 12,000 x 12,000 pixels: 10,000 tiles
  Answer a;
  ASSERT_TRUE(vx_drive_answer("1"));  // OK
  ASSERT_TRUE(vx_drive_answer("1"));  // the out-of-range message
  ASSERT_TRUE(vx_drive_answer("2"));  // then Cancel
  EXPECT_FALSE(run(&a));
  EXPECT_TRUE(vx_log_contains("message", "13"));
}

TEST_F(NewPicture, AResolutionBelowTheLimitIsRefused) {
  // 0.254 pixels per inch shows as 0.1 per centimetre, below 0.2.
  remember(1.0, 2, 1.0, 2, 0.254, 2);
  Answer a;
  // The answers are again OK, the message, and Cancel in the dialog that stayed open.
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("1"));
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_FALSE(run(&a));
  EXPECT_TRUE(vx_log_contains("dialogs", "out of range"));
}

}  // namespace

#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"

namespace {

// A person types the sizes: the width field starts selected, Tab moves to
// the height, Return confirms.
TEST_F(NewPicture, TypedSizesAreTakenWhenReturnConfirms) {
  // Both sizes are remembered in pixels, so the typed numbers are the resulting width and height
  // without any conversion.
  remember(640.0, 1, 480.0, 1, 72.0, 1);
  Answer a;
  ASSERT_TRUE(vx_drive_answer("manual"));
  bool result = false, ran = false;
  std::string err;
  ASSERT_TRUE(vx_drive_run_script("type 100\nkey tab\ntype 80\nkey return\n", [&] {
    // The step function can be called many times while the script runs. The flag is set before the
    // dialog opens, so a later call, even one made while the dialog is up, cannot open a second
    // one and only takes an event.
    if (!ran) {
      ran = true;
      result = run(&a);
    }
    EventRecord e;
    GetNextEvent(everyEvent, &e);
    return true;
  }, &err)) << err;
  // The script running through is not enough: result stays false unless Return really confirmed
  // the dialog.
  EXPECT_TRUE(result);
  EXPECT_EQ(a.width, 100);
  EXPECT_EQ(a.height, 80);
}

}  // namespace
