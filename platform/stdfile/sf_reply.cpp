// Replies of the file dialogs: host paths to file locations, the listed files.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/kit/session.h"
#include "platform/stdfile/sf_internal.h"

namespace sf {

// Returns a reference so that make_reply and vx_sf_set_folder can write the one shared value.
// Empty means no folder is remembered.
std::string& current_folder() {
  static std::string folder;
  return folder;
}

// "/a/b.txt" gives "/a" and "b.txt", and "/b" gives "/" and "b". A path without a slash or ending
// in one fails, and in the second case the outputs have been written all the same.
bool split(const std::string& path, std::string* folder, std::string* name) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return false;
  *folder = slash == 0 ? "/" : path.substr(0, slash);
  *name = path.substr(slash + 1);
  return !name->empty();
}

// A non-zero type in the Finder info wins; otherwise the extension decides, and 0 means neither
// gave one.
OSType type_of(const std::string& path) {
  SInt16 vol;
  SInt32 dir;
  Str255 name;
  if (vx_path_to_location(path, &vol, &dir, name) == noErr) {
    FInfo info{};
    if (HGetFInfo(vol, dir, name, &info) == noErr && info.fdType) return info.fdType;
  }
  size_t dot = path.find_last_of('.');
  // A dot followed by a slash belongs to a folder, so "/a.d/readme" has no extension.
  if (dot != std::string::npos && path.find('/', dot) == std::string::npos)
    return vx_kit_type_for_extension(path.substr(dot + 1).c_str());
  return 0;
}

// The type list is tested first, so the program's filter is called only for files of a wanted
// type. A file whose location or catalog record cannot be had is hidden when there is a filter.
bool shown(const Request& rq, const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name;
  if (!rq.types.empty()) {
    OSType t = type_of(path);
    bool ok = false;
    for (OSType want : rq.types) ok = ok || want == t;
    if (!ok) return false;
  }
  if (rq.filter) {
    SInt16 vol;
    SInt32 dir;
    Str255 n;
    if (vx_path_to_location(path, &vol, &dir, n) != noErr) return false;
    CInfoPBRec pb;  // starts zeroed
    pb.hFileInfo.ioNamePtr = n;
    pb.hFileInfo.ioVRefNum = vol;
    pb.hFileInfo.ioDirID = dir;
    // Index 0 asks for the file named in ioNamePtr rather than the nth entry of the directory.
    pb.hFileInfo.ioFDirIndex = 0;
    if (PBGetCatInfo(&pb, false) != noErr) return false;
    if (rq.filter(&pb)) return false;
  }
  return true;
}

// Checks the folder and file, then opens a working directory so that a single number in vRefNum
// stands for the folder. The reply is filled, and the globals and remembered folder are changed,
// only after every check has passed.
bool make_reply(const std::string& folder, const std::string& name, bool mustExist, SFReply* reply) {
  *reply = SFReply{};
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::string path = folder + "/" + name;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;
  if (mustExist && !exists) return false;
  // The folder's location, then the name inside it.
  SInt16 vol;
  SInt32 dir;
  Str255 n;
  // Only vol and dir are used afterwards; the name at the end merely makes the folder the parent
  // being located.
  if (vx_path_to_location(folder + "/.", &vol, &dir, n) != noErr &&
      vx_path_to_location(folder + "/x", &vol, &dir, n) != noErr)
    return false;
  // The reply's name field holds a length byte and at most 63 characters.
  if (name.size() > 63) return false;
  WDPBRec pb;
  pb.ioVRefNum = vol;
  pb.ioWDDirID = dir;
  pb.ioWDProcID = FOURCC("QVE5");
  if (PBOpenWD(&pb, false) != noErr) return false;
  reply->vRefNum = pb.ioVRefNum;
  reply->fName[0] = UInt8(name.size());
  std::memcpy(reply->fName + 1, name.data(), name.size());
  reply->fType = exists ? type_of(path) : 0;
  reply->good = true;
  // This low-memory global holds the volume number negated.
  vx_kit_write_global<SInt16>(kGlobSFSaveDisk, SInt16(-vol));
  vx_kit_write_global<SInt32>(kGlobCurDirStore, dir);
  current_folder() = folder;
  return true;
}

namespace {
// Set by run_dialog before its first hook message and cleared when it ends.
HWND g_hook_window = nullptr;
}

void set_hook_window(HWND hwnd) { g_hook_window = hwnd; }

// The first table entry of the type decides. Padding spaces at the end are dropped, so a field of
// "DB " gives "DB".
std::string extension_of(OSType type) {
  for (const FileTypeEntry* e = vx_kit_file_types(); e && e->type; ++e) {
    if (e->type != type) continue;
    std::string ext(e->extension, strnlen(e->extension, sizeof e->extension));
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return ext;
  }
  return "";
}

// Any dot counts as an extension, so "v1.2" stays as it is, as does any name when the type is 0 or
// has no extension.
std::string with_extension(const std::string& name, OSType type) {
  if (!type || name.find('.') != std::string::npos) return name;
  std::string ext = extension_of(type);
  return ext.empty() ? name : name + "." + ext;
}

// If the table knows "TXT" and the new type has "DOC", "Notes.txt" becomes "Notes.DOC". Only the
// name's side is put in upper case, so the table's extensions must be upper case to match. A name
// whose only dot comes first is kept.
std::string with_type_extension(const std::string& name, OSType type) {
  std::string ext = extension_of(type);
  size_t dot = name.find_last_of('.');
  if (ext.empty() || dot == std::string::npos || dot == 0) return name;
  std::string had = name.substr(dot + 1);
  for (char& c : had) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const FileTypeEntry* e = vx_kit_file_types(); e && e->type; ++e)
    if (had == extension_of(e->type)) return name.substr(0, dot + 1) + ext;
  return name;  // an extension the kit does not know is the user's own
}

// Rebuilds the entries from the request, so index must come from a pop-up made from the same
// request.
OSType entry_type(const Request& rq, int index) {
  std::vector<std::vector<OSType>> choices;
  std::vector<std::string> names;
  type_choices(rq, &choices, &names);
  if (index < 0 || size_t(index) >= choices.size() || choices[size_t(index)].size() != 1) return 0;
  return choices[size_t(index)][0];
}

namespace {
std::vector<OSType>& next_save_types() {
  static std::vector<OSType> types;
  return types;
}
}  // namespace

std::vector<OSType> take_save_types() {
  std::vector<OSType> t;
  // The swap leaves the pending list empty, so a later save dialog does not inherit these types.
  t.swap(next_save_types());
  return t;
}

void list_folder(const Request& listing, const std::string& folder, std::vector<std::string>* folders,
                 std::vector<std::string>* files) {
  folders->clear();
  files->clear();
  if (folder != "/") folders->push_back("..");
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be read still offers "..", so the user can leave it.
  if (!dir) return;
  std::vector<std::string> subs;
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (n.empty() || n[0] == '.') continue;
    struct stat st;
    // stat follows links, so a link is listed as what it points to and a broken one is skipped.
    if (::stat((folder == "/" ? "/" + n : folder + "/" + n).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) subs.push_back(n);
    else if (S_ISREG(st.st_mode) && (listing.save || shown(listing, folder, n))) files->push_back(n);
  }
  ::closedir(dir);
  // Folders are sorted apart from ".." to keep it first. The order is by byte, so "Z" comes before
  // "a".
  std::sort(subs.begin(), subs.end());
  std::sort(files->begin(), files->end());
  folders->insert(folders->end(), subs.begin(), subs.end());
}

// Without a hook the answer is 0, which callers take as leave to go on.
UINT send_hook(const Request& rq, UINT msg, WPARAM w, LPARAM l) {
  if (!rq.winHook) return 0;
  return rq.winHook(g_hook_window, msg, w, l);
}

}  // namespace sf

void vx_sf_set_folder(const std::string& hostPath) { sf::current_folder() = hostPath; }
void vx_sf_set_save_types(const OSType* types, int count) {
  // A count of zero or less clears the pending list.
  sf::next_save_types().assign(types, types + std::max(count, 0));
}
std::string vx_sf_folder() { return sf::current_folder(); }

std::string vx_sf_reply_path(const SFReply& reply) {
  if (!reply.good) return "";
  // A working directory number stands for its folder.
  return vx_location_to_path(reply.vRefNum, 0, reply.fName);
}
