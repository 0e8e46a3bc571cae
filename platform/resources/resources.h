// Resource Manager: resource files in the Macintosh resource-fork layout,
// stored as plain files. Many files may be open; searches start at the
// current file and walk down the chain of files opened before it, to the
// first file opened (the system file; refNum 0 names it).
//
// Resource handles are Memory Manager handles marked as resources. Data of
// the standard types stays in file order (big-endian) in memory; data of the
// program's own types is converted by the swap hook (vx_res_set_swap_hook).
// Every routine sets ResError.
#pragma once
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/mactypes.h"

// Resource attributes (GetResAttrs / SetResAttrs).
constexpr SInt16 resSysHeap = 64;
constexpr SInt16 resPurgeable = 32;
constexpr SInt16 resLocked = 16;
constexpr SInt16 resProtected = 8;
constexpr SInt16 resPreload = 4;
constexpr SInt16 resChanged = 2;

// Resource file (map) attributes.
constexpr SInt16 mapReadOnly = 128;
constexpr SInt16 mapCompact = 64;
constexpr SInt16 mapChanged = 32;

using StringHandle = unsigned char**;

OSErr ResError();

// Opening, creating and closing. Permission is the File Manager's
// (0 current, 1 read, 2 write, 3 read-write, 4 shared read-write). A file
// already open answers its refNum and does not become current.
SInt16 OpenResFile(ConstStringPtr fileName);
SInt16 OpenRFPerm(ConstStringPtr fileName, SInt16 vRefNum, SInt8 permission);
SInt16 HOpenResFile(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, SInt8 permission);
void CreateResFile(ConstStringPtr fileName);
void HCreateResFile(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName);
// Writes the file's changes (UpdateResFile), disposes of its resources'
// handles and closes it. 0 (the system file) is ignored.
void CloseResFile(SInt16 refNum);

// The current file and the search chain.
void UseResFile(SInt16 refNum);
SInt16 CurResFile();
SInt16 HomeResFile(Handle theResource);

// Getting resources. Get* search the chain from the current file; Get1*
// look in the current file only. Indexes run from 1 in the order of the
// file's map (resources added later come after), top file first.
Handle GetResource(ResType theType, SInt16 theID);
Handle Get1Resource(ResType theType, SInt16 theID);
Handle GetNamedResource(ResType theType, ConstStringPtr name);
Handle Get1NamedResource(ResType theType, ConstStringPtr name);
Handle GetIndResource(ResType theType, SInt16 index);
Handle Get1IndResource(ResType theType, SInt16 index);
SInt16 CountResources(ResType theType);
SInt16 Count1Resources(ResType theType);
SInt16 CountTypes();
SInt16 Count1Types();
void GetIndType(ResType* theType, SInt16 index);
void Get1IndType(ResType* theType, SInt16 index);

// With loading off, Get* answer empty handles that LoadResource fills.
void SetResLoad(Boolean load);
// Reads the resource's data when its handle is empty (never loaded, or purged).
void LoadResource(Handle theResource);
// Disposes of the resource's handle; the map keeps the entry.
void ReleaseResource(Handle theResource);
// The handle stays, no longer a resource.
void DetachResource(Handle theResource);

// Information and attributes.
void GetResInfo(Handle theResource, SInt16* theID, ResType* theType, StringPtr name);
// name nullptr keeps the name; an empty string removes it.
void SetResInfo(Handle theResource, SInt16 theID, ConstStringPtr name);
SInt16 GetResAttrs(Handle theResource);
void SetResAttrs(Handle theResource, SInt16 attrs);
// Size of the resource's data in the file (its handle's size once changed).
SInt32 SizeResource(Handle theResource);
inline SInt32 SizeRsrc(Handle theResource) { return SizeResource(theResource); }
inline SInt32 GetResourceSizeOnDisk(Handle theResource) { return SizeResource(theResource); }

// Changing resource files.
void AddResource(Handle theData, ResType theType, SInt16 theID, ConstStringPtr name);
void RemoveResource(Handle theResource);
inline void RmveResource(Handle theResource) { RemoveResource(theResource); }
void ChangedResource(Handle theResource);
// Writes a changed resource's data to its file now.
void WriteResource(Handle theResource);
// Writes every change of the file: a complete new file is written beside
// the old one and renamed over it, so the file on disk is always whole.
void UpdateResFile(SInt16 refNum);
SInt16 UniqueID(ResType theType);
SInt16 Unique1ID(ResType theType);

// Toolbox Utilities strings: 'STR ' id, and item `index` (from 1) of 'STR#' id
// (an empty string when either is missing).
StringHandle GetString(SInt16 stringID);
void GetIndString(StringPtr theString, SInt16 strListID, SInt16 index);

// The program's own types: after every read of a type in the zero-ended
// list, callback(1, index in the list, size, data) converts file order to
// machine order; before every write callback(0, ...) converts back, and
// callback(1, ...) after it so memory stays in machine order. nullptr clears.
using VxResSwapProc = SInt16 (*)(SInt16 direction, SInt16 index, SInt32 size, void* data);
void vx_res_set_swap_hook(const OSType* typeList, VxResSwapProc callback);

// Stand-in openers by Linux path, for tools and tests. vx_open_res_path
// answers the refNum (-1 on error, ResError tells why) and makes the file
// current; vx_create_res_path makes an empty resource file and answers the error.
SInt16 vx_open_res_path(const std::string& path, SInt8 permission);
OSErr vx_create_res_path(const std::string& path);
// Resources of the system file whose data is a whole host file (the system's
// installed fonts): replaces every such resource of the type by the list
// given. False when no system file is open.
struct VxHostFileResource {
  SInt16 id;
  std::string name;
  std::string path;
};
bool vx_res_set_host_file_resources(OSType type, const std::vector<VxHostFileResource>& list);
// The Linux path of an open resource file ("" when refNum is not open).
std::string vx_res_file_path(SInt16 refNum);
