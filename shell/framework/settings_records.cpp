/*
 * A record is replaced by removing the old resource and adding a new one. The resource calls act
 * on the current file, so both entry points make the settings file current and put the caller's
 * file back on every way out.
 */
#include "shell/framework/settings_records.h"

#include <cstring>

#include "shell/framework/volumes.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"

namespace {

// Removes (type, id) from the current resource file.
void remove_current(OSType type, SInt16 id) {
  Handle old = Get1Resource(type, id);
  if (!old) return;
  // RmveResource takes the resource out of the map but leaves its block allocated, so the block is
  // disposed of here.
  RmveResource(old);
  DisposeHandle(old);
}

}  // namespace

void remove_settings_record(OSType type, SInt16 id) {
  SInt16 saved = CurResFile();
  UseResFile(settings_resource_file);
  remove_current(type, id);
  UpdateResFile(settings_resource_file);
  UseResFile(saved);
}

OSErr replace_settings_record(OSType type, SInt16 id, const UInt8* bytes, Size size) {
  SInt16 saved = CurResFile();
  UseResFile(settings_resource_file);
  // The new block first: without it the stored record stays as it was.
  Handle block = NewHandle(size);
  if (!block) {
    OSErr err = MemError();
    UseResFile(saved);
    return err != noErr ? err : OSErr(memFullErr);
  }
  std::memcpy(*block, bytes, size_t(size));
  remove_current(type, id);
  AddResource(block, type, id, reinterpret_cast<ConstStringPtr>(""));
  OSErr err = ResError();
  if (err != noErr) {
    DisposeHandle(block);
    UseResFile(saved);
    return err;
  }
  WriteResource(block);
  err = ResError();
  // Detaching must follow WriteResource and come before DisposeHandle: the map then no longer
  // refers to the block being freed.
  DetachResource(block);
  DisposeHandle(block);
  UpdateResFile(settings_resource_file);
  if (err == noErr) err = ResError();
  flush_volume(program_folder_volume);
  UseResFile(saved);
  return err;
}
