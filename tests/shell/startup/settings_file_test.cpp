// The settings file: the records a fresh installation ships with, damaged
// records met at start-up, and the frame placed from a stored layout.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/bigendian.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/app_startup.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/framework/preferences.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/shell/startup/program_run.h"
#include "tests/support/resource_bytes.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Resources of a settings file, read or written as the file holds them
// (`swapped` false) or as the program holds them (the byte-order hook on).
class SettingsFile {
 public:
  SettingsFile(const std::string& path, bool swapped) : swapped_(swapped) {
    if (swapped_) vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    file_ = vx_open_res_path(path, fsRdWrPerm);
  }
  ~SettingsFile() {
    if (file_ > 0) CloseResFile(file_);
    if (swapped_) vx_res_set_swap_hook(nullptr, nullptr);
  }
  bool open() const { return file_ > 0; }
  // The record's bytes; empty when it is not there.
  std::string get(OSType type, SInt16 id, std::string* name = nullptr) {
    UseResFile(file_);
    return read_resource_bytes(type, id, name);
  }
  void put(OSType type, SInt16 id, const std::string& bytes) {
    UseResFile(file_);
    write_resource_bytes(type, id, bytes);
    UpdateResFile(file_);
  }

 private:
  bool swapped_;
  SInt16 file_ = -1;
};

std::string item_of_list3(SInt16 index) {
  Str255 s;
  s[0] = 0;
  GetIndString(s, 3, index);
  return std::string(reinterpret_cast<char*>(s + 1), s[0]);
}

const UInt8* bytes(const std::string& s) { return reinterpret_cast<const UInt8*>(s.data()); }

TEST(ShippedSettings, HoldTheDefaultsOfAFreshInstallation) {
  std::string path = vx_scratch_dir() + "/VELMORIX.SET";
  fs::copy_file(std::string(VX_PROGRAM_DIR) + "/VELMORIX.SET", path);
  app_resource_file = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
  ASSERT_GT(app_resource_file, 0);
  {
    // As stored: only the cursor word of the preferences is big-endian.
    SettingsFile raw(path, false);
    ASSERT_TRUE(raw.open());
    std::string prefs = raw.get(FOURCC("PTRP"), 1);
    ASSERT_EQ(prefs.size(), size_t(kPreferenceRecordSize));
    EXPECT_EQ(get_be16(bytes(prefs) + 2), 1);
    EXPECT_EQ(get_le16(bytes(prefs) + 68), kPrefOptionKitFlag);
    std::string newp = raw.get(FOURCC("NEWP"), 0);
    ASSERT_EQ(newp.size(), size_t(kNewPictureDefaultsSize));
    EXPECT_EQ(get_be32(bytes(newp)), 640u << 16);
    EXPECT_EQ(get_be32(bytes(newp) + 18), 0x00FFFFFFu);
  }
  SettingsFile settings(path, true);
  ASSERT_TRUE(settings.open());
  PreferenceRecord prefs;
  std::string p = settings.get(FOURCC("PTRP"), 1);
  ASSERT_TRUE(decode_preference_record(bytes(p), SInt32(p.size()), &prefs));
  EXPECT_EQ(prefs.version, kPreferenceDefaultsVersion);
  EXPECT_EQ(prefs.flags, kPrefShowCloneSource);
  EXPECT_EQ(prefs.cursor_choice, 1);
  EXPECT_EQ(prefs.selection_margin, kDefaultSelectionMargin);
  // The libraries it names are the program's own defaults.
  EXPECT_EQ(std::string(prefs.startup_brush_library), item_of_list3(2));
  EXPECT_EQ(std::string(prefs.startup_paper_library), item_of_list3(4));
  EXPECT_EQ(std::string(prefs.startup_frisket_library), item_of_list3(6));
  EXPECT_EQ(std::string(prefs.startup_portfolio), item_of_list3(27));
  EXPECT_EQ(std::string(prefs.startup_color_set), item_of_list3(29));

  NewPictureDefaults d;
  std::string n = settings.get(FOURCC("NEWP"), 0);
  ASSERT_TRUE(decode_new_picture_defaults(bytes(n), SInt32(n.size()), &d));
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);
  EXPECT_EQ(d.width_unit, 1);
  EXPECT_EQ(d.height_unit, 1);
  EXPECT_EQ(d.resolution, 75);
  EXPECT_EQ(d.resolution_unit, 1);
  EXPECT_EQ(d.paper_color, 0x00FFFFFFu);

  std::string name;
  std::string folders = settings.get(FOURCC("SVSF"), 0, &name);
  ASSERT_EQ(folders.size(), 1796u);
  EXPECT_EQ(folders.substr(0, 4), "WWWW");
  EXPECT_EQ(name, "Saved SF State");
  EXPECT_EQ(folders.find_first_not_of('\0', 4), std::string::npos) << "every saved folder starts empty";
  // No layout: the frame opens maximised and the main palettes take their places.
  EXPECT_TRUE(settings.get(FOURCC("PLOC"), 0).empty());
  CloseResFile(app_resource_file);
}

std::string be_rect(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right) {
  UInt8 b[8];
  put_be16(b, UInt16(top));
  put_be16(b + 2, UInt16(left));
  put_be16(b + 4, UInt16(bottom));
  put_be16(b + 6, UInt16(right));
  return std::string(reinterpret_cast<char*>(b), 8);
}

TEST(SettingsAtStartup, DamagedRecordsAreRemovedAndTheProgramRunsOnItsDefaults) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  {
    SettingsFile raw(folder + "/VELMORIX.SET", false);
    ASSERT_TRUE(raw.open());
    raw.put(FOURCC("SVSF"), 0, "WWWW" + std::string(36, '\0'));  // tagged, paths cut off
    raw.put(FOURCC("PLOC"), 0, std::string(179, '\0'));
    raw.put(FOURCC("PTRP"), 1, std::string(100, '\x04'));
  }
  ProgramRun run = run_program(folder, "idle\nshot frame.png\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_EQ(run.log.find("alert"), std::string::npos) << run.log;
  EXPECT_TRUE(fs::exists(folder + "/frame.png"));

  SettingsFile settings(folder + "/VELMORIX.SET", true);
  ASSERT_TRUE(settings.open());
  EXPECT_TRUE(settings.get(FOURCC("PLOC"), 0).empty()) << "the short layout was removed";
  PreferenceRecord prefs;
  std::string p = settings.get(FOURCC("PTRP"), 1);
  EXPECT_TRUE(decode_preference_record(bytes(p), SInt32(p.size()), &prefs)) << "defaults replaced the damaged record";
  EXPECT_EQ(prefs.version, kPreferenceDefaultsVersion);
  EXPECT_TRUE(prefs.preference_options & kPrefOptionKitFlag) << "start-up turns the kit option on before the defaults";
  // The quit path wrote whole saved folders in place of the short record.
  EXPECT_EQ(settings.get(FOURCC("SVSF"), 0).size(), 1796u);
}

TEST(SettingsAtStartup, TheFrameTakesItsStoredRectangle) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  {
    // Eighteen rectangles (17 palettes, then the frame at 136) and 18 flag words.
    std::string layout = std::string(136, '\0') + be_rect(40, 30, 540, 730) + std::string(36, '\0');
    ASSERT_EQ(layout.size(), 180u);
    SettingsFile raw(folder + "/VELMORIX.SET", false);
    ASSERT_TRUE(raw.open());
    raw.put(FOURCC("PLOC"), 0, layout);
  }
  ProgramRun run = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // The quit path keeps where the frame stood, under the screen's width.
  SettingsFile raw(folder + "/VELMORIX.SET", false);
  ASSERT_TRUE(raw.open());
  std::string saved = raw.get(FOURCC("PLOC"), 1024);
  ASSERT_EQ(saved.size(), 180u);
  EXPECT_EQ(saved.substr(136, 8), be_rect(40, 30, 540, 730));
}

TEST(SettingsAtStartup, AFrameNobodyCouldReachTakesTheDefaultPlace) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  {
    // No width: a frame of this rectangle has no title bar to drag or close.
    std::string layout = std::string(136, '\0') + be_rect(40, 300, 540, 300) + std::string(36, '\0');
    SettingsFile raw(folder + "/VELMORIX.SET", false);
    ASSERT_TRUE(raw.open());
    raw.put(FOURCC("PLOC"), 0, layout);
  }
  ProgramRun run = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_NE(run.log.find("places off the screen were reset"), std::string::npos) << run.log;
  SettingsFile raw(folder + "/VELMORIX.SET", false);
  ASSERT_TRUE(raw.open());
  EXPECT_EQ(raw.get(FOURCC("PLOC"), 0).substr(136, 8), std::string(8, '\0')) << "the record was written back";
}

TEST(SettingsAtQuit, ADiskThatIsFullIsToldOnceAndTheProgramEndsCleanly) {
  std::string folder = copy_program_folder(vx_scratch_dir());
  const std::string before = read_file(folder + "/VELMORIX.SET");
  // Every write fails from the start; the quit path still has settings to write.
  ProgramRun run = run_program(folder, "idle\nmenu File Quit\nanswer OK\n", {"VELMORIX_DISK_FULL_AFTER=0"});
  EXPECT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
  const std::string said = "shown alert 6: [OK] The settings and the changes to the libraries could not be saved.";
  size_t told = 0;
  for (size_t at = run.log.find(said); at != std::string::npos; at = run.log.find(said, at + 1)) ++told;
  EXPECT_EQ(told, 1u) << run.log;
  EXPECT_EQ(read_file(folder + "/VELMORIX.SET"), before) << "the settings file is as it was";
}

std::string path_field(const std::string& path) {
  std::string f(128, '\0');
  f[0] = char(path.size());
  f.replace(1, path.size(), path);
  return f;
}

TEST(SettingsAtStartup, SavedFolders) {
  // Kept through a run: read at start-up, written back at quit. The copy
  // sits under a short root, so its paths fit a stored path wherever the
  // tree is checked out.
  char root[] = "/tmp/vxsf-XXXXXX";
  ASSERT_NE(mkdtemp(root), nullptr);
  struct RemoveRoot {
    std::string path;
    ~RemoveRoot() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } remove_root{root};
  std::string folder = copy_program_folder(root);
  fs::create_directories(folder + "/PICS");
  const std::string pics = fs::canonical(folder + "/PICS").string() + "\\";
  const std::string home = fs::canonical(folder).string() + "\\";
  ASSERT_LT(pics.size(), 128u) << "the scratch folder's path must fit a stored path";
  {
    SettingsFile raw(folder + "/VELMORIX.SET", false);
    ASSERT_TRUE(raw.open());
    // Entry 0 names a folder of this machine; the others are empty.
    std::string record = "WWWW" + path_field(pics) + std::string(5 * 128 + 1024, '\0');
    raw.put(FOURCC("SVSF"), 0, record);
  }
  ProgramRun run = run_program(folder, "idle\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  SettingsFile raw(folder + "/VELMORIX.SET", false);
  ASSERT_TRUE(raw.open());
  std::string saved = raw.get(FOURCC("SVSF"), 0);
  ASSERT_EQ(saved.size(), 1796u);
  auto field = [&](int i) {
    std::string f = saved.substr(4 + 128 * size_t(i), 128);
    return f.substr(1, size_t(UInt8(f[0])));
  };
  EXPECT_EQ(field(0), pics);
  EXPECT_EQ(field(1), "");
  // The library and picture folders default to the program folder.
  EXPECT_EQ(field(3), home);
  EXPECT_EQ(field(4), home);
}

}  // namespace
