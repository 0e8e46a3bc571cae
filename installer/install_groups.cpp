/*
 * Holds the installer's one shared state and builds the lists of files for its two disks. Labels,
 * status texts and many file names come from the string table, so installer().instance must be set
 * before install_groups runs. Entries point into the path arrays of the Installer they are given
 * instead of copying them, so later changes to those paths reach the copy, and that Installer must
 * outlive the groups.
 */
#include "installer/install_ids.h"
#include "installer/install_state.h"
#include "platform/win/winres.h"

Installer& installer() {
  static Installer in;
  return in;
}

std::string install_string(UINT id) {
  char buf[512];
  // A string that is not found gives an empty result, and one longer than 511 characters is cut.
  int n = LoadString(installer().instance, id, buf, sizeof buf);
  return std::string(buf, size_t(n > 0 ? n : 0));
}

std::string compressed_file_name(const std::string& name) {
  std::string r = name;
  // README.TXT becomes README.TX_. The test is needed because back() on an empty string is
  // undefined.
  if (!r.empty()) r.back() = '_';
  return r;
}

std::vector<InstallFileGroup> install_groups(Installer& in) {
  auto entry = [&](UINT name, char* dir, UINT status, bool compressed) {
    InstallFileEntry e;
    e.name = install_string(name);
    e.directory = dir;
    e.status = install_string(status);
    e.compressed = compressed ? 1 : 0;
    return e;
  };
  auto support = [&](const char* name, bool onlyWhenMissing = false) {
    InstallFileEntry e;
    e.name = name;
    e.directory = in.destination;
    e.status = install_string(ires::status_support);
    e.compressed = 0;
    e.only_when_missing = onlyWhenMissing ? 1 : 0;
    // The two flags are opposites here: a support file is copied either every time or only when
    // the target has none.
    e.always_copy = onlyWhenMissing ? 0 : 1;
    return e;
  };
  InstallFileGroup one{install_string(ires::disk1_label), {}};
  // probe_install_disk recognises a disk by its group's first file, so the first entry must be one
  // that is on that disk.
  one.entries = {
      entry(ires::program_file, in.destination, ires::status_program, true),
      entry(ires::kit_file, in.destination, ires::status_program, true),
      entry(ires::readme_file, in.destination, ires::status_program, false),
      entry(ires::resource_file, in.destination, ires::status_resources, true),
      // What the program needs to start beside them.
      support("ASIPORT.RSR"),
      support("VELMORIX.WRC"),
  };
  InstallFileGroup two{install_string(ires::disk2_label), {}};
  two.entries = {
      entry(ires::portfolio_file, in.destination, ires::status_portfolio, true),
      entry(ires::color_set_file, in.destination, ires::status_color_sets, true),
      entry(ires::pantone_file, in.destination, ires::status_color_sets, true),
      entry(ires::rgb_file, in.destination, ires::status_color_sets, true),
      entry(ires::help_file, in.destination, ires::status_help, true),
      entry(ires::brush_file, in.destination, ires::status_brushes, true),
      entry(ires::session_file, in.sessions, ires::status_sessions, true),
      support("VELMORIX.BRS"),
      support("VELMORIX.PAP"),
      support("SEPARATE.SEP"),
      support("VELMORIX.POR"),
      support("VELMORIX.VCS"),
      support("VELMORIX.FRS"),
      // The user's sessions and looks: copied only onto a machine without them.
      support("VELMORIX.SET", true),
  };
  return {one, two};
}
