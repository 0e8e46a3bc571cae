#include "platform/files/catalog.h"
#include "platform/files/resource_sidecar.h"

#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/base/errors.h"
#include "platform/files/file_names.h"
#include "platform/files/files.h"
#include "platform/files/macroman.h"

namespace {

constexpr int kMaxVolumes = 64;
constexpr int kMaxWorkingDirs = 512;
constexpr SInt16 kFirstWDRef = -32767;  // working directories: -32767 upwards
constexpr SInt32 kFirstDirID = 16;

struct Listing {
  struct timespec mtime{};
  ino_t ino = 0;
  std::vector<std::string> names;
};

struct Catalog {
  std::vector<VxVolume> volumes;                 // index 0 is vRefNum -1
  std::map<dev_t, SInt16> volumeOfDevice;
  std::unordered_map<std::string, SInt32> idOfPath;
  std::unordered_map<SInt32, std::string> pathOfId;
  SInt32 nextDirID = kFirstDirID;
  std::vector<VxWorkingDir> wds;                 // slot i is wdRefNum kFirstWDRef + i; 0 = free
  SInt16 defaultVol = -1;
  SInt32 defaultDirID = fsRtDirID;
  std::unordered_map<std::string, Listing> listings;
  std::set<std::string> dirty;
  bool ready = false;
};

Catalog& cat();

bool under_root(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

std::string parent_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A volume name from a folder name: MacRoman, what cannot be written as '?',
// at most 27 characters, unique among the volumes.
void make_volume_name(const std::string& folder, unsigned char out[28]) {
  std::string n = folder.empty() ? std::string("Volume") : folder;
  unsigned char buf[28];
  int len = 0;
  size_t i = 0;
  while (i < n.size() && len < 27) {
    // Take one UTF-8 character.
    size_t j = i + 1;
    while (j < n.size() && (static_cast<unsigned char>(n[j]) & 0xC0) == 0x80) ++j;
    Str255 one;
    unsigned char c = '?';
    if (vx_utf8_to_pstring(n.substr(i, j - i), one) && one[0] == 1 && one[1] != ':') c = one[1];
    buf[1 + len++] = c;
    i = j;
  }
  buf[0] = (unsigned char)len;
  for (int suffix = 2;; ++suffix) {
    if (!vx_volume_by_name(buf)) break;
    std::string tail = " " + std::to_string(suffix);
    int keep = std::min<int>(len, 27 - (int)tail.size());
    std::memcpy(buf + 1 + keep, tail.data(), tail.size());
    buf[0] = (unsigned char)(keep + tail.size());
  }
  std::memcpy(out, buf, buf[0] + 1);
}

SInt16 add_volume(const std::string& root, dev_t dev) {
  Catalog& c = cat();
  if ((int)c.volumes.size() >= kMaxVolumes) return 0;
  VxVolume v;
  v.vRefNum = SInt16(-1 - (int)c.volumes.size());
  v.root = root;
  if (root == "/") {
    static const unsigned char kLinux[] = "\x05Linux";
    std::memcpy(v.name, kLinux, 6);
  } else {
    make_volume_name(base_of(root), v.name);
  }
  c.volumes.push_back(v);
  c.volumeOfDevice[dev] = v.vRefNum;
  return v.vRefNum;
}

std::string program_folder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "/";
  buf[n] = 0;
  return parent_of(buf);
}

bool is_dir(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// /proc/self/mounts writes blanks and the like as octal escapes.
std::string unescape_mount_path(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size()) {
      int v = 0;
      bool ok = true;
      for (size_t k = 1; k <= 3; ++k) {
        char c = s[i + k];
        ok &= c >= '0' && c <= '7';
        v = v * 8 + (c - '0');
      }
      if (ok) {
        out += char(v);
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The disks a user keeps files on, so that they are listed as volumes from
// the start: disk file systems, and the temporary folder.
void mount_user_disks() {
  static const char* const kDiskTypes[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "vfat", "exfat",
                                           "ntfs", "ntfs3", "f2fs", "zfs", "fuseblk", "hfsplus"};
  static const char* const kSystemFolders[] = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap",
                                               "/var/lib", "/etc", "/usr", "/mnt/sandboxing"};
  FILE* f = fopen("/proc/self/mounts", "re");
  if (!f) return;
  char line[4096];
  while (fgets(line, sizeof line, f)) {
    char dev[1024], dir[2048], type[64];
    if (sscanf(line, "%1023s %2047s %63s", dev, dir, type) != 3) continue;
    std::string where = unescape_mount_path(dir);
    std::string kind = type;
    bool disk = false;
    for (const char* t : kDiskTypes) disk |= kind == t;
    if (kind == "tmpfs" && where == "/tmp") disk = true;
    if (!disk || where == "/") continue;
    bool system = false;
    for (const char* s : kSystemFolders) system |= under_root(s, where);
    if (under_root("/run/media", where)) system = false;
    if (system) continue;
    std::string canonical = vx_canonical_path(where);
    if (!canonical.empty() && is_dir(canonical)) vx_volume_for_path(canonical);
  }
  fclose(f);
}

// Never destroyed, like the open-file table: the File Manager outlives every
// other manager, whose exit handlers (the Resource Manager writing its
// files as the program ends) still call it.
Catalog& cat() {
  static Catalog& c = *new Catalog;
  if (!c.ready) {
    c.ready = true;
    struct stat st{};
    stat("/", &st);
    add_volume("/", st.st_dev);
    mount_user_disks();
    std::string home = vx_canonical_path(program_folder());
    if (!home.empty()) {
      SInt16 vol = vx_volume_for_path(home);
      if (vol) {
        c.defaultVol = vol;
        c.defaultDirID = vx_dir_id_in(vol, home);
      }
    }
  }
  return c;
}

}  // namespace

std::string vx_canonical_path(const std::string& path) {
  if (path.empty()) return {};
  char* r = realpath(path.c_str(), nullptr);
  if (!r) return {};
  std::string s(r);
  free(r);
  return s;
}

std::string vx_join_path(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

const VxVolume* vx_volume_by_ref(SInt16 vRefNum) {
  Catalog& c = cat();
  int index = -1 - vRefNum;
  if (vRefNum >= 0 || index >= (int)c.volumes.size()) return nullptr;
  return &c.volumes[index];
}

const VxVolume* vx_volume_by_index(int index) {
  Catalog& c = cat();
  if (index < 1 || index > (int)c.volumes.size()) return nullptr;
  return &c.volumes[index - 1];
}

const VxVolume* vx_volume_by_name(ConstStringPtr name) {
  if (!name || name[0] == 0) return nullptr;
  int len = name[0];
  if (name[len] == ':') --len;
  // Volume names compare without regard to ASCII case, as on the Mac.
  for (const VxVolume& v : cat().volumes) {
    if (v.name[0] != len) continue;
    bool same = true;
    for (int i = 1; i <= len && same; ++i) {
      unsigned char a = v.name[i], b = name[i];
      if (a >= 'a' && a <= 'z') a -= 32;
      if (b >= 'a' && b <= 'z') b -= 32;
      same = a == b;
    }
    if (same) return &v;
  }
  return nullptr;
}

SInt16 vx_volume_for_path(const std::string& path) {
  Catalog& c = cat();
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return 0;
  if (!c.volumeOfDevice.count(st.st_dev)) {
    // Climb to the top folder of this file system: that is the volume's root.
    std::string p = S_ISDIR(st.st_mode) ? path : parent_of(path);
    for (;;) {
      std::string up = parent_of(p);
      struct stat ust{};
      if (up == p || stat(up.c_str(), &ust) != 0 || ust.st_dev != st.st_dev) break;
      p = up;
    }
    bool known = false;
    for (const VxVolume& v : c.volumes) known |= v.root == p;
    if (!known) add_volume(p, st.st_dev);
    else c.volumeOfDevice[st.st_dev] = -1;  // the root's file system seen again
  }
  const VxVolume* best = nullptr;
  for (const VxVolume& v : c.volumes)
    if (under_root(v.root, path) && (!best || v.root.size() > best->root.size())) best = &v;
  return best ? best->vRefNum : 0;
}

SInt32 vx_dir_id_in(SInt16 vRefNum, const std::string& path) {
  Catalog& c = cat();
  const VxVolume* v = vx_volume_by_ref(vRefNum);
  if (!v || !under_root(v->root, path)) return 0;
  if (path == v->root) return fsRtDirID;
  auto it = c.idOfPath.find(path);
  if (it != c.idOfPath.end()) return it->second;
  SInt32 id = c.nextDirID++;
  c.idOfPath[path] = id;
  c.pathOfId[id] = path;
  return id;
}

SInt32 vx_parent_dir_id(const VxDir& dir) {
  const VxVolume* v = vx_volume_by_ref(dir.vRefNum);
  if (!v || dir.path == v->root) return fsRtParID;
  return vx_dir_id_in(dir.vRefNum, parent_of(dir.path));
}

void vx_catalog_renamed(const std::string& oldPath, const std::string& newPath) {
  Catalog& c = cat();
  std::vector<std::pair<std::string, SInt32>> moved;
  for (auto& [path, id] : c.idOfPath)
    if (under_root(oldPath, path)) moved.emplace_back(path, id);
  for (auto& [path, id] : moved) {
    std::string now = newPath + path.substr(oldPath.size());
    c.idOfPath.erase(path);
    c.idOfPath[now] = id;
    c.pathOfId[id] = now;
  }
  c.listings.erase(parent_of(oldPath));
  c.listings.erase(parent_of(newPath));
}

OSErr vx_resolve_dir(SInt16 vRefNum, SInt32 dirID, VxDir* out) {
  Catalog& c = cat();
  SInt16 vol;
  SInt32 dir;
  if (vRefNum == 0) {
    vol = c.defaultVol;
    dir = c.defaultDirID;
  } else if (vx_is_wd_ref(vRefNum)) {
    const VxWorkingDir* wd = vx_wd_by_ref(vRefNum);
    if (!wd) return nsvErr;
    vol = wd->vRefNum;
    dir = wd->dirID;
  } else if (vRefNum > 0) {
    // A drive number: drive n holds volume -n.
    vol = SInt16(-vRefNum);
    dir = fsRtDirID;
  } else {
    vol = vRefNum;
    dir = fsRtDirID;
  }
  const VxVolume* v = vx_volume_by_ref(vol);
  if (!v) return nsvErr;
  if (dirID != 0) dir = dirID;
  std::string path;
  if (dir == fsRtDirID) {
    path = v->root;
  } else {
    auto it = c.pathOfId.find(dir);
    if (it == c.pathOfId.end() || !under_root(v->root, it->second)) return dirNFErr;
    path = it->second;
  }
  if (!is_dir(path)) return dirNFErr;
  out->vRefNum = vol;
  out->dirID = dir;
  out->path = path;
  return noErr;
}

OSErr vx_resolve_entry(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name, VxDir* dir,
                       std::string* path, std::string* linuxName) {
  std::string leaf;
  OSErr err = vx_mac_name_to_linux(name, &leaf);
  if (err) return err;
  err = vx_resolve_dir(vRefNum, dirID, dir);
  if (err) return err;
  *path = vx_join_path(dir->path, leaf);
  if (linuxName) *linuxName = leaf;
  return noErr;
}

VxDir vx_default_dir() {
  Catalog& c = cat();
  VxDir d;
  if (vx_resolve_dir(0, 0, &d) != noErr) {
    // The default folder went away: fall back to the root of the file system.
    c.defaultVol = -1;
    c.defaultDirID = fsRtDirID;
    d = VxDir{-1, fsRtDirID, "/"};
  }
  return d;
}

void vx_set_default_dir(const VxDir& dir) {
  Catalog& c = cat();
  c.defaultVol = dir.vRefNum;
  c.defaultDirID = dir.dirID;
}

bool vx_is_wd_ref(SInt16 ref) { return ref >= kFirstWDRef && ref < kFirstWDRef + kMaxWorkingDirs; }

SInt16 vx_open_wd(SInt16 vRefNum, SInt32 dirID, SInt32 procID) {
  Catalog& c = cat();
  if (dirID == fsRtDirID) return vRefNum;
  for (const VxWorkingDir& wd : c.wds)
    if (wd.wdRefNum && wd.vRefNum == vRefNum && wd.dirID == dirID && wd.procID == procID)
      return wd.wdRefNum;
  size_t slot = 0;
  while (slot < c.wds.size() && c.wds[slot].wdRefNum) ++slot;
  if (slot >= (size_t)kMaxWorkingDirs) return 0;
  if (slot == c.wds.size()) c.wds.emplace_back();
  c.wds[slot] = VxWorkingDir{SInt16(kFirstWDRef + (int)slot), vRefNum, dirID, procID};
  return c.wds[slot].wdRefNum;
}

OSErr vx_close_wd(SInt16 wdRefNum) {
  Catalog& c = cat();
  if (vx_volume_by_ref(wdRefNum)) return noErr;  // closing a volume's "working directory"
  if (!vx_is_wd_ref(wdRefNum)) return nsvErr;
  size_t slot = size_t(wdRefNum - kFirstWDRef);
  if (slot >= c.wds.size() || !c.wds[slot].wdRefNum) return nsvErr;
  c.wds[slot] = VxWorkingDir{};
  return noErr;
}

const VxWorkingDir* vx_wd_by_ref(SInt16 wdRefNum) {
  Catalog& c = cat();
  if (!vx_is_wd_ref(wdRefNum)) return nullptr;
  size_t slot = size_t(wdRefNum - kFirstWDRef);
  if (slot >= c.wds.size() || !c.wds[slot].wdRefNum) return nullptr;
  return &c.wds[slot];
}

const VxWorkingDir* vx_wd_by_index(int index, SInt16 onVolume) {
  int n = 0;
  for (const VxWorkingDir& wd : cat().wds) {
    if (!wd.wdRefNum || (onVolume && wd.vRefNum != onVolume)) continue;
    if (++n == index) return &wd;
  }
  return nullptr;
}

void vx_close_all_wds() { cat().wds.clear(); }

std::vector<std::string> vx_dir_listing(const std::string& path) {
  Catalog& c = cat();
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    c.listings.erase(path);
    return {};
  }
  // A folder changed within the last seconds may change again within the
  // file system's timestamp granularity, so its listing is not reused.
  struct timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  bool settled = now.tv_sec - st.st_mtim.tv_sec >= 2;
  auto it = c.listings.find(path);
  if (settled && it != c.listings.end() && it->second.ino == st.st_ino &&
      it->second.mtime.tv_sec == st.st_mtim.tv_sec && it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
    return it->second.names;
  Listing l;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
  std::vector<std::pair<std::string, std::string>> keyed;  // (folded Mac name, Linux name)
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      Str255 mac;
      if (!vx_linux_name_to_mac(e->d_name, mac) || vx_is_sidecar_folder_name(e->d_name)) continue;
      // Only files and folders are catalog entries (links count as what they reach).
      if (e->d_type != DT_REG && e->d_type != DT_DIR) {
        if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
        struct stat est{};
        if (stat(vx_join_path(path, e->d_name).c_str(), &est) != 0) continue;
        if (!S_ISREG(est.st_mode) && !S_ISDIR(est.st_mode)) continue;
      }
      std::string key(reinterpret_cast<char*>(mac + 1), mac[0]);
      for (char& ch : key)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
      keyed.emplace_back(key, e->d_name);
    }
    closedir(d);
  }
  std::sort(keyed.begin(), keyed.end());
  for (auto& k : keyed) l.names.push_back(k.second);
  return (c.listings[path] = std::move(l)).names;
}

void vx_mark_dirty(const std::string& path) { cat().dirty.insert(path); }

void vx_catalog_changed(const std::string& dirPath) { cat().listings.erase(dirPath); }

std::vector<std::string> vx_take_dirty_paths(const std::string& volumeRoot) {
  Catalog& c = cat();
  std::vector<std::string> out;
  for (auto it = c.dirty.begin(); it != c.dirty.end();) {
    if (under_root(volumeRoot, *it)) {
      out.push_back(*it);
      it = c.dirty.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}
