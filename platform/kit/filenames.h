// File names between the program's DOS view and the Macintosh view.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/kit/standard_file.h"

// The program folder's DOS path with `name` behind it (zero-terminated, at most max - 1 characters).
void ASI_MAKEAPPPATHNAME(const char* name, char* out, int max);
// A DOS path to a reply: good when the file exists; the type comes from the
// file (or its extension through the file-type table); vRefNum is a working
// directory of its folder. Also sets SFSaveDisk and CurDirStore.
void ASI_DOSFSPEC2MACSFREPLY(const char* dosPath, SFReply* reply);
// The full path of folder (dirID, vRefNum) as the program stores folder
// paths: the absolute host path in the Macintosh character set, without a
// closing separator, zero-terminated in `path` (at most max - 1
// characters). `flags` is left as given. noErr, or fnfErr / nsvErr / dirNFErr
// when the folder is unknown, bdNamErr when its path has characters the
// Macintosh set lacks, and paramErr when it does not fit.
OSErr ASI_HFSPEC(SInt32 dirID, SInt16 vRefNum, SInt16* flags, char* path, int max);
// A zero-terminated string made length-prefixed in place (cut at 255).
void ASI_COPYCTOP(char* text);
// Sets the file type the next save dialog offers (its type filter and
// extension); the Standard File dialog takes it with vx_kit_take_save_type.
void ASI_SF_STRING(OSType fileType);
// The type set for the next save dialog, cleared by taking it (0: none).
OSType vx_kit_take_save_type();
