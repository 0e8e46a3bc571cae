// Light sets in the settings file: the stored layout, a short or damaged
// set read as far as it holds, loading in reverse order of the set, a save
// under an old name leaving one set of that name, and the thumbnail listed.
#include "color/light_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "color/lights.h"
#include "platform/quickdraw/pictures.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/document_fixture.h"
#include "tests/support/scratch.h"

namespace {

// These tests build stored light sets byte by byte, decode them into the global light list and
// exposure settings, and encode the list again. A set is a header followed by fixed-size light
// records, and the header's count may deliberately disagree with the number of records present.
// The file tests work on a private copy of the settings file, where saving, loading and listing go
// through named resources. Because the lights are global, they are reset after each test.
std::vector<UInt8> set_bytes(UInt16 count, SInt32 lights_stored, float exposure = 1.5f) {
  std::vector<UInt8> b(size_t(kLightSetHeaderSize + kStoredLightSize * lights_stored), 0);
  LightSetHeader h;
  h.count = count;
  // The stored fields are 32-bit words, so a float goes in as its bit pattern and not as a
  // converted number.
  h.exposure = std::bit_cast<UInt32>(exposure);
  for (UInt32& a : h.ambient) a = std::bit_cast<UInt32>(0.25f);
  write_fields(light_set_header_fields, ByteOrder::kMachine, h, b.data(), SInt32(b.size()));
  for (SInt32 k = 0; k < lights_stored; ++k) {
    StoredLight s;
    const float v[8] = {0.1f * float(k + 1), 0.5f, 2.0f, 0, 0, 1, 1.0f, 1.0f};
    for (int i = 0; i < 8; ++i) s.values[i] = std::bit_cast<UInt32>(v[i]);
    // The last byte of the colour grows with the index (0x30, 0x31, 0x32), so a test can tell from
    // the colours in which order the lights were read.
    s.colour = 0x00102030u + UInt32(k);
    write_fields(stored_light_fields, ByteOrder::kMachine, s, b.data() + kLightSetHeaderSize + k * kStoredLightSize,
                 kStoredLightSize);
  }
  return b;
}

class LightSetBytes : public ::testing::Test {
 protected:
  void TearDown() override { reset_lights(); }
};

TEST_F(LightSetBytes, TheLightsReadAreTheCountOrAsManyAsFit) {
  struct Case { UInt16 count; SInt32 stored; SInt16 lights; };
  // The result is the smaller of the two numbers: a count of 5 with 2 records gives 2 lights, and
  // a count of 1 with 3 records leaves the other two unread.
  for (const Case& c : {Case{2, 2, 2}, Case{5, 2, 2}, Case{1, 3, 1}, Case{0, 2, 0}}) {
    const auto b = set_bytes(c.count, c.stored);
    ASSERT_TRUE(decode_light_set(b.data(), SInt32(b.size())));
    EXPECT_EQ(light_count(), c.lights) << c.count << " of " << c.stored;
    EXPECT_EQ(lighting_exposure, 1.5f);
    EXPECT_EQ(lighting_ambient_blue, 0.25f);
  }
  // Shorter than the header: nothing changes.
  reset_lights();
  const auto b = set_bytes(1, 1);
  // One byte short of the header is refused before anything is stored, so the exposure keeps its
  // reset value of 1.0 and does not take the 1.5 in the bytes.
  EXPECT_FALSE(decode_light_set(b.data(), kLightSetHeaderSize - 1));
  EXPECT_EQ(lighting_exposure, 1.0f);
}

TEST_F(LightSetBytes, LoadingReversesTheOrderAndSavingKeepsTheListsOrder) {
  const auto b = set_bytes(3, 3);
  ASSERT_TRUE(decode_light_set(b.data(), SInt32(b.size())));
  std::vector<UInt32> colours;
  for (LightRecord* l = first_light(); l; l = next_light(l)) colours.push_back(l->colour);
  // Each light read goes in at the front of the list, so the last one stored comes out first.
  EXPECT_EQ(colours, (std::vector<UInt32>{0x00102032u, 0x00102031u, 0x00102030u}));
  Handle again = encode_light_set();
  ASSERT_NE(again, nullptr);
  // Encoding walks the list from its front, so loading a set and saving it again turns the stored
  // order round. The first record now carries the colour that was stored last.
  ASSERT_EQ(GetHandleSize(again), kLightSetHeaderSize + 3 * kStoredLightSize);
  StoredLight first;
  read_fields(stored_light_fields, ByteOrder::kMachine, reinterpret_cast<const UInt8*>(*again) + kLightSetHeaderSize,
              kStoredLightSize, &first);
  EXPECT_EQ(first.colour, 0x00102032u);
  // The encoded handle belongs to the caller, who must dispose of it.
  DisposeHandle(again);
}

TEST_F(LightSetBytes, DamagedValuesReadAsZero) {
  auto b = set_bytes(1, 1, NAN);
  // The record is read, changed in one field and written back, which leaves its other values as
  // they were. Index 2 is the distance checked below.
  StoredLight s;
  read_fields(stored_light_fields, ByteOrder::kMachine, b.data() + kLightSetHeaderSize, kStoredLightSize, &s);
  s.values[2] = std::bit_cast<UInt32>(INFINITY);
  write_fields(stored_light_fields, ByteOrder::kMachine, s, b.data() + kLightSetHeaderSize, kStoredLightSize);
  // Values that are not finite do not make the set fail: it still loads, with zero in their place.
  ASSERT_TRUE(decode_light_set(b.data(), SInt32(b.size())));
  EXPECT_EQ(lighting_exposure, 0.0f);
  ASSERT_NE(first_light(), nullptr);
  EXPECT_EQ(first_light()->distance, 0.0f);
}

class LightSetFile : public DocumentTest {
 protected:
  static void SetUpTestSuite() {
    open_program_resources_as_the_programs();
    // The hook is set once the resources are open and removed before they are closed, so it covers
    // exactly the time in which tests run.
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  }
  static void TearDownTestSuite() {
    vx_res_set_swap_hook(nullptr, nullptr);
    close_program_resources_as_the_programs();
  }
  // Each test writes into a copy of the settings file in its own folder.
  void SetUp() override {
    DocumentTest::SetUp();
    const std::string copy = swap_dir + "/VELMORIX.SET";  // the test's own folder
    std::filesystem::copy_file(std::string(VX_PROGRAM_DIR) + "/VELMORIX.SET", copy,
                               std::filesystem::copy_options::overwrite_existing);
    settings_ = vx_open_res_path(copy, fsRdWrPerm);
    ASSERT_GT(settings_, 0);
    saved_settings_ = settings_resource_file;
    // The light set code writes to the file named by this global. Pointing it at the copy keeps
    // the program's own settings file unchanged, and the old value is kept for the teardown.
    settings_resource_file = settings_;
  }
  void TearDown() override {
    reset_lights();
    settings_resource_file = saved_settings_;
    // The check covers a failed open in the setup, where there is no file to close.
    if (settings_ > 0) CloseResFile(settings_);
    settings_ = 0;
    DocumentTest::TearDown();
  }
  // Counts by name and not by number, since two resources of one type may share a name under
  // different numbers; that is the leftover a second save must not produce.
  static int named_count(OSType type, const std::string& name) {
    const SInt16 saved = CurResFile();
    // The calls with a 1 in their name look only in the current resource file, so the copy is made
    // current for the count and the earlier file is restored afterwards.
    UseResFile(settings_);
    int n = 0;
    for (SInt16 i = 1; i <= Count1Resources(type); ++i) {
      // With loading off, the handle is enough to ask for the name without reading the data. The
      // flag is global, so it is switched on again at once. Indexes start at 1.
      SetResLoad(false);
      Handle h = Get1IndResource(type, i);
      SetResLoad(true);
      Str255 got;
      SInt16 id;
      ResType t;
      GetResInfo(h, &id, &t, got);
      // A Str255 holds its length in the first byte and the characters after it, with no closing
      // zero.
      if (std::string(reinterpret_cast<char*>(got + 1), got[0]) == name) ++n;
    }
    UseResFile(saved);
    return n;
  }
  static inline SInt16 settings_ = 0, saved_settings_ = 0;
};

TEST_F(LightSetFile, ASavedSetLoadsBackAndASecondSaveReplacesIt) {
  // The leading byte is the length of the name that follows, as these calls expect.
  const unsigned char kName[] = "\x05Lamps";
  add_light(0.2f, 0.3f, 1.0f, 0, 0, 1, 1.0f, 1.0f, 0x00FF0000);
  add_light(0.7f, 0.6f, 1.0f, 0, 0, 1, 1.0f, 1.0f, 0x0000FF00);  // first in the list
  lighting_exposure = 1.25f;
  ASSERT_TRUE(write_light_set(kName));
  ASSERT_TRUE(make_light_set_picture(kName));
  EXPECT_TRUE(light_set_exists(kName));
  reset_lights();
  ASSERT_TRUE(load_named_light_set(kName));
  EXPECT_EQ(lighting_exposure, 1.25f);
  ASSERT_EQ(light_count(), 2);
  // The list held green, then red, and was saved in that order. Loading puts each light in front
  // of the last, so red comes first.
  EXPECT_EQ(first_light()->colour, 0x00FF0000u) << "the stored order reversed";

  free_light_list();
  add_light(0.5f, 0.5f, 1.0f, 0, 0, 1, 1.0f, 1.0f, 0x000000FF);
  ASSERT_TRUE(write_light_set(kName));
  ASSERT_TRUE(make_light_set_picture(kName));
  // The second save used the same name, so one set and one picture must remain, and the reload
  // below has to find the single new light.
  EXPECT_EQ(named_count(FOURCC("LITE"), "Lamps"), 1);
  EXPECT_EQ(named_count(FOURCC("LITP"), "Lamps"), 1);
  reset_lights();
  ASSERT_TRUE(load_named_light_set(kName));
  EXPECT_EQ(light_count(), 1);

  const auto names = light_set_names();
  // Listed names are plain bytes without the length byte, hence the comparison with the five
  // letters alone.
  EXPECT_NE(std::find(names.begin(), names.end(), std::vector<UInt8>{'L', 'a', 'm', 'p', 's'}), names.end());
  PicHandle thumb = light_set_thumbnail(kName);
  ASSERT_NE(thumb, nullptr);
  const Picture head = vx_picture_header(thumb);
  EXPECT_EQ(head.picFrame.bottom - head.picFrame.top, 64);
  EXPECT_EQ(head.picFrame.right - head.picFrame.left, 65);
  // The thumbnail comes from the resource file, so it is released as a resource.
  ReleaseResource(reinterpret_cast<Handle>(thumb));
  const unsigned char kMissing[] = "\x07Missing";
  EXPECT_FALSE(load_named_light_set(kMissing));
  EXPECT_EQ(light_count(), 1) << "a missing set loads nothing";
}

// The settings file ships sets of its own, each with its thumbnail.
TEST_F(LightSetFile, TheShippedSetsLoadAndAreListed) {
  const auto names = light_set_names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::string(names[0].begin(), names[0].end()), "Spot Light");
  const unsigned char kWarm[] = "\x0DWarm and Cool";
  ASSERT_TRUE(load_named_light_set(kWarm));
  EXPECT_EQ(light_count(), 2);
  EXPECT_FLOAT_EQ(lighting_ambient_red, 0.25f);
  for (LightRecord* l = first_light(); l; l = next_light(l)) {
    // The direction must have length 1 after loading, within a small tolerance for float rounding,
    // and must have a positive z part.
    EXPECT_NEAR(l->vx * l->vx + l->vy * l->vy + l->vz * l->vz, 1.0f, 1e-5f);
    EXPECT_GT(l->vz, 0.0f);
  }
  PicHandle thumb = light_set_thumbnail(kWarm);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(vx_picture_header(thumb).picFrame.right, 65);
  ReleaseResource(reinterpret_cast<Handle>(thumb));
}

}  // namespace
