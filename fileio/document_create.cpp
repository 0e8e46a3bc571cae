#include "fileio/document_files.h"

#include <algorithm>
#include <cstdio>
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

// The temporary file's name: "~save~" and the document's name, or for a
// long name its first characters and a hash of the whole name, so two
// names that differ only at the end never share a temporary file.
void make_temp_name(ConstStringPtr name, Str63 out) {
  static const char kPrefix[] = "~save~";
  constexpr size_t kPrefixLength = sizeof kPrefix - 1;
  constexpr size_t kLongest = 31;
  const size_t n = name[0];
  std::memcpy(out + 1, kPrefix, kPrefixLength);
  if (kPrefixLength + n <= kLongest) {
    std::memcpy(out + 1 + kPrefixLength, name + 1, n);
    out[0] = UInt8(kPrefixLength + n);
    return;
  }
  UInt32 hash = 2166136261u;  // FNV-1a
  for (size_t i = 1; i <= n; ++i) hash = (hash ^ name[i]) * 16777619u;
  char tail[10];
  std::snprintf(tail, sizeof tail, "~%08X", unsigned(hash));
  const size_t keep = kLongest - kPrefixLength - 9;
  std::memcpy(out + 1 + kPrefixLength, name + 1, keep);
  std::memcpy(out + 1 + kPrefixLength + keep, tail, 9);
  out[0] = UInt8(kLongest);
}

bool file_exists(SInt16 volume, SInt32 directory, ConstStringPtr name) {
  FInfo info;
  return HGetFInfo(volume, directory, name, &info) == noErr;
}

// A free name "NAME recovered" (or "NAME recovered 2" ...) within 31 characters.
bool recovered_name(SInt16 volume, SInt32 directory, ConstStringPtr name, Str63 out) {
  for (int n = 1; n < 100; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, n == 1 ? " recovered" : " recovered %d", n);
    const size_t slen = std::strlen(suffix);
    const size_t keep = std::min<size_t>(name[0], 31 - slen);
    std::memcpy(out + 1, name + 1, keep);
    std::memcpy(out + 1 + keep, suffix, slen);
    out[0] = UInt8(keep + slen);
    if (!file_exists(volume, directory, out)) return true;
  }
  return false;
}

}  // namespace

bool (*save_interruption_hook)() = nullptr;

Boolean keep_unfinished_save(SInt16 volume, SInt32 directory, ConstStringPtr name) {
  Str63 temp, kept;
  make_temp_name(name, temp);
  if (!file_exists(volume, directory, temp)) return false;
  // What an interrupted save left is never thrown away: it takes a name of
  // its own beside the document and the user is told where it is.
  if (!recovered_name(volume, directory, name, kept) || HRename(volume, directory, temp, kept) != noErr) {
    show_message_naming(res::message::unfinished_save_stuck, name, temp);
    return true;
  }
  flush_volume(volume);
  show_message_naming(res::message::unfinished_save_kept, name, kept);
  return true;
}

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
  // A leftover of an interrupted save is kept aside; if it could not be, the
  // save stops rather than write over it.
  if (keep_unfinished_save(pf.volume, pf.directory, pf.name) && file_exists(pf.volume, pf.directory, pf.temp_name))
    return false;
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

Boolean pending_document_file(FSSpec* file) {
  const PendingFile& pf = pending_file;
  if (!pf.open) return false;
  *file = FSSpec{pf.volume, pf.directory, {}};
  std::memcpy(file->name, pf.temp_name, size_t(pf.temp_name[0]) + 1);
  return true;
}

Boolean finish_document_file(PictureRecord*, Boolean keep) {
  PendingFile& pf = pending_file;
  if (!pf.open) return false;
  pf.open = false;
  // The new file's bytes reach the disk before it takes the old one's place.
  ParamBlockRec flush{};
  flush.ioParam.ioRefNum = pf.refnum;
  bool ok = keep && PBFlushFile(&flush, false) == noErr;
  ok = FSClose(pf.refnum) == noErr && ok;
  if (!ok) {
    (void)HDelete(pf.volume, pf.directory, pf.temp_name);
    flush_volume(pf.volume);
    return !keep;
  }
  // A crash from here on leaves the complete new file beside the old one.
  if (save_interruption_hook && save_interruption_hook()) return false;
  const FSSpec temp = {pf.volume, pf.directory, {}};
  FSSpec target = temp, written = temp;
  std::memcpy(target.name, pf.name, size_t(pf.name[0]) + 1);
  std::memcpy(written.name, pf.temp_name, size_t(pf.temp_name[0]) + 1);
  OSErr err;
  if (file_exists(pf.volume, pf.directory, pf.name)) {
    // One step: the document's name holds either the old file or the new one.
    err = FSpExchangeFiles(&written, &target);
    if (err == noErr) {
      (void)HSetFInfo(pf.volume, pf.directory, pf.name, &pf.info);
      flush_volume(pf.volume);
      (void)HDelete(pf.volume, pf.directory, pf.temp_name);  // now the old contents
    }
  } else {
    err = HRename(pf.volume, pf.directory, pf.temp_name, pf.name);
    if (err == noErr) (void)HSetFInfo(pf.volume, pf.directory, pf.name, &pf.info);
  }
  if (err != noErr) (void)HDelete(pf.volume, pf.directory, pf.temp_name);
  flush_volume(pf.volume);
  return err == noErr;
}
