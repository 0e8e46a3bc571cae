#include "platform/files/resource_sidecar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/open_files.h"
#include "platform/files/os_errors.h"

namespace {

constexpr char kFolder[] = ".rsrc";

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(kFolder) : path.substr(0, slash + 1) + kFolder;
}

std::string leaf_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool regular(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The hidden folder goes once it holds no fork.
void remove_folder_if_empty(const std::string& path) { rmdir(folder_of(path).c_str()); }

}  // namespace

std::string vx_sidecar_path(const std::string& path) { return folder_of(path) + "/" + leaf_of(path); }

bool vx_has_sidecar(const std::string& path) { return regular(vx_sidecar_path(path)); }

bool vx_is_sidecar_folder_name(const std::string& leaf) { return leaf == kFolder; }

OSErr vx_create_sidecar(const std::string& path) {
  const std::string folder = folder_of(path);
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return vx_oserr_from_errno(errno);
  const std::string fork = vx_sidecar_path(path);
  struct stat st{};
  if (stat(fork.c_str(), &st) == 0) return st.st_size > 0 || !S_ISREG(st.st_mode) ? OSErr(dupFNErr) : OSErr(noErr);
  const int fd = open(fork.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return vx_oserr_from_errno(errno);
  close(fd);
  return noErr;
}

void vx_sidecar_deleted(const std::string& path) {
  if (unlink(vx_sidecar_path(path).c_str()) == 0) remove_folder_if_empty(path);
}

void vx_sidecar_renamed(const std::string& from, const std::string& to) {
  const std::string a = vx_sidecar_path(from), b = vx_sidecar_path(to);
  // A fork left by a file of the new name that is gone no longer belongs to anything.
  if (!regular(a)) {
    if (regular(b)) vx_sidecar_deleted(to);
    return;
  }
  if (mkdir(folder_of(to).c_str(), 0777) != 0 && errno != EEXIST) return;
  if (std::rename(a.c_str(), b.c_str()) != 0) return;
  vx_open_files_renamed(a, b);
  remove_folder_if_empty(from);
}

void vx_sidecar_exchanged(const std::string& a, const std::string& b) {
  const std::string fa = vx_sidecar_path(a), fb = vx_sidecar_path(b);
  const bool has_a = regular(fa), has_b = regular(fb);
  if (has_a && has_b) {
    if (renameat2(AT_FDCWD, fa.c_str(), AT_FDCWD, fb.c_str(), RENAME_EXCHANGE) != 0) return;
    const std::string parked = fa + std::string(1, '\0') + "exchange";
    vx_open_files_renamed(fa, parked);
    vx_open_files_renamed(fb, fa);
    vx_open_files_renamed(parked, fb);
  } else if (has_a) {
    vx_sidecar_renamed(a, b);
  } else if (has_b) {
    vx_sidecar_renamed(b, a);
  }
}
