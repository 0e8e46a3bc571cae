#include "platform/kit/filenames.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/files/catalog.h"
#include "platform/files/files.h"
#include "platform/files/macroman.h"
#include "platform/kit/session.h"
#include "platform/win/dos.h"
#include "platform/win/module.h"

namespace {
OSType g_save_type = 0;
}

void ASI_MAKEAPPPATHNAME(const char* name, char* out, int max) {
  if (!out || max <= 0) return;
  out[0] = 0;
  char module[260];
  if (!GetModuleFileName(vx_main_instance(), module, sizeof module)) return;
  std::string path = module;
  size_t slash = path.find_last_of('\\');
  path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + (name ? name : "");
  if (int(path.size()) >= max) return;  // a cut path would name another file
  std::memcpy(out, path.c_str(), path.size() + 1);
}

void ASI_DOSFSPEC2MACSFREPLY(const char* dosPath, SFReply* reply) {
  if (!reply) return;
  *reply = SFReply{};
  if (!dosPath || !*dosPath) return;
  std::string host = vx_dos_to_host_path(dosPath);
  struct stat st;
  if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  SInt16 vol = 0;
  SInt32 dir = 0;
  Str255 name;
  if (vx_path_to_location(host, &vol, &dir, name) != noErr || name[0] > 63) return;
  WDPBRec pb;
  pb.ioVRefNum = vol;
  pb.ioWDDirID = dir;
  pb.ioWDProcID = FOURCC("QVE5");
  pb.ioNamePtr = nullptr;
  if (PBOpenWD(&pb, false) != noErr) return;
  FInfo info{};
  if (HGetFInfo(vol, dir, name, &info) == noErr && info.fdType) reply->fType = info.fdType;
  else {
    size_t dot = host.find_last_of('.');
    if (dot != std::string::npos) reply->fType = vx_kit_type_for_extension(host.substr(dot + 1).c_str());
  }
  reply->vRefNum = pb.ioVRefNum;
  std::memcpy(reply->fName, name, size_t(name[0]) + 1);
  reply->good = true;
  vx_kit_write_global<SInt16>(kGlobSFSaveDisk, SInt16(-vol));
  vx_kit_write_global<SInt32>(kGlobCurDirStore, dir);
}

OSErr ASI_HFSPEC(SInt32 dirID, SInt16 vRefNum, SInt16* flags, char* path, int max) {
  (void)flags;
  if (!path || max <= 0) return paramErr;
  path[0] = 0;
  VxDir dir;
  OSErr err = vx_resolve_dir(vRefNum, dirID, &dir);
  if (err) return err;
  Str255 mac;
  if (!vx_utf8_to_pstring(dir.path, mac)) return dir.path.size() > 255 ? OSErr(paramErr) : OSErr(bdNamErr);
  if (mac[0] >= max) return paramErr;
  std::memcpy(path, mac + 1, mac[0]);
  path[mac[0]] = 0;
  return noErr;
}

void ASI_COPYCTOP(char* text) {
  if (!text) return;
  size_t n = std::strlen(text);
  if (n > 255) n = 255;
  std::memmove(text + 1, text, n);
  text[0] = char(n);
}

void ASI_SF_STRING(OSType fileType) { g_save_type = fileType; }

OSType vx_kit_take_save_type() {
  OSType t = g_save_type;
  g_save_type = 0;
  return t;
}
