// The Resource Manager's own records: open files in the order they were
// opened, each with its map in memory, and the resources' handles.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources/res_fork.h"
#include "platform/resources/res_format.h"
#include "platform/resources/resources.h"

struct ResFileRec;

struct ResEntry {
  ResFileRec* file = nullptr;
  OSType type = 0;
  SInt16 id = 0;
  bool hasName = false;
  std::string name;
  UInt8 attrs = 0;
  // Where the file holds the data: the block's length word and the end of
  // the region the block must lie in. No data on disk for a resource added
  // and not yet written.
  bool onDisk = false;
  uint64_t diskPos = 0;
  uint64_t diskLimit = 0;
  Handle handle = nullptr;  // the resource's handle (may be empty: not loaded or purged)
  // A resource the system lends from a host file (an installed font): its
  // data is that whole file, read when loaded and never written back.
  std::string hostFile;
};

struct ResTypeGroup {
  OSType type = 0;
  std::vector<std::unique_ptr<ResEntry>> entries;  // index order
};

struct ResFileRec {
  SInt16 refNum = 0;
  ResFork fork;
  std::string identity;  // canonical Linux path
  UInt16 attrs = 0;      // map attributes
  bool changed = false;  // the map differs from the file
  uint64_t fileEnd = 0;  // bytes in the file (data written by WriteResource goes here)
  std::vector<ResTypeGroup> groups;  // type order
  bool read_only() const { return !fork.writable || (attrs & mapReadOnly); }
};

struct ResManager {
  std::vector<std::unique_ptr<ResFileRec>> chain;  // [0] is the system file
  ResFileRec* current = nullptr;
  OSErr error = noErr;
  bool load = true;
  std::unordered_map<Handle, ResEntry*> byHandle;
  std::vector<OSType> swapTypes;
  VxResSwapProc swapProc = nullptr;
  SInt16 nextRefNum = 2;
};

ResManager& res_manager();
inline OSErr res_fail(OSErr err) { return res_manager().error = err; }

// refNum 0 is the system file. nullptr when not open.
ResFileRec* res_file(SInt16 refNum);
// The chain from the current file down to the system file.
std::vector<ResFileRec*> res_search_chain();
ResTypeGroup* res_group(ResFileRec* f, OSType type);
ResEntry* res_find_id(ResFileRec* f, OSType type, SInt16 id);
ResEntry* res_find_name(ResFileRec* f, OSType type, ConstStringPtr name);
// The entry a handle belongs to, nullptr for any other handle.
ResEntry* res_entry_of(Handle h);

// Reads the entry's data into its handle (made when there is none), runs
// the swap hook and applies the purgeable and locked attributes.
OSErr res_load_entry(ResEntry* e);
// The size of the entry's data in the file.
OSErr res_disk_size(ResEntry* e, uint32_t* size);
// Handle for an entry: loaded when loading is on, else an empty handle.
Handle res_handle_for(ResEntry* e);
// Forgets the entry's handle (disposing of it when dispose is set).
void res_drop_handle(ResEntry* e, bool dispose);

// The swap hook's index for a type, -1 when the type is not listed.
int res_swap_index(OSType type);
void res_swap(OSType type, SInt16 direction, Handle h);

// Writes all of a file's changes (UpdateResFile's work).
OSErr res_update_file(ResFileRec* f);
// The open file with this canonical path, if any.
ResFileRec* res_open_by_identity(const std::string& identity);
// The bytes of a resource file holding nothing.
std::string res_empty_file_bytes();
// Parses a newly opened fork and adds the file at the top of the chain.
SInt16 res_install_file(ResFork fork, const std::string& identity);
