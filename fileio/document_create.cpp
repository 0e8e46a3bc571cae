#include "fileio/document_files.h"

#include <algorithm>
#include <cstring>

#include "fileio/file_streams.h"
#include "resources/resource_ids.h"
#include "shell/framework/volumes.h"
#include "picture/picture_record.h"
#include "platform/base/errors.h"
#include "shell/framework/messages.h"

Boolean last_replaced_same_type = false;

namespace {

// The file being written, remembered from creation to finish.
struct PendingFile {
  bool open = false;
  SInt16 refnum = 0;
  SInt16 volume = 0;
  SInt32 directory = 0;
  Str63 temp_name = {};
  Str63 name = {};
  FInfo info = {};
};
PendingFile pending_file;

void make_temp_name(ConstStringPtr name, Str63 out) {
  static const char kPrefix[] = "~save~";
  size_t p = sizeof kPrefix - 1;
  size_t n = std::min<size_t>(name[0], 31 - p);
  std::memcpy(out + 1, kPrefix, p);
  std::memcpy(out + 1 + p, name + 1, n);
  out[0] = UInt8(p + n);
}

}  // namespace

FSSpec picture_file_spec(const PictureRecord* picture) {
  FSSpec spec{};
  spec.vRefNum = picture->file_volume;
  spec.parID = picture->file_directory;
  std::memcpy(spec.name, picture->file_name, size_t(std::min<int>(picture->file_name[0], 63)) + 1);
  return spec;
}

Boolean create_document_file(PictureRecord* picture, SInt32 needed_bytes, OSType type, OSType creator) {
  PendingFile& pf = pending_file;
  if (pf.open) finish_document_file(picture, false);
  pf = PendingFile{};
  pf.volume = picture->file_volume;
  pf.directory = picture->file_directory;
  std::memcpy(pf.name, picture->file_name, size_t(std::min<int>(picture->file_name[0], 63)) + 1);
  SInt64 needed = std::max<SInt32>(needed_bytes, 0);

  HParamBlockRec pb;
  pb.fileParam.ioNamePtr = pf.name;
  pb.fileParam.ioVRefNum = pf.volume;
  pb.fileParam.ioDirID = pf.directory;
  bool exists = PBHGetFInfo(&pb, false) == noErr;
  FInfo old = exists ? pb.fileParam.ioFlFndrInfo : FInfo{};
  last_replaced_same_type = exists && old.fdType == type && old.fdCreator == creator;
  if (exists) needed = std::max<SInt64>(0, needed - pb.fileParam.ioFlLgLen);
  // A volume that cannot say how much room it has is left to the write to find out.
  SInt64 free_bytes = volume_free_bytes(pf.volume);
  if (free_bytes >= 0 && free_bytes < needed) {
    show_message(res::message::file_not_written_disk_full);
    return false;
  }
  make_temp_name(pf.name, pf.temp_name);
  (void)HDelete(pf.volume, pf.directory, pf.temp_name);  // a leftover of an interrupted save
  if (HCreate(pf.volume, pf.directory, pf.temp_name, creator, type) != noErr) {
    show_message(res::message::file_not_written);
    return false;
  }
  FInfo info{};
  if (last_replaced_same_type) {
    info = old;
  } else {
    (void)HGetFInfo(pf.volume, pf.directory, pf.temp_name, &info);
  }
  info.fdType = type;
  info.fdCreator = creator;
  pf.info = info;
  (void)HSetFInfo(pf.volume, pf.directory, pf.temp_name, &info);
  flush_volume(pf.volume);
  SInt16 ref = 0;
  OSErr err = HOpen(pf.volume, pf.directory, pf.temp_name, fsRdWrPerm, &ref);
  if (err != noErr) {
    show_message(err == tmfoErr ? res::message::disk_full : res::message::file_not_opened_for_writing);
    (void)HDelete(pf.volume, pf.directory, pf.temp_name);
    return false;
  }
  stream_bind_file(&main_file_stream, ref, pf.volume);
  pf.refnum = ref;
  pf.open = true;
  return true;
}

Boolean finish_document_file(PictureRecord*, Boolean keep) {
  PendingFile& pf = pending_file;
  if (!pf.open) return false;
  pf.open = false;
  bool ok = FSClose(pf.refnum) == noErr && keep;
  if (ok) {
    OSErr err = HDelete(pf.volume, pf.directory, pf.name);
    ok = err == noErr || err == fnfErr;
    // Without the old file gone the new one cannot take its name; it is
    // dropped and the old file stays.
    if (ok) {
      err = HRename(pf.volume, pf.directory, pf.temp_name, pf.name);
      if (err != noErr) {
        // The old file is gone: keep the complete new one under its
        // temporary name rather than lose both.
        flush_volume(pf.volume);
        return false;
      }
      (void)HSetFInfo(pf.volume, pf.directory, pf.name, &pf.info);
    }
  }
  if (!ok) (void)HDelete(pf.volume, pf.directory, pf.temp_name);
  flush_volume(pf.volume);
  return ok || !keep;
}
