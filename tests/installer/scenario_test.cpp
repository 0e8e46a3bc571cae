// The installation as a new user makes it, with the build's own disks: A: is
// DISK1 (removable), C: a bare WINDOWS folder. INSTALL.EXE starts the copied
// installer, which is waited for as well (this process adopts it).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/installer/installer_fixture.h"
#include "tests/support/screen_check.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuild = std::string(VX_PROGRAM_DIR) + "/..";
const std::string kDisks = kBuild + "/disks";

struct SetupRun {
  int setup = -1, installer = -1;  // exit statuses
  std::string log;
};

// Runs A:\INSTALL.EXE with the script in `folder` and waits for it and the
// program it starts.
SetupRun run_setup(const std::string& folder, const std::string& script) {
  spit(folder + "/script.txt", script);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  pid_t setup = fork();
  if (setup == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("VELMORIX_HOST", "headless", 1);
    setenv("VELMORIX_LOG", (folder + "/log.txt").c_str(), 1);
    setenv("VELMORIX_WINROOT", (folder + "/root").c_str(), 1);
    setenv("VELMORIX_DRIVE", "script.txt", 1);
    setenv("VELMORIX_DRIVES", ("A=" + kDisks + "/DISK1,removable").c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    unsetenv("VELMORIX_SCREEN");
    unsetenv("VELMORIX_HEAP");
    std::string exe = kDisks + "/DISK1/INSTALL.EXE";
    execl(exe.c_str(), exe.c_str(), nullptr);
    _exit(127);
  }
  SetupRun r;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  for (;;) {
    int status = 0;
    pid_t p = waitpid(-1, &status, WNOHANG);
    if (p < 0) break;  // no child left
    if (p == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(0, SIGKILL);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    (p == setup ? r.setup : r.installer) = code;
  }
  r.log = slurp(folder + "/log.txt");
  return r;
}

std::string install_script(const std::string& extra_after_start = "") {
  return "answer Continue\n"
         "answer Continue\n"
         "answer Continue\n" +
         extra_after_start +
         "disk A " + kDisks + "/DISK2\n"
         "answer OK\n"
         "answer OK\n";
}

struct LayoutLine {
  std::string disk, name, how, source;
};
std::vector<LayoutLine> layout() {
  std::vector<LayoutLine> v;
  std::istringstream in(slurp(std::string(VX_SOURCE_DIR) + "/tools/make_disks/disks.txt"));
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream w(l);
    LayoutLine x;
    w >> x.disk >> x.name >> x.how >> x.source;
    v.push_back(x);
  }
  return v;
}

// What the disk file holds when expanded by the outside expander (which
// writes the expanded file beside a copy of it).
std::string msexpand(const std::string& path, const std::string& scratch) {
  std::string dir = scratch + "/msexpand";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(path, dir + "/IN._");
  std::system(("cd '" + dir + "' && msexpand IN._ > /dev/null 2>&1").c_str());
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "IN._") return slurp(e.path().string());
  return "(msexpand wrote nothing)";
}

std::string expected_content(const LayoutLine& f, const std::string& scratch) {
  std::string kind = f.source.substr(0, f.source.find('/')), rest = f.source.substr(f.source.find('/') + 1);
  if (kind == "program") return slurp(std::string(VX_PROGRAM_DIR) + "/" + rest);
  if (kind == "media") return slurp(std::string(VX_SOURCE_DIR) + "/installer/media/" + rest);
  if (kind == "installer") return slurp(kBuild + "/installer/" + rest);
  std::string disk = kDisks + "/DISK" + f.disk + "/" + (f.how == "lz" ? compressed_file_name(f.name) : f.name);
  return f.how == "lz" ? msexpand(disk, scratch) : slurp(disk);
}

int items_in(const std::string& grp) {
  std::istringstream in(slurp(grp));
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l.rfind("item\t", 0) == 0;
  return n;
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = vx_scratch_dir();
    fs::create_directories(folder_ + "/root/WINDOWS");
  }
  std::string installed(const LayoutLine& f) {
    std::string dir = folder_ + "/root/WINDOWS/VELMORA2/";
    return f.name == "ASTRO.SSK" ? dir + "SESSIONS/" + f.name : dir + f.name;
  }
  // Each installed file as the build made it (the user's settings file, once
  // the program has used it, is theirs: `kept_settings` is what it must hold).
  void expect_installed_files(const std::string* kept_settings = nullptr) {
    for (const LayoutLine& f : layout()) {
      if (f.name == "INSTALL.EXE" || f.name == "INSCOPY.EXE" || f.name == "LZEXPAND.CPY" || f.name == "VX.BMP")
        continue;
      if (kept_settings && f.name == "VELMORIX.SET") {
        EXPECT_TRUE(slurp(installed(f)) == *kept_settings);
        continue;
      }
      SCOPED_TRACE(f.name);
      ASSERT_TRUE(fs::exists(installed(f)));
      EXPECT_TRUE(slurp(installed(f)) == expected_content(f, folder_));
    }
    EXPECT_TRUE(slurp(folder_ + "/root/WINDOWS/SYSTEM/LZEXPAND.DLL") == slurp(kBuild + "/installer/LZEXPAND.CPY"));
    EXPECT_TRUE(slurp(folder_ + "/root/TEMP/INSCOPY.EXE") == slurp(kDisks + "/DISK1/INSCOPY.EXE"));
  }
  std::string folder_;
};

TEST_F(ScenarioTest, InstallFromTheDisksThenStartTheProgramFromItsItem) {
  SetupRun r = run_setup(folder_, install_script("wait 60\nshot progress.png\n"));
  ASSERT_EQ(r.setup, 0) << r.log;
  ASSERT_EQ(r.installer, 0) << r.log;
  expect_installed_files();
  EXPECT_NE(r.log.find("messagebox: Tessmark Velmorix version 2.0 Installation: Please insert Tessmark Velmorix, "
                       "Installation Disk 2 into Drive A."),
            std::string::npos);
  EXPECT_NE(r.log.find("notepad: C:\\WINDOWS\\VELMORA2\\READMEV.TXT"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("winexec: C:\\WINDOWS\\NOTEPAD.EXE C:\\WINDOWS\\VELMORA2\\READMEV.TXT"), std::string::npos);
  EXPECT_EQ(items_in(folder_ + "/root/WINDOWS/PROGMAN.GRP"), 1);

  // /usr/bin/python3's configparser reads the association.
  std::string out = folder_ + "/rif.txt";
  std::system(("/usr/bin/python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None); "
               "c.read(sys.argv[1]); print(c['Extensions']['rif'])\" '" + folder_ + "/root/WINDOWS/WIN.INI' > '" + out +
               "'").c_str());
  EXPECT_EQ(slurp(out), "C:\\WINDOWS\\VELMORA2\\VELMORIX.EXE ^.rif\n");

  // The progress window during the copy: its bar is partly filled.
  ASSERT_TRUE(fs::exists(folder_ + "/progress.png"));
  EXPECT_GT(dark_pixels_in(folder_ + "/progress.png", ScreenBox{354, 137, 356, 153}), 20);   // filled from the left
  EXPECT_EQ(dark_pixels_in(folder_ + "/progress.png", ScreenBox{560, 137, 670, 153}), 0);    // white to the right
  EXPECT_GT(dark_pixels_in(folder_ + "/progress.png", ScreenBox{350, 80, 600, 120}), 100);   // status and file

  // The program starts from its item's command line.
  std::istringstream grp(slurp(folder_ + "/root/WINDOWS/PROGMAN.GRP"));
  std::string command;
  for (std::string l; std::getline(grp, l);)
    if (l.rfind("item\t", 0) == 0) command = l.substr(l.find('\t', 5) + 1, l.find('\t', l.find('\t', 5) + 1) - l.find('\t', 5) - 1);
  ASSERT_EQ(command, "C:\\WINDOWS\\VELMORA2\\VELMORIX.EXE");
  std::string program = folder_ + "/root/WINDOWS/VELMORA2/VELMORIX.EXE";
  fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
  spit(folder_ + "/start.txt", "idle\nlog started from its item\nmenu File Quit\n");
  std::string cmd = "cd '" + folder_ + "' && ASAN_OPTIONS=detect_leaks=0 VELMORIX_HOST=headless VELMORIX_WINROOT='" +
                    folder_ + "/root' VELMORIX_DRIVE=start.txt VELMORIX_LOG='" + folder_ + "/start.log' timeout 60 '" +
                    program + "' > '" + folder_ + "/start.err' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(folder_ + "/start.err");
  EXPECT_NE(slurp(folder_ + "/start.log").find("drive: started from its item"), std::string::npos);

  // Again: still one item, the files as the build's, the user's settings kept.
  std::string settings = slurp(folder_ + "/root/WINDOWS/VELMORA2/VELMORIX.SET");
  SetupRun again = run_setup(folder_, install_script());
  ASSERT_EQ(again.installer, 0) << again.log;
  EXPECT_EQ(items_in(folder_ + "/root/WINDOWS/PROGMAN.GRP"), 1);
  expect_installed_files(&settings);
}

// Abort during the first file, Yes: nothing half-written is left, and
// neither the item nor the association is made.
TEST_F(ScenarioTest, AbortLeavesNoPartialFile) {
  SetupRun r = run_setup(folder_, "answer Continue\nanswer Continue\nanswer Continue\nwait 30\nclick 512 182\nanswer Yes\n");
  ASSERT_EQ(r.setup, 0);
  ASSERT_EQ(r.installer, 0) << r.log;
  EXPECT_NE(r.log.find("Installation Aborted!"), std::string::npos) << r.log;
  std::string dir = folder_ + "/root/WINDOWS/VELMORA2";
  ASSERT_TRUE(fs::is_directory(dir));
  for (const LayoutLine& f : layout()) {
    std::string p = dir + "/" + f.name;
    if (fs::exists(p)) EXPECT_TRUE(slurp(p) == expected_content(f, folder_)) << f.name;
  }
  for (auto& e : fs::recursive_directory_iterator(dir)) EXPECT_NE(e.path().string().back(), '$') << e.path();
  EXPECT_FALSE(fs::exists(dir + "/VELMORIX.EXE"));
  EXPECT_FALSE(fs::exists(folder_ + "/root/WINDOWS/PROGMAN.GRP"));
  EXPECT_EQ(slurp(folder_ + "/root/WINDOWS/WIN.INI").find("rif="), std::string::npos);
}

// Every compressed file of the disks expands alike through msexpand and
// through the LZ expansion library (libmspack).
class DisksTest : public InstallerTest {};

TEST_F(DisksTest, EveryDiskFileExpandsAlikeWithMsexpandAndLibmspack) {
  vx_dos_map_drive('B', kDisks, DRIVE_REMOVABLE);
  int compressedFiles = 0;
  for (const LayoutLine& f : layout()) {
    SCOPED_TRACE(f.name);
    std::string diskName = f.how == "lz" ? compressed_file_name(f.name) : f.name;
    std::string path = kDisks + "/DISK" + f.disk + "/" + diskName;
    ASSERT_TRUE(fs::exists(path));
    if (f.how != "lz") continue;
    compressedFiles++;
    std::string viaMsexpand = msexpand(path, root_);
    HFILE dos = _lopen(("B:\\DISK" + f.disk + "\\" + diskName).c_str(), OF_READ);
    ASSERT_NE(dos, HFILE_ERROR);
    HFILE h = LZInit(dos);
    ASSERT_GE(h, 0);
    std::string viaLz;
    std::vector<char> buf(kInstallCopyBlock);
    for (int n; (n = LZRead(h, buf.data(), int(buf.size()))) > 0;) viaLz.append(buf.data(), size_t(n));
    LZClose(h);
    EXPECT_EQ(viaLz.size(), viaMsexpand.size());
    EXPECT_TRUE(viaLz == viaMsexpand);
    if (f.source.rfind("program/", 0) == 0) EXPECT_TRUE(viaLz == slurp(std::string(VX_PROGRAM_DIR) + "/" + f.source.substr(8)));
    // The header keeps the replaced character.
    EXPECT_EQ(slurp(path).at(9), f.name.back());
  }
  EXPECT_EQ(compressedFiles, 10);
}

}  // namespace

namespace {

// The three dialogs as a person sees them (shown and left waiting, then
// answered by keys): caption, the splash picture, labels and fields drawn.
TEST_F(ScenarioTest, DialogsShowTheirPictureAndTexts) {
  SetupRun r = run_setup(folder_,
                         "answer manual\nidle\nshot info.png\nkey return\n"
                         "answer manual\nidle\nshot prefs.png\nkey return\n"
                         "answer manual\nidle\nshot summary.png\nkey escape\nidle\nkey escape\n");
  ASSERT_EQ(r.installer, 0) << r.log;
  EXPECT_NE(r.log.find("dialog: INSTALL_SUMMARY item 402: C:\\WINDOWS\\VELMORA2"), std::string::npos);
  // Each dialog is centred on the 1024 x 768 screen: its caption, picture,
  // labels, field and buttons drawn where a person sees them.
  struct Probe {
    const char* png;
    ScreenBox box;
    int at_least;
  } probes[] = {
      {"info.png", {290, 46, 740, 62}, 3000},    // the caption bar
      {"info.png", {293, 81, 453, 201}, 2000},   // the splash picture
      {"info.png", {517, 84, 722, 126}, 60},     // text 103
      {"info.png", {300, 226, 500, 292}, 80},    // the requirements
      {"info.png", {390, 322, 485, 344}, 20},    // Continue
      {"prefs.png", {322, 86, 500, 100}, 30},    // "Install from Drive \ Directory:"
      {"prefs.png", {322, 109, 345, 127}, 10},   // A:\ in the field
      {"summary.png", {300, 82, 660, 96}, 60},   // text 410
      {"summary.png", {462, 146, 612, 160}, 30}, // the destination
      {"summary.png", {540, 238, 680, 260}, 30}, // Change Selections
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.png) + " " + std::to_string(p.box.left) + "," + std::to_string(p.box.top));
    EXPECT_GE(dark_pixels_in(folder_ + "/" + p.png, p.box), p.at_least);
  }
  // Between the labels, the dialogs' white ground.
  EXPECT_EQ(dark_pixels_in(folder_ + "/summary.png", ScreenBox{300, 100, 700, 120}), 0);
  // Nothing was installed: Change Selections, then Exit.
  EXPECT_FALSE(fs::exists(folder_ + "/root/WINDOWS/VELMORA2"));
}

}  // namespace
