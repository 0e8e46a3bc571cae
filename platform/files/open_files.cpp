#include "platform/files/open_files.h"
#include "platform/files/resource_sidecar.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/files/catalog.h"
#include "platform/files/files.h"
#include "platform/files/os_errors.h"

namespace {

constexpr int kMaxOpenFiles = 128;
constexpr int64_t kMaxFileSize = 0x7FFFFFFF;  // positions and lengths are signed 32-bit

// Never destroyed: other managers' exit handlers still write and close
// files after static destruction has begun.
std::vector<VxOpenFile>& table() {
  static auto* t = new std::vector<VxOpenFile>(kMaxOpenFiles);
  return *t;
}

struct Injection {
  bool armed = false;
  OSErr err = noErr;
  int64_t left = 0;
};
// Test tool for whole-program runs: VELMORIX_DISK_FULL_AFTER=N makes writes
// fail with a full disk once N more bytes were written.
Injection write_fault_from_environment() {
  const char* v = std::getenv("VELMORIX_DISK_FULL_AFTER");
  if (!v || !*v) return Injection{};
  char* end = nullptr;
  const long long n = std::strtoll(v, &end, 10);
  if (*end != '\0' || n < 0) return Injection{};
  return Injection{true, dskFulErr, n};
}

Injection g_write_fault = write_fault_from_environment();
Injection g_read_fault;

// How many of `n` bytes may move before an injected fault strikes.
int64_t allowance(Injection& inj, int64_t n) {
  if (!inj.armed) return n;
  int64_t a = n < inj.left ? n : inj.left;
  inj.left -= a;
  return a;
}

int64_t file_size(int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

}  // namespace

void vx_files_inject_error(OSErr err, int64_t afterBytes) {
  g_write_fault = Injection{true, err, afterBytes < 0 ? 0 : afterBytes};
}

void vx_files_inject_read_error(OSErr err, int64_t afterBytes) {
  g_read_fault = Injection{true, err, afterBytes < 0 ? 0 : afterBytes};
}

void vx_files_clear_injected_errors() {
  g_write_fault = Injection{};
  g_read_fault = Injection{};
}

int vx_files_open_count() {
  int n = 0;
  for (const VxOpenFile& f : table()) n += f.fd >= 0;
  return n;
}

void vx_files_close_all() {
  for (size_t i = 0; i < table().size(); ++i)
    if (table()[i].fd >= 0) vx_close_path(SInt16(i + 1));
  vx_close_all_wds();
}

VxOpenFile* vx_open_file(SInt16 refNum, OSErr* err) {
  if (refNum <= 0 || refNum > kMaxOpenFiles) {
    *err = rfNumErr;
    return nullptr;
  }
  VxOpenFile& f = table()[refNum - 1];
  if (f.fd < 0) {
    *err = fnOpnErr;
    return nullptr;
  }
  *err = noErr;
  return &f;
}

bool vx_is_open(dev_t dev, ino_t ino, bool* forData, bool* forResource) {
  bool any = false;
  if (forData) *forData = false;
  if (forResource) *forResource = false;
  for (const VxOpenFile& f : table()) {
    if (f.fd < 0 || f.dev != dev || f.ino != ino) continue;
    any = true;
    if (f.resourceFork && forResource) *forResource = true;
    if (!f.resourceFork && forData) *forData = true;
  }
  return any;
}

OSErr vx_open_path(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name, SInt8 permission,
                   bool resourceFork, SInt16* refNum) {
  if (!refNum) return paramErr;
  if (permission < fsCurPerm || permission > fsRdWrShPerm) return paramErr;
  VxDir dir;
  std::string path, leaf;
  OSErr err = vx_resolve_entry(vRefNum, dirID, name, &dir, &path, &leaf);
  if (err) return err;
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return vx_oserr_from_errno(errno);
  if (!S_ISREG(st.st_mode)) return fnfErr;
  // A file with data of its own keeps its resource fork beside it.
  if (resourceFork && vx_has_sidecar(path)) {
    path = vx_sidecar_path(path);
    if (stat(path.c_str(), &st) != 0) return vx_oserr_from_errno(errno);
  }

  // One writer at a time (both forks are the same bytes, unless the fork is
  // kept beside the file); a second
  // writer learns the reference number of the first.
  bool wantWrite = permission != fsRdPerm;
  bool shared = permission == fsRdWrShPerm;
  for (size_t i = 0; i < table().size(); ++i) {
    const VxOpenFile& o = table()[i];
    if (o.fd < 0 || o.dev != st.st_dev || o.ino != st.st_ino || !o.canWrite) continue;
    if (permission == fsCurPerm) {
      wantWrite = false;
    } else if (wantWrite && !(shared && o.sharedWrite)) {
      *refNum = SInt16(i + 1);
      return opWrErr;
    }
  }

  size_t slot = 0;
  while (slot < table().size() && table()[slot].fd >= 0) ++slot;
  if (slot == table().size()) return tmfoErr;

  if (wantWrite && vx_is_locked(path)) {
    if (permission != fsCurPerm) return permErr;
    wantWrite = false;
  }
  // Non-blocking so that a special file put in the entry's place meanwhile
  // cannot hang us; it is refused below.
  int fd = open(path.c_str(), (wantWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && permission == fsCurPerm && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    wantWrite = false;
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) {
    int e = errno;
    if (e == EACCES || e == EPERM) return permErr;
    return vx_oserr_from_errno(e);
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return fnfErr;
  }
  VxOpenFile& f = table()[slot];
  f = VxOpenFile{};
  f.fd = fd;
  f.canWrite = wantWrite;
  f.sharedWrite = shared;
  f.resourceFork = resourceFork;
  f.dev = st.st_dev;
  f.ino = st.st_ino;
  f.vRefNum = dir.vRefNum;
  f.dirID = dir.dirID;
  f.path = path;
  f.linuxName = leaf;
  *refNum = SInt16(slot + 1);
  vx_log("files", std::string(wantWrite ? "open for writing " : "open ") + path);
  return noErr;
}

OSErr vx_close_path(SInt16 refNum) {
  OSErr err;
  VxOpenFile* f = vx_open_file(refNum, &err);
  if (!f) return err;
  int rc = close(f->fd);
  int e = errno;
  if (f->written) vx_mark_dirty(f->path);
  *f = VxOpenFile{};
  return rc == 0 ? OSErr(noErr) : vx_oserr_from_errno(e);
}

OSErr vx_position(VxOpenFile& f, SInt16 posMode, SInt32 posOffset) {
  int64_t eof = file_size(f.fd);
  if (eof < 0) return ioErr;
  int64_t pos;
  switch (posMode & 3) {
    case fsAtMark: return noErr;
    case fsFromStart: pos = posOffset; break;
    case fsFromLEOF: pos = eof + posOffset; break;
    default: pos = f.mark + posOffset; break;
  }
  if (pos < 0) return posErr;
  if (pos > eof) {
    f.mark = eof;
    return eofErr;
  }
  f.mark = pos;
  return noErr;
}

OSErr vx_read_at_mark(VxOpenFile& f, SInt32 count, void* buffer, SInt32* actual) {
  *actual = 0;
  if (count < 0 || (count > 0 && !buffer)) return paramErr;
  int64_t eof = file_size(f.fd);
  if (eof < 0) return ioErr;
  int64_t want = eof - f.mark;
  if (want > count) want = count;
  if (want < 0) want = 0;
  int64_t allowed = allowance(g_read_fault, want);
  int64_t done = 0;
  while (done < allowed) {
    ssize_t n = pread(f.fd, static_cast<char*>(buffer) + done, size_t(allowed - done), f.mark + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      f.mark += done;
      *actual = SInt32(done);
      return vx_oserr_from_errno(errno);
    }
    if (n == 0) break;  // the file shrank under us
    done += n;
  }
  f.mark += done;
  *actual = SInt32(done);
  if (done == count) return noErr;
  if (allowed < want) return g_read_fault.err;
  return eofErr;
}

OSErr vx_write_at_mark(VxOpenFile& f, SInt32 count, const void* buffer, SInt32* actual) {
  *actual = 0;
  if (!f.canWrite) return wrPermErr;
  if (count < 0 || (count > 0 && !buffer)) return paramErr;
  int64_t want = count;
  if (f.mark + want > kMaxFileSize) want = kMaxFileSize - f.mark;
  int64_t allowed = allowance(g_write_fault, want);
  int64_t done = 0;
  OSErr err = noErr;
  while (done < allowed) {
    ssize_t n = pwrite(f.fd, static_cast<const char*>(buffer) + done, size_t(allowed - done),
                       f.mark + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? vx_oserr_from_errno(errno) : OSErr(dskFulErr);
      break;
    }
    done += n;
  }
  if (done > 0) f.written = true;
  f.mark += done;
  *actual = SInt32(done);
  if (err) return err;
  if (allowed < want) return g_write_fault.err;
  if (want < count) return dskFulErr;  // no file grows past 2 GB
  return noErr;
}

OSErr vx_get_eof(VxOpenFile& f, SInt32* eof) {
  int64_t size = file_size(f.fd);
  if (size < 0) return ioErr;
  *eof = SInt32(size > kMaxFileSize ? kMaxFileSize : size);
  return noErr;
}

OSErr vx_set_eof(VxOpenFile& f, SInt32 eof) {
  if (!f.canWrite) return wrPermErr;
  if (eof < 0) return paramErr;
  int64_t old = file_size(f.fd);
  if (old < 0) return ioErr;
  if (eof > old) {
    // Growing reserves the space, as on the Mac, so a full disk shows now.
    int64_t grow = eof - old;
    if (allowance(g_write_fault, grow) < grow) return g_write_fault.err;
    if (fallocate(f.fd, 0, old, grow) != 0) {
      int e = errno;
      if (e == EOPNOTSUPP || e == ENOSYS) {
        if (ftruncate(f.fd, eof) != 0) return vx_oserr_from_errno(errno);
      } else {
        if (ftruncate(f.fd, old) != 0) {}  // give back what was reserved
        return vx_oserr_from_errno(e);
      }
    }
  } else if (eof < old) {
    if (ftruncate(f.fd, eof) != 0) return vx_oserr_from_errno(errno);
  }
  if (f.mark > eof) f.mark = eof;
  f.written = true;
  return noErr;
}

OSErr vx_sync(VxOpenFile& f) {
  if (!f.canWrite) return noErr;
  if (fsync(f.fd) != 0 && errno != EINVAL) return vx_oserr_from_errno(errno);
  return noErr;
}

void vx_open_files_renamed(const std::string& oldPath, const std::string& newPath) {
  for (VxOpenFile& f : table()) {
    if (f.fd < 0) continue;
    if (f.path == oldPath) {
      f.path = newPath;
      f.linuxName = newPath.substr(newPath.rfind('/') + 1);
    } else if (f.path.size() > oldPath.size() && f.path.compare(0, oldPath.size(), oldPath) == 0 &&
               f.path[oldPath.size()] == '/') {
      f.path = newPath + f.path.substr(oldPath.size());
    }
  }
}

OSErr vx_sync_open_files(const std::string& volumeRoot) {
  OSErr result = noErr;
  for (VxOpenFile& f : table()) {
    if (f.fd < 0 || !f.written) continue;
    if (volumeRoot != "/" && f.path.compare(0, volumeRoot.size() + 1, volumeRoot + "/") != 0) continue;
    OSErr err = vx_sync(f);
    if (err && !result) result = err;
  }
  return result;
}
