// Forks opened through the File Manager (the Toolbox openers).
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/catalog.h"
#include "platform/files/file_names.h"
#include "platform/files/files.h"
#include "platform/files/open_files.h"
#include "platform/files/resource_sidecar.h"
#include "platform/resources/res_fork.h"
#include "platform/resources/res_fork_posix.h"

namespace {

constexpr OSType kUnknownType = 0x3F3F3F3F;  // '????'

OSErr seek(SInt16 ref, uint64_t pos) {
  if (pos > uint64_t(INT32_MAX)) return posErr;
  return SetFPos(ref, fsFromStart, SInt32(pos));
}

OSErr fm_size(ResFork& f, uint64_t* size) {
  SInt32 eof = 0;
  OSErr err = GetEOF(f.fileRef, &eof);
  if (err) return err;
  *size = uint64_t(eof < 0 ? 0 : eof);
  return noErr;
}

OSErr fm_read(ResFork& f, uint64_t pos, void* buf, uint32_t count) {
  if (pos + count > uint64_t(INT32_MAX)) return eofErr;
  OSErr err = seek(f.fileRef, pos);
  if (err) return err;
  SInt32 n = SInt32(count);
  err = FSRead(f.fileRef, &n, buf);
  if (err == noErr && uint32_t(n) != count) err = eofErr;
  return err;
}

OSErr fm_write(ResFork& f, uint64_t pos, const void* buf, uint32_t count) {
  if (pos + count > uint64_t(INT32_MAX)) return dskFulErr;
  OSErr err = seek(f.fileRef, pos);
  if (err) return err;
  SInt32 n = SInt32(count);
  return FSWrite(f.fileRef, &n, buf);
}

OSErr fm_truncate(ResFork& f, uint64_t size) {
  if (size > uint64_t(INT32_MAX)) return posErr;
  return SetEOF(f.fileRef, SInt32(size));
}

void fm_close(ResFork& f) {
  if (f.fileRef) FSClose(f.fileRef);
  f.fileRef = 0;
}

// A name for the new file beside `name` (at most 31 characters).
void temp_name(ConstStringPtr name, int attempt, Str255 out) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "~%02d.new", attempt % 100);
  size_t slen = std::strlen(suffix);
  size_t keep = name[0];
  if (keep + slen > 31) keep = 31 - slen;
  out[0] = UInt8(keep + slen);
  std::memcpy(out + 1, name + 1, keep);
  std::memcpy(out + 1 + keep, suffix, slen);
}

// New files that an interrupted update left beside the file: nothing else
// writes them (one program instance holds its files), so they are stale.
// The folder is read once; only names this file's updates would make go.
void remove_stale_replacements(const ResFork& f) {
  static const char kSuffix[] = ".new";
  // They are made in the file's folder, also for a fork kept beside the file.
  for (const std::string& entry : vx_dir_listing(fork_parent_of(vx_location_to_path(f.vRefNum, f.dirID, f.name)))) {
    const size_t n = entry.size();
    if (n < 7 || entry.compare(n - 4, 4, kSuffix) != 0 || entry[n - 7] != '~') continue;
    const char tens = entry[n - 6], units = entry[n - 5];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') continue;
    Str255 tmp;
    temp_name(f.name, (tens - '0') * 10 + (units - '0'), tmp);
    std::string leaf;
    if (vx_mac_name_to_linux(tmp, &leaf) == noErr && leaf == entry) HDelete(f.vRefNum, f.dirID, tmp);
  }
}

OSErr fm_replace(ResFork& f, const ResProducer& produce) {
  FInfo info{};
  bool haveInfo = HGetFInfo(f.vRefNum, f.dirID, f.name, &info) == noErr;
  Str255 tmp;
  OSErr err = dupFNErr;
  for (int attempt = 0; attempt < 100 && err == dupFNErr; ++attempt) {
    temp_name(f.name, attempt, tmp);
    err = HCreate(f.vRefNum, f.dirID, tmp, haveInfo ? info.fdCreator : kUnknownType,
                  haveInfo ? info.fdType : kUnknownType);
  }
  if (err) return err;
  SInt16 ref = 0;
  err = HOpen(f.vRefNum, f.dirID, tmp, fsRdWrPerm, &ref);
  if (err) {
    HDelete(f.vRefNum, f.dirID, tmp);
    return err;
  }
  err = produce([ref](const void* bytes, uint32_t count) -> OSErr {
    SInt32 n = SInt32(count);
    return FSWrite(ref, &n, bytes);
  });
  OSErr closeErr = FSClose(ref);
  if (!err) err = closeErr;
  std::string tmpPath = vx_location_to_path(f.vRefNum, f.dirID, tmp);
  if (!err && tmpPath.empty()) err = ioErr;
  if (!err && haveInfo) HSetFInfo(f.vRefNum, f.dirID, tmp, &info);
  if (err) {
    HDelete(f.vRefNum, f.dirID, tmp);
    return err;
  }
  fork_sync_file(tmpPath);
  // The old file's access path is closed before the file is replaced; the
  // fork is then opened again, on the new file.
  FSClose(f.fileRef);
  f.fileRef = 0;
  if (std::rename(tmpPath.c_str(), f.path.c_str()) != 0) {
    err = ioErr;
    HDelete(f.vRefNum, f.dirID, tmp);
  } else {
    fork_sync_folder(fork_parent_of(f.path));
  }
  SInt16 again = 0;
  OSErr openErr = HOpenRF(f.vRefNum, f.dirID, f.name, f.permission, &again);
  if (openErr) {
    f.ops = nullptr;
    f.kind = ResFork::kClosed;
    return err ? err : openErr;
  }
  f.fileRef = again;
  return err;
}

const ResForkOps kFilesOps = {fm_size, fm_read, fm_write, fm_truncate, fm_close, fm_replace};

}  // namespace

// Where a location's resource fork lies: the file itself, or beside it.
std::string fork_path_of(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name) {
  std::string p = vx_location_to_path(vRefNum, dirID, name);
  if (!p.empty() && vx_has_sidecar(p)) p = vx_sidecar_path(p);
  return p;
}

std::string fork_identity_for_location(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name) {
  std::string p = fork_path_of(vRefNum, dirID, name);
  return p.empty() ? p : fork_canonical(p);
}

OSErr fork_open_files(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name, SInt8 permission, ResFork* out) {
  ResFork f;
  f.kind = ResFork::kFiles;
  f.ops = &kFilesOps;
  f.vRefNum = vRefNum;
  f.dirID = dirID;
  std::memcpy(f.name, name, size_t(name[0]) + 1);
  f.path = fork_path_of(vRefNum, dirID, name);
  if (f.path.empty()) return fnfErr;
  SInt16 ref = 0;
  if (permission != fsRdPerm) {
    SInt8 perm = permission == fsCurPerm ? SInt8(fsRdWrPerm) : permission;
    OSErr err = HOpenRF(vRefNum, dirID, name, perm, &ref);
    if (err == noErr) {
      f.writable = true;
      f.permission = perm;
      remove_stale_replacements(f);
    } else if (permission != fsCurPerm || err == fnfErr || err == bdNamErr || err == nsvErr || err == dirNFErr) {
      return err;
    }
  }
  if (!f.writable) {
    OSErr err = HOpenRF(vRefNum, dirID, name, fsRdPerm, &ref);
    if (err) return err;
    f.permission = fsRdPerm;
  }
  f.fileRef = ref;
  *out = std::move(f);
  return noErr;
}

OSErr fork_create_files(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name, const std::string& bytes) {
  OSErr created = HCreate(vRefNum, dirID, name, kUnknownType, kUnknownType);
  if (created && created != dupFNErr) return created;
  // A file being written as data gets its fork beside it.
  if (created == dupFNErr) {
    const std::string path = vx_location_to_path(vRefNum, dirID, name);
    struct stat st{};
    bool data_open = false;
    if (!path.empty() && stat(path.c_str(), &st) == 0) vx_is_open(st.st_dev, st.st_ino, &data_open, nullptr);
    if (data_open && !vx_has_sidecar(path)) {
      OSErr err = vx_create_sidecar(path);
      if (err) return err;
    }
  }
  SInt16 ref = 0;
  OSErr err = HOpenRF(vRefNum, dirID, name, fsRdWrPerm, &ref);
  if (err) return err;
  SInt32 eof = 0;
  err = GetEOF(ref, &eof);
  if (!err && eof != 0) err = dupFNErr;
  if (!err) {
    SInt32 n = SInt32(bytes.size());
    err = FSWrite(ref, &n, bytes.data());
    if (err) SetEOF(ref, 0);
  }
  FSClose(ref);
  if (err && created == noErr) HDelete(vRefNum, dirID, name);
  return err;
}
