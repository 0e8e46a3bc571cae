// The File Manager: volumes, folders and files over the Linux file system.
//
// Volumes are Linux mount points (the root is the volume "Linux"); every
// folder gets a directory id that stays the same for the session (a volume's
// root is 2). Volume reference numbers are small negative numbers, working
// directory reference numbers are negative numbers below -16384, and file
// reference numbers are positive. A file name is always one path component
// in the Macintosh character set; it is converted to UTF-8 for Linux.
//
// A file's resource fork is the file's own bytes (resource files are plain
// files here). The Finder type and creator live in an extended attribute;
// where the file system has none they come from the file name's extension.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/mactypes.h"

// Open permissions.
enum : SInt8 {
  fsCurPerm = 0,     // whatever is allowed: read/write unless already open for writing
  fsRdPerm = 1,
  fsWrPerm = 2,
  fsRdWrPerm = 3,
  fsRdWrShPerm = 4,  // read/write, shared with other writers
};

// Positioning modes (ioPosMode, SetFPos).
enum : SInt16 {
  fsAtMark = 0,
  fsFromStart = 1,
  fsFromLEOF = 2,
  fsFromMark = 3,
};

// Well-known directory ids.
enum : SInt32 {
  fsRtParID = 1,  // the parent of a volume's root
  fsRtDirID = 2,  // a volume's root
};

// ioFlAttrib bits.
enum : SInt8 {
  kioFlAttribLockedMask = 0x01,
  kioFlAttribResOpenMask = 0x04,
  kioFlAttribDataOpenMask = 0x08,
  kioFlAttribDirMask = 0x10,
  kioFlAttribFileOpenMask = SInt8(0x80),
};

// Finder flags (fdFlags).
enum : UInt16 {
  kIsOnDesk = 0x0001,
  kHasBeenInited = 0x0100,
  kHasCustomIcon = 0x0400,
  kIsStationery = 0x0800,
  kNameLocked = 0x1000,
  kHasBundle = 0x2000,
  kIsInvisible = 0x4000,
  kIsAlias = 0x8000,
};

struct FInfo {
  OSType fdType;
  OSType fdCreator;
  UInt16 fdFlags;
  Point fdLocation;
  SInt16 fdFldr;
};

struct FXInfo {
  SInt16 fdIconID;
  SInt16 fdUnused[3];
  SInt8 fdScript;
  SInt8 fdXFlags;
  SInt16 fdComment;
  SInt32 fdPutAway;
};

struct DInfo {
  Rect frRect;
  UInt16 frFlags;
  Point frLocation;
  SInt16 frView;
};

struct DXInfo {
  Point frScroll;
  SInt32 frOpenChain;
  SInt8 frScript;
  SInt8 frXFlags;
  SInt16 frComment;
  SInt32 frPutAway;
};

// A file location (FSSpec): volume, parent directory id and name.
struct FSSpec {
  SInt16 vRefNum;
  SInt32 parID;
  Str63 name;
};

using IOCompletionProcPtr = void (*)(void* paramBlock);

// Every field of every parameter block in one plain record, so that a block
// filled through one view (ioParam, fileParam, hFileInfo, ...) reads the same
// through another, as callers expect. Fields that share a slot on the Mac
// share one here too, except the Finder information of files and of folders.
// A block starts zeroed (`HParamBlockRec pb;`).
struct VxParamFields {
  void* qLink;
  SInt16 qType;
  SInt16 ioTrap;
  Ptr ioCmdAddr;
  IOCompletionProcPtr ioCompletion;
  OSErr ioResult;
  StringPtr ioNamePtr;
  SInt16 ioVRefNum;

  // I/O (open, read, write, position, EOF)
  union { SInt16 ioRefNum; SInt16 ioFRefNum; };
  union { SInt8 ioVersNum; SInt8 ioFVersNum; };
  SInt8 ioPermssn;
  Ptr ioMisc;  // PBHRename: the new name
  Ptr ioBuffer;
  SInt32 ioReqCount;
  SInt32 ioActCount;
  SInt16 ioPosMode;
  SInt32 ioPosOffset;

  // Files and catalog entries
  SInt16 ioFDirIndex;  // >0 index in the folder, 0 by name, <0 the folder itself (catalog)
  SInt8 ioFlAttrib;
  SInt8 ioFlVersNum;
  SInt8 ioACUser;
  FInfo ioFlFndrInfo;  // files
  DInfo ioDrUsrWds;    // folders
  union { SInt32 ioDirID; SInt32 ioDrDirID; SInt32 ioFlNum; SInt32 ioWDDirID; };
  union { UInt16 ioFlStBlk; UInt16 ioDrNmFls; };
  SInt32 ioFlLgLen;
  SInt32 ioFlPyLen;
  UInt16 ioFlRStBlk;
  SInt32 ioFlRLgLen;
  SInt32 ioFlRPyLen;
  union { UInt32 ioFlCrDat; UInt32 ioDrCrDat; };
  union { UInt32 ioFlMdDat; UInt32 ioDrMdDat; };
  union { UInt32 ioFlBkDat; UInt32 ioDrBkDat; };
  FXInfo ioFlXFndrInfo;  // files
  DXInfo ioDrFndrInfo;    // folders
  union { SInt32 ioFlParID; SInt32 ioDrParID; };
  SInt32 ioFlClpSiz;

  // Volumes
  SInt16 ioVolIndex;  // >0 index of the volume, 0 by name or number, <0 by name only
  UInt32 ioVCrDate;
  union { UInt32 ioVLsMod; UInt32 ioVLsBkUp; };
  UInt16 ioVAtrb;
  UInt16 ioVNmFls;
  UInt16 ioVDirSt;
  SInt16 ioVBlLn;
  UInt16 ioVNmAlBlks;
  SInt32 ioVAlBlkSiz;
  SInt32 ioVClpSiz;
  UInt16 ioAlBlSt;
  union { UInt32 ioVNxtFNum; UInt32 ioVNxtCNID; };
  UInt16 ioVFrBlk;
  UInt16 ioVSigWord;
  SInt16 ioVDrvInfo;
  SInt16 ioVDRefNum;
  SInt16 ioVFSID;
  UInt32 ioVBkUp;
  UInt16 ioVSeqNum;
  UInt32 ioVWrCnt;
  UInt32 ioVFilCnt;
  UInt32 ioVDirCnt;
  SInt32 ioVFndrInfo[8];

  // Working directories
  SInt16 ioWDIndex;
  SInt32 ioWDProcID;
  SInt16 ioWDVRefNum;
};

using IOParam = VxParamFields;
using FileParam = VxParamFields;
using VolumeParam = VxParamFields;
using HIOParam = VxParamFields;
using HFileParam = VxParamFields;
using HVolumeParam = VxParamFields;
using HFileInfo = VxParamFields;
using DirInfo = VxParamFields;

union ParamBlockRec {
  ParamBlockRec() : ioParam{} {}
  VxParamFields ioParam;
  VxParamFields fileParam;
  VxParamFields volumeParam;
};
union HParamBlockRec {
  HParamBlockRec() : ioParam{} {}
  VxParamFields ioParam;
  VxParamFields fileParam;
  VxParamFields volumeParam;
};
union CInfoPBRec {
  CInfoPBRec() : hFileInfo{} {}
  VxParamFields hFileInfo;
  VxParamFields dirInfo;
};
struct WDPBRec : VxParamFields {
  WDPBRec() : VxParamFields{} {}
};

using ParmBlkPtr = ParamBlockRec*;
using HParmBlkPtr = HParamBlockRec*;
using CInfoPBPtr = CInfoPBRec*;
using WDPBPtr = WDPBRec*;

// ---- Parameter-block calls. They run to completion; with `async` the
// completion routine (when set) is called before they return.
OSErr PBOpen(ParmBlkPtr pb, Boolean async);
OSErr PBOpenRF(ParmBlkPtr pb, Boolean async);
OSErr PBHOpen(HParmBlkPtr pb, Boolean async);
OSErr PBHOpenRF(HParmBlkPtr pb, Boolean async);
OSErr PBClose(ParmBlkPtr pb, Boolean async);
OSErr PBRead(ParmBlkPtr pb, Boolean async);
OSErr PBWrite(ParmBlkPtr pb, Boolean async);
OSErr PBGetFPos(ParmBlkPtr pb, Boolean async);
OSErr PBSetFPos(ParmBlkPtr pb, Boolean async);
OSErr PBGetEOF(ParmBlkPtr pb, Boolean async);  // the end of file travels in ioMisc
OSErr PBSetEOF(ParmBlkPtr pb, Boolean async);
OSErr PBFlushFile(ParmBlkPtr pb, Boolean async);
OSErr PBCreate(ParmBlkPtr pb, Boolean async);
OSErr PBHCreate(HParmBlkPtr pb, Boolean async);
OSErr PBDirCreate(HParmBlkPtr pb, Boolean async);  // ioDirID receives the new folder's id
OSErr PBDelete(ParmBlkPtr pb, Boolean async);
OSErr PBHDelete(HParmBlkPtr pb, Boolean async);
OSErr PBRename(ParmBlkPtr pb, Boolean async);      // new name in ioMisc
OSErr PBHRename(HParmBlkPtr pb, Boolean async);    // new name in ioMisc
OSErr PBGetFInfo(ParmBlkPtr pb, Boolean async);
OSErr PBHGetFInfo(HParmBlkPtr pb, Boolean async);  // ioDirID is left as given
OSErr PBSetFInfo(ParmBlkPtr pb, Boolean async);
OSErr PBHSetFInfo(HParmBlkPtr pb, Boolean async);
// ioFDirIndex > 0: that entry of folder ioDirID; 0: the entry named (the
// folder itself for no name); < 0: the folder itself. ioDirID receives the
// folder's id, or a file's number: set it again before the next index.
OSErr PBGetCatInfo(CInfoPBPtr pb, Boolean async);
OSErr PBGetVInfo(ParmBlkPtr pb, Boolean async);
OSErr PBHGetVInfo(HParmBlkPtr pb, Boolean async);
OSErr PBFlushVol(ParmBlkPtr pb, Boolean async);
OSErr PBGetVol(ParmBlkPtr pb, Boolean async);
// ioNamePtr may name a volume ("Name" or "Name:") or give an absolute Linux
// path of a folder (with or without a closing backslash).
OSErr PBSetVol(ParmBlkPtr pb, Boolean async);
OSErr PBHGetVol(WDPBPtr pb, Boolean async);
OSErr PBHSetVol(WDPBPtr pb, Boolean async);
OSErr PBOpenWD(WDPBPtr pb, Boolean async);
OSErr PBCloseWD(WDPBPtr pb, Boolean async);
OSErr PBGetWDInfo(WDPBPtr pb, Boolean async);

// ---- High-level calls. `vRefNum` may be a volume, a working directory or 0
// (the default folder); `dirID` 0 means the folder `vRefNum` stands for.
OSErr FSOpen(ConstStringPtr fileName, SInt16 vRefNum, SInt16* refNum);
OSErr OpenRF(ConstStringPtr fileName, SInt16 vRefNum, SInt16* refNum);
OSErr HOpen(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, SInt8 permission, SInt16* refNum);
OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, SInt8 permission, SInt16* refNum);
OSErr HOpenRF(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, SInt8 permission, SInt16* refNum);
OSErr FSClose(SInt16 refNum);
// Reads up to *count bytes; at the end of the file answers eofErr with *count
// set to the bytes actually read.
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffPtr);
// On an error (dskFulErr, ioErr) *count is the number of bytes that reached the file.
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffPtr);
OSErr GetFPos(SInt16 refNum, SInt32* filePos);
OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff);
OSErr GetEOF(SInt16 refNum, SInt32* logEOF);
OSErr SetEOF(SInt16 refNum, SInt32 logEOF);
OSErr Create(ConstStringPtr fileName, SInt16 vRefNum, OSType creator, OSType fileType);
OSErr HCreate(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, OSType creator, OSType fileType);
OSErr DirCreate(SInt16 vRefNum, SInt32 parentDirID, ConstStringPtr directoryName, SInt32* createdDirID);
OSErr FSDelete(ConstStringPtr fileName, SInt16 vRefNum);
OSErr HDelete(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName);
OSErr Rename(ConstStringPtr oldName, SInt16 vRefNum, ConstStringPtr newName);
OSErr HRename(SInt16 vRefNum, SInt32 dirID, ConstStringPtr oldName, ConstStringPtr newName);
OSErr GetFInfo(ConstStringPtr fileName, SInt16 vRefNum, FInfo* fndrInfo);
OSErr SetFInfo(ConstStringPtr fileName, SInt16 vRefNum, const FInfo* fndrInfo);
OSErr HGetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, FInfo* fndrInfo);
OSErr HSetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, const FInfo* fndrInfo);
// Free bytes clamped to 0x7FFFFFFF; volName (Str27 or larger) receives the name when not null.
OSErr GetVInfo(SInt16 drvNum, StringPtr volName, SInt16* vRefNum, SInt32* freeBytes);
OSErr FlushVol(ConstStringPtr volName, SInt16 vRefNum);
OSErr GetVol(StringPtr volName, SInt16* vRefNum);
OSErr SetVol(ConstStringPtr volName, SInt16 vRefNum);
OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID);
OSErr HSetVol(ConstStringPtr volName, SInt16 vRefNum, SInt32 dirID);

// File specifications.
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStringPtr fileName, FSSpec* spec);
OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, SInt16 scriptTag);
OSErr FSpDelete(const FSSpec* spec);
OSErr FSpRename(const FSSpec* spec, ConstStringPtr newName);
// Swaps the contents of two files in one step; both must be in one folder
// here (diffVolErr otherwise). Each name keeps its Finder info.
OSErr FSpExchangeFiles(const FSSpec* source, const FSSpec* dest);
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo);
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo);

// ---- Stand-in services (Linux paths, configuration, tests).

// The folder and leaf name of an absolute Linux path (the folder must exist;
// the leaf need not). Relative paths are taken from the process's current folder.
OSErr vx_path_to_location(const std::string& path, SInt16* vRefNum, SInt32* dirID, Str255 name);
// The absolute Linux path of `name` in the folder (vRefNum, dirID); a null or
// empty name gives the folder itself. Empty on error (unknown volume or
// folder, bad name).
std::string vx_location_to_path(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name);
// The directory id of an existing folder (and its volume through vRefNum when
// not null); 0 when the path is no folder.
SInt32 vx_dir_id_for_path(const std::string& path, SInt16* vRefNum = nullptr);
// Makes an existing folder the default folder (what vRefNum 0 stands for).
// By default it is the folder the program runs in.
OSErr vx_files_set_default_folder(const std::string& path);

// The kit's table of Macintosh file types and DOS extensions, used for files
// whose type is not recorded with the file. The built-in table holds the
// program's own pairs until the program hands over its table.
struct VxFileTypeMapping {
  OSType type;
  char extension[4];  // up to three characters, zero-terminated
};
void vx_set_file_type_table(const VxFileTypeMapping* pairs, size_t count);
// The type the table gives a file name (by its extension, case-insensitive); 0 when none.
OSType vx_file_type_for_name(const std::string& utf8Name);

// Tests: after `afterBytes` more bytes have been written (or read), every
// further transfer fails with `err` (dskFulErr, ioErr ...) having moved only
// the bytes up to that point, until cleared.
void vx_files_inject_error(OSErr err, int64_t afterBytes);
void vx_files_inject_read_error(OSErr err, int64_t afterBytes);
void vx_files_clear_injected_errors();
// Tests: behave as on a file system without extended attributes.
void vx_files_set_xattrs_enabled(bool enabled);
// Tests: closes every open file and working directory.
void vx_files_close_all();
// How many files are open (tests, leak checks).
int vx_files_open_count();
