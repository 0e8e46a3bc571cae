// Parameter-block calls on catalog entries: create, delete, rename, Finder
// and catalog information.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_info.h"
#include "platform/files/file_names.h"
#include "platform/files/files.h"
#include "platform/files/finder_info.h"
#include "platform/files/open_files.h"
#include "platform/files/os_errors.h"
#include "platform/files/pb_done.h"
#include "platform/files/resource_sidecar.h"

namespace {

void entry_changed(const std::string& dirPath) {
  vx_catalog_changed(dirPath);
  vx_mark_dirty(dirPath);
}

bool locked(const std::string& path) { return vx_is_locked(path); }

OSErr create_file(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name) {
  VxDir dir;
  std::string path;
  OSErr err = vx_resolve_entry(vRefNum, dirID, name, &dir, &path);
  if (err) return err;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return vx_oserr_from_errno(errno);
  close(fd);
  // A fork left behind by a file of this name removed outside the program is not the new file's.
  vx_sidecar_deleted(path);
  entry_changed(dir.path);
  vx_log("files", "create " + path);
  return noErr;
}

OSErr delete_entry(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name) {
  VxDir dir;
  std::string path;
  OSErr err = vx_resolve_entry(vRefNum, dirID, name, &dir, &path);
  if (err) return err;
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) return vx_oserr_from_errno(errno);
  if (S_ISDIR(st.st_mode)) {
    if (vx_dir_id_in(dir.vRefNum, vx_canonical_path(path)) == fsRtDirID) return fBsyErr;
    if (rmdir(path.c_str()) != 0) return errno == EEXIST ? OSErr(fBsyErr) : vx_oserr_from_errno(errno);
  } else {
    struct stat target{};
    if (stat(path.c_str(), &target) == 0 && vx_is_open(target.st_dev, target.st_ino, nullptr, nullptr))
      return fBsyErr;
    if (stat(vx_sidecar_path(path).c_str(), &target) == 0 && vx_is_open(target.st_dev, target.st_ino, nullptr, nullptr))
      return fBsyErr;
    if (S_ISREG(st.st_mode) && locked(path)) return fLckdErr;
    if (unlink(path.c_str()) != 0) return vx_oserr_from_errno(errno);
    vx_sidecar_deleted(path);
  }
  entry_changed(dir.path);
  vx_log("files", "delete " + path);
  return noErr;
}

OSErr rename_entry(SInt16 vRefNum, SInt32 dirID, ConstStringPtr oldName, ConstStringPtr newName) {
  VxDir dir;
  std::string from, to, leaf;
  OSErr err = vx_resolve_entry(vRefNum, dirID, oldName, &dir, &from);
  if (err) return err;
  err = vx_mac_name_to_linux(newName, &leaf);
  if (err) return err;
  to = vx_join_path(dir.path, leaf);
  struct stat st{};
  if (lstat(from.c_str(), &st) != 0) return vx_oserr_from_errno(errno);
  if (from == to) return noErr;
  if (S_ISREG(st.st_mode) && locked(from)) return fLckdErr;
  std::string canonicalFrom = S_ISDIR(st.st_mode) ? vx_canonical_path(from) : from;
  if (S_ISDIR(st.st_mode) && vx_dir_id_in(dir.vRefNum, canonicalFrom) == fsRtDirID) return paramErr;
  // Never replace an existing entry.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    int e = errno;
    if (e != EINVAL && e != ENOSYS) return vx_oserr_from_errno(e);
    struct stat other{};
    if (lstat(to.c_str(), &other) == 0) return dupFNErr;
    if (rename(from.c_str(), to.c_str()) != 0) return vx_oserr_from_errno(errno);
  }
  if (S_ISDIR(st.st_mode)) vx_catalog_renamed(canonicalFrom, vx_join_path(dir.path, leaf));
  else vx_sidecar_renamed(from, to);
  vx_open_files_renamed(from, to);
  entry_changed(dir.path);
  vx_log("files", "rename " + from + " to " + to);
  return noErr;
}

// Swaps the contents of two files of one folder in one step (neither is
// ever missing or half written); each name keeps its own Finder info.
OSErr exchange_entries(SInt16 vRefNum, SInt32 dirID, ConstStringPtr a, ConstStringPtr b) {
  VxDir dirA, dirB;
  std::string pathA, pathB;
  OSErr err = vx_resolve_entry(vRefNum, dirID, a, &dirA, &pathA);
  if (err) return err;
  err = vx_resolve_entry(vRefNum, dirID, b, &dirB, &pathB);
  if (err) return err;
  struct stat sa{}, sb{};
  if (lstat(pathA.c_str(), &sa) != 0 || lstat(pathB.c_str(), &sb) != 0) return fnfErr;
  if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode)) return notAFileErr;
  if (pathA == pathB) return noErr;
  if (locked(pathA) || locked(pathB)) return fLckdErr;
  FInfo infoA{}, infoB{};
  const bool haveA = HGetFInfo(vRefNum, dirID, a, &infoA) == noErr;
  const bool haveB = HGetFInfo(vRefNum, dirID, b, &infoB) == noErr;
  if (renameat2(AT_FDCWD, pathA.c_str(), AT_FDCWD, pathB.c_str(), RENAME_EXCHANGE) != 0)
    return vx_oserr_from_errno(errno);
  // Open access paths follow their file's contents to the other name.
  const std::string parked = pathA + std::string(1, '\0') + "exchange";
  vx_open_files_renamed(pathA, parked);
  vx_open_files_renamed(pathB, pathA);
  vx_open_files_renamed(parked, pathB);
  vx_sidecar_exchanged(pathA, pathB);
  if (haveA) HSetFInfo(vRefNum, dirID, a, &infoA);
  if (haveB) HSetFInfo(vRefNum, dirID, b, &infoB);
  entry_changed(dirA.path);
  vx_log("files", "exchange " + pathA + " and " + pathB);
  return noErr;
}

// The name of the index-th entry of a folder (from 1); files only when asked.
bool entry_at_index(const VxDir& dir, int index, bool filesOnly, std::string* leaf) {
  int n = 0;
  for (const std::string& name : vx_dir_listing(dir.path)) {
    if (filesOnly) {
      struct stat st{};
      if (stat(vx_join_path(dir.path, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    }
    if (++n == index) {
      *leaf = name;
      return true;
    }
  }
  return false;
}

void return_name(const std::string& leaf, StringPtr out) {
  if (!out) return;
  Str255 mac;
  if (vx_linux_name_to_mac(leaf, mac)) vx_copy_pstring(mac, out);
}

OSErr get_file_info(VxParamFields* p, SInt32 dirID, bool setFileNumber) {
  VxDir dir;
  std::string path, leaf;
  OSErr err;
  if (p->ioFDirIndex > 0) {
    err = vx_resolve_dir(p->ioVRefNum, dirID, &dir);
    if (err) return err;
    if (!entry_at_index(dir, p->ioFDirIndex, true, &leaf)) return fnfErr;
    path = vx_join_path(dir.path, leaf);
    return_name(leaf, p->ioNamePtr);
  } else {
    err = vx_resolve_entry(p->ioVRefNum, dirID, p->ioNamePtr, &dir, &path, &leaf);
    if (err) return err;
  }
  err = vx_fill_file_info(dir, path, leaf, p);
  if (err) return err;
  p->ioFRefNum = 0;
  if (setFileNumber) {
    struct stat st{};
    stat(path.c_str(), &st);
    p->ioFlNum = SInt32(st.st_ino & 0x7FFFFFFF);
  }
  return noErr;
}

OSErr set_file_info(VxParamFields* p, SInt32 dirID) {
  VxDir dir;
  std::string path, leaf;
  OSErr err = vx_resolve_entry(p->ioVRefNum, dirID, p->ioNamePtr, &dir, &path, &leaf);
  if (err) return err;
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return vx_oserr_from_errno(errno);
  if (!S_ISREG(st.st_mode)) return fnfErr;
  err = vx_write_finder_info(path, p->ioFlFndrInfo, nullptr);
  if (err) return err;
  // A new modification date is taken when it differs by a second or more.
  if (p->ioFlMdDat != 0 && p->ioFlMdDat != vx_mac_time(st.st_mtim.tv_sec)) {
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(vx_unix_time(p->ioFlMdDat));
    times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return vx_oserr_from_errno(errno);
  }
  return noErr;
}

}  // namespace

OSErr PBCreate(ParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, create_file(p->ioVRefNum, 0, p->ioNamePtr));
}

OSErr PBHCreate(HParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, create_file(p->ioVRefNum, p->ioDirID, p->ioNamePtr));
}

OSErr PBDirCreate(HParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  VxDir dir;
  std::string path;
  OSErr err = vx_resolve_entry(p->ioVRefNum, p->ioDirID, p->ioNamePtr, &dir, &path);
  if (err) return vx_pb_done(p, async, err);
  if (mkdir(path.c_str(), 0777) != 0) return vx_pb_done(p, async, vx_oserr_from_errno(errno));
  entry_changed(dir.path);
  p->ioDirID = vx_dir_id_in(dir.vRefNum, vx_canonical_path(path));
  return vx_pb_done(p, async, noErr);
}

OSErr PBDelete(ParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, delete_entry(p->ioVRefNum, 0, p->ioNamePtr));
}

OSErr PBHDelete(HParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, delete_entry(p->ioVRefNum, p->ioDirID, p->ioNamePtr));
}

OSErr PBRename(ParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->ioParam;
  return vx_pb_done(p, async,
                    rename_entry(p->ioVRefNum, 0, p->ioNamePtr, reinterpret_cast<ConstStringPtr>(p->ioMisc)));
}

OSErr PBHRename(HParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->ioParam;
  return vx_pb_done(p, async, rename_entry(p->ioVRefNum, p->ioDirID, p->ioNamePtr,
                                           reinterpret_cast<ConstStringPtr>(p->ioMisc)));
}

OSErr FSpExchangeFiles(const FSSpec* source, const FSSpec* dest) {
  if (!source || !dest) return paramErr;
  if (source->vRefNum != dest->vRefNum || source->parID != dest->parID) return diffVolErr;
  return exchange_entries(source->vRefNum, source->parID, source->name, dest->name);
}

OSErr PBGetFInfo(ParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, get_file_info(p, 0, true));
}

// The directory id stays as given, so an indexed loop can reuse the block.
OSErr PBHGetFInfo(HParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, get_file_info(p, p->ioDirID, false));
}

OSErr PBSetFInfo(ParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, set_file_info(p, 0));
}

OSErr PBHSetFInfo(HParmBlkPtr pb, Boolean async) {
  VxParamFields* p = &pb->fileParam;
  return vx_pb_done(p, async, set_file_info(p, p->ioDirID));
}

// ioFDirIndex > 0: the index-th entry of folder ioDirID; 0: the entry named
// (the folder itself when the name is empty); < 0: the folder itself. For a
// file ioDirID receives its file number, for a folder its directory id.
OSErr PBGetCatInfo(CInfoPBPtr pb, Boolean async) {
  VxParamFields* p = &pb->hFileInfo;
  VxDir dir;
  OSErr err = vx_resolve_dir(p->ioVRefNum, p->ioDirID, &dir);
  if (err) return vx_pb_done(p, async, err);
  std::string leaf;
  bool self = p->ioFDirIndex < 0 || (p->ioFDirIndex == 0 && (!p->ioNamePtr || p->ioNamePtr[0] == 0));
  if (self) {
    if (p->ioFDirIndex < 0 && p->ioNamePtr) {
      const VxVolume* v = vx_volume_by_ref(dir.vRefNum);
      if (dir.dirID == fsRtDirID && v) vx_copy_pstring(v->name, p->ioNamePtr);
      else return_name(dir.path.substr(dir.path.rfind('/') + 1), p->ioNamePtr);
    }
    return vx_pb_done(p, async, vx_fill_dir_info(dir, p));
  }
  if (p->ioFDirIndex > 0) {
    if (!entry_at_index(dir, p->ioFDirIndex, false, &leaf)) return vx_pb_done(p, async, fnfErr);
    return_name(leaf, p->ioNamePtr);
  } else {
    err = vx_mac_name_to_linux(p->ioNamePtr, &leaf);
    if (err) return vx_pb_done(p, async, err);
  }
  std::string path = vx_join_path(dir.path, leaf);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return vx_pb_done(p, async, vx_oserr_from_errno(errno));
  if (S_ISDIR(st.st_mode)) {
    VxDir sub{dir.vRefNum, 0, vx_canonical_path(path)};
    sub.dirID = vx_dir_id_in(dir.vRefNum, sub.path);
    if (sub.dirID == 0) return vx_pb_done(p, async, dirNFErr);
    // A folder reached through a link keeps the parent it was found in.
    err = vx_fill_dir_info(sub, p);
    if (err == noErr) p->ioDrParID = dir.dirID;
    return vx_pb_done(p, async, err);
  }
  err = vx_fill_file_info(dir, path, leaf, p);
  if (err == noErr) {
    p->ioFRefNum = 0;
    p->ioDirID = SInt32(st.st_ino & 0x7FFFFFFF);
  }
  return vx_pb_done(p, async, err);
}
