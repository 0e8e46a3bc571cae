/*
 * Moves a picture's header and resolution between memory and the '8BIM' resources of a file's
 * fork. Reading and writing follow the same course: remember the current resource file, open the
 * fork and make it current, transfer fixed-size records through the field tables in machine byte
 * order, close the fork and restore the former file. The two helpers work on whichever resource
 * file is current, so they may be called only between those steps.
 */
#include "fileio/psd_resource_form.h"

#include <cstring>

#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"

namespace {

// The first `size` bytes of a resource, or false when it is missing or shorter.
bool read_form_resource(SInt16 id, SInt32 size, UInt8* out) {
  // Get1Resource searches the current resource file alone, so a like-numbered resource in another
  // open file is not picked up.
  Handle h = Get1Resource(kPsdResourceType, id);
  if (h == nullptr) return false;
  const bool whole = GetHandleSize(h) >= size;
  if (whole) std::memcpy(out, *h, size_t(size));
  ReleaseResource(h);
  return whole;
}

// Until AddResource succeeds the handle belongs to this function; afterwards it belongs to the
// resource file. It is therefore detached before disposal, or the file would be left with a
// dangling handle.
bool add_form_resource(SInt16 id, const UInt8* bytes, SInt32 size) {
  Handle h = NewHandle(size);
  if (h == nullptr) return false;
  std::memcpy(*h, bytes, size_t(size));
  static const UInt8 kNoName[1] = {0};
  AddResource(h, kPsdResourceType, id, kNoName);
  if (ResError() != noErr) {
    DisposeHandle(h);
    return false;
  }
  WriteResource(h);
  const bool written = ResError() == noErr;
  DetachResource(h);
  DisposeHandle(h);
  return written;
}

}  // namespace

SInt16 read_psd_form_resources(const FSSpec* file, PsdHeader* header, PsdFoundResolution* resolution) {
  const SInt16 saved = CurResFile();
  const SInt16 fork = HOpenResFile(file->vRefNum, file->parID, file->name, fsRdPerm);
  // Opening a fork can change the current resource file, so it is put back before the failure
  // return.
  UseResFile(saved);
  if (fork == -1) return res::message::file_not_opened_for_writing;
  UseResFile(fork);
  UInt8 b[kPsdResolutionSize];
  SInt16 message = 0;
  if (read_form_resource(kPsdFormHeaderId, kPsdFormHeaderSize, b)) {
    PsdFormHeader f{};
    read_fields(kPsdFormHeaderTable, ByteOrder::kMachine, b, kPsdFormHeaderSize, &f);
    *header = PsdHeader{kPsdSignature, 1, f.channels, f.rows, f.columns, f.depth, f.mode};
    if (read_form_resource(kPsdFormWholeResolutionId, kPsdFormWholeResolutionSize, b)) {
      read_fields(kPsdFormWholeResolutionTable, ByteOrder::kMachine, b, kPsdFormWholeResolutionSize,
                  &resolution->whole);
      resolution->from_whole = true;
    }
    // Both resolution resources may be present; both are handed on, and apply_psd_resolution
    // chooses. Neither is required, unlike the header.
    if (read_form_resource(kPsdResolutionId, kPsdResolutionSize, b)) {
      read_fields(kPsdResolutionTable, ByteOrder::kMachine, b, kPsdResolutionSize, &resolution->info);
      resolution->from_info = true;
    }
  } else {
    message = res::message::unreadable_photoshop;
  }
  CloseResFile(fork);
  UseResFile(saved);
  return message;
}

bool write_psd_form_resources(const FSSpec* file, const PictureRecord* p, bool with_mask) {
  const SInt16 saved = CurResFile();
  HCreateResFile(file->vRefNum, file->parID, file->name);
  if (ResError() != noErr) return false;
  const SInt16 fork = HOpenResFile(file->vRefNum, file->parID, file->name, fsRdWrPerm);
  if (fork == -1) {
    UseResFile(saved);
    return false;
  }
  UseResFile(fork);
  UInt8 head[kPsdFormHeaderSize], info[kPsdResolutionSize];
  const PsdFormHeader h{UInt16(with_mask ? 4 : 3), UInt16(p->height), UInt16(p->width), 8, 3};
  write_fields(kPsdFormHeaderTable, ByteOrder::kMachine, h, head, kPsdFormHeaderSize);
  write_fields(kPsdResolutionTable, ByteOrder::kMachine, psd_resolution_of(p), info, kPsdResolutionSize);
  bool ok = add_form_resource(kPsdFormHeaderId, head, kPsdFormHeaderSize) &&
            add_form_resource(kPsdResolutionId, info, kPsdResolutionSize);
  CloseResFile(fork);
  // Closing writes out the resource map and can fail itself. Its error must be read before
  // UseResFile, which sets ResError anew.
  ok = ok && ResError() == noErr;
  UseResFile(saved);
  return ok;
}
