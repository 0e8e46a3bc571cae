// A headless stand-in with the installer's own resources loaded, drive A: a
// removable disk folder, C: the stand-in root with a bare WINDOWS folder.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "installer/install_ids.h"
#include "installer/install_messages.h"
#include "installer/install_state.h"
#include "installer/setup_ids.h"
#include "platform/host/answers.h"
#include "tests/platform/win/win_fixture.h"
#include "tools/szdd/szdd_compress.h"

// Gives the installer tests their disk, their files and a fresh state. SetUp builds host folders
// under root_, maps disk_ as drive A: and then resets the installer record and the message list,
// which the tests share. Tests write disk files through the host path, let the installer reach
// them by DOS path, and read the results back from the host side.
inline std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Replaces a file that is already there, so a test can put other bytes under the same name. The
// stream closes on return, so the next reader sees the whole file.
inline void spit(const std::string& p, const std::string& data) {
  std::filesystem::create_directories(std::filesystem::path(p).parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(data.data(), std::streamsize(data.size()));
}
// The argument last is the letter that the underscore of the disk name hides: 'E' for
// VELMORIX.EX_, which expands to VELMORIX.EXE.
inline std::string compressed(const std::string& data, char last) {
  auto v = szdd_compress(reinterpret_cast<const uint8_t*>(data.data()), data.size(), last);
  return std::string(v.begin(), v.end());
}

class InstallerTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    std::string error;
    // A failed ASSERT leaves just this function: a derived SetUp still carries on, with disk_
    // empty, and gtest then skips the test body.
    ASSERT_TRUE(vx_win_load_resource_text(vx_main_instance(), ires::resource_text, &error)) << error;
    disk_ = root_ + "/disk1";
    std::filesystem::create_directories(disk_);
    std::filesystem::create_directories(root_ + "/root/WINDOWS/SYSTEM");
    std::filesystem::create_directories(root_ + "/root/TEMP");
    vx_dos_map_drive('A', disk_, DRIVE_REMOVABLE);
    installer() = Installer{};
    installer().instance = vx_main_instance();
    install_forget_messages();
  }
  void TearDown() override {
    installer() = Installer{};
    install_forget_messages();
    WinTest::TearDown();
  }
  // The ids of the boxes shown, in order.
  std::vector<UINT> shown_ids() const {
    std::vector<UINT> v;
    for (const auto& m : install_messages_shown()) v.push_back(m.id);
    return v;
  }
  std::string host(const std::string& dos) const { return vx_dos_to_host_path(dos); }
  std::string disk_;
};
