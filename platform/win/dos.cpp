#include "platform/win/dos.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/host/drive.h"
#include "platform/win/module.h"
#include "platform/win/win_state.h"

namespace fs = std::filesystem;

namespace {

struct Drive {
  std::string root;
  UINT type = DRIVE_FIXED;
  std::string cwd;  // below the root, backslashes, no leading one
  int64_t free_override = -1;
};
std::map<char, Drive> g_drives;
bool g_defaults = false;
char g_current = 'C';

struct Find {
  std::vector<std::string> names;  // full host paths
  size_t next = 0;
  int attributes = 0;
};
Find g_find;
uint8_t* g_dta = nullptr;
uint8_t g_default_dta[128];

std::map<int, int> g_files;  // HFILE -> fd
int g_next_file = 5;

std::string strip_slash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

UINT drive_type_word(const std::string& w) {
  if (w == "removable") return DRIVE_REMOVABLE;
  if (w == "fixed") return DRIVE_FIXED;
  if (w == "remote") return DRIVE_REMOTE;
  if (w == "cdrom") return DRIVE_CDROM;
  return DRIVE_UNKNOWN;
}

// VELMORIX_DRIVES: "A=FOLDER[,TYPE];B=..." maps drives before the program
// starts (a started program inherits the setting); TYPE is removable,
// fixed (the default), remote or cdrom. A malformed entry is named on stderr
// and left out, so no drive is mapped by a guess.
void drives_from_setting() {
  const char* env = std::getenv("VELMORIX_DRIVES");
  if (!env) return;
  std::string all = env;
  size_t pos = 0;
  while (pos <= all.size()) {
    size_t end = all.find(';', pos);
    if (end == std::string::npos) end = all.size();
    std::string entry = all.substr(pos, end - pos);
    pos = end + 1;
    if (entry.empty()) continue;
    UINT type = DRIVE_FIXED;
    size_t comma = entry.rfind(',');
    std::string folder = entry.size() > 2 ? entry.substr(2) : "";
    if (comma != std::string::npos && comma > 2) {
      type = drive_type_word(entry.substr(comma + 1));
      folder = entry.substr(2, comma - 2);
    }
    if (entry.size() < 3 || !std::isalpha(uint8_t(entry[0])) || entry[1] != '=' || folder.empty() ||
        type == DRIVE_UNKNOWN) {
      std::fprintf(stderr, "velmorix: VELMORIX_DRIVES: \"%s\" is not LETTER=FOLDER[,TYPE]\n", entry.c_str());
      continue;
    }
    std::error_code ec;
    fs::path abs = fs::absolute(folder, ec).lexically_normal();
    g_drives[char(std::toupper(uint8_t(entry[0])))] = Drive{strip_slash(abs.string()), type, "", -1};
  }
}

// A script's `disk A PATH`: another medium in a removable drive.
bool swap_disk(char letter, const std::string& folder, std::string* why) {
  auto it = g_drives.find(letter);
  if (it == g_drives.end() || (it->second.type != DRIVE_REMOVABLE && it->second.type != DRIVE_CDROM)) {
    *why = std::string("drive ") + letter + ": is not a removable drive";
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    *why = "no folder " + folder;
    return false;
  }
  it->second.root = strip_slash(fs::absolute(folder, ec).lexically_normal().string());
  it->second.cwd.clear();
  return true;
}

void defaults() {
  if (g_defaults) return;
  g_defaults = true;
  drives_from_setting();
  host_set_disk_swapper(swap_disk);
  if (!g_drives.count('C')) {
    std::error_code ec;
    fs::create_directories(vx_win_root(), ec);
    g_drives['C'] = Drive{strip_slash(vx_win_root()), DRIVE_FIXED, "", -1};
  }
  if (!g_drives.count('D')) g_drives['D'] = Drive{strip_slash(vx_program_dir()), DRIVE_FIXED, "", -1};
  if (!g_drives.count('Z')) g_drives['Z'] = Drive{"/", DRIVE_FIXED, "", -1};
}

char drive_letter(char c) { return char(std::toupper(uint8_t(c))); }

void put_dos_time(const struct stat& st, WORD* date, WORD* time) {
  struct tm tmv;
  time_t t = st.st_mtime;
  localtime_r(&t, &tmv);
  int year = std::max(1980, tmv.tm_year + 1900);
  *date = WORD(((year - 1980) << 9) | ((tmv.tm_mon + 1) << 5) | tmv.tm_mday);
  *time = WORD((tmv.tm_hour << 11) | (tmv.tm_min << 5) | (tmv.tm_sec / 2));
}

int errno_to_dos(int e) {
  switch (e) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR: return kDosPathNotFound;
    case EACCES: case EPERM: case EEXIST: case ENOTEMPTY: case EISDIR: case EROFS: return kDosAccessDenied;
    case EXDEV: return kDosNotSameDevice;
    default: return kDosAccessDenied;
  }
}

bool fill_dta(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  uint8_t* d = g_dta ? g_dta : g_default_dta;
  std::memset(d, 0, 43);
  d[21] = S_ISDIR(st.st_mode) ? kDosAttrDirectory : kDosAttrArchive;
  if (!(st.st_mode & S_IWUSR)) d[21] |= kDosAttrReadOnly;
  WORD date, time;
  put_dos_time(st, &date, &time);
  put_le16(d + 22, time);
  put_le16(d + 24, date);
  put_le32(d + 26, uint32_t(std::min<int64_t>(st.st_size, 0xFFFFFFFF)));
  std::string name = fs::path(path).filename().string();
  std::strncpy(reinterpret_cast<char*>(d + 30), vxwin::upper(name).c_str(), 12);
  d[42] = 0;
  return true;
}

}  // namespace

void vx_dos_map_drive(char letter, const std::string& hostRoot, UINT type) {
  defaults();
  g_drives[drive_letter(letter)] = Drive{strip_slash(hostRoot), type, "", -1};
}
void vx_dos_unmap_drive(char letter) {
  defaults();
  g_drives.erase(drive_letter(letter));
}
std::string vx_dos_drive_root(char letter) {
  defaults();
  auto it = g_drives.find(drive_letter(letter));
  return it == g_drives.end() ? std::string() : it->second.root;
}

std::string vx_find_case_insensitive(const std::string& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = fs::path(dir) / name;
  if (fs::exists(exact, ec)) return exact.string();
  std::string want = vxwin::upper(name);
  for (auto& e : fs::directory_iterator(dir, ec))
    if (vxwin::upper(e.path().filename().string()) == want) return e.path().string();
  return {};
}

std::string vx_dos_to_host_path(const std::string& dos) {
  defaults();
  if (dos.empty() || dos.size() > 259) return {};
  for (char c : dos)
    if (c == 0 || c == '/' ) {
      // Forward slashes are separators to DOS too.
    }
  std::string p = dos;
  for (char& c : p)
    if (c == '/') c = '\\';
  char letter = g_current;
  if (p.size() >= 2 && p[1] == ':') {
    letter = drive_letter(p[0]);
    if (letter < 'A' || letter > 'Z') return {};
    p = p.substr(2);
  }
  auto it = g_drives.find(letter);
  if (it == g_drives.end()) return {};
  std::vector<std::string> parts;
  auto split = [&](const std::string& s) {
    size_t i = 0;
    while (i <= s.size()) {
      size_t j = s.find('\\', i);
      if (j == std::string::npos) j = s.size();
      std::string comp = s.substr(i, j - i);
      i = j + 1;
      if (comp.empty() || comp == ".") continue;
      if (comp == "..") {
        if (!parts.empty()) parts.pop_back();  // the drive's folder is as high as it goes
        continue;
      }
      parts.push_back(comp);
    }
  };
  if (p.empty() || p[0] != '\\') split(it->second.cwd);
  split(p);
  std::string host = it->second.root;
  for (const std::string& comp : parts) {
    std::string dir = host.empty() ? "/" : host;
    std::string found = vx_find_case_insensitive(dir, comp);
    host = found.empty() ? (host == "/" ? "" : host) + "/" + comp : found;
  }
  return host.empty() ? "/" : host;
}

std::string vx_host_to_dos_path(const std::string& hostPath) {
  defaults();
  std::error_code ec;
  std::string abs = fs::absolute(hostPath, ec).lexically_normal().string();
  abs = strip_slash(abs);
  char best = 0;
  size_t bestLen = 0;
  for (auto& [letter, d] : g_drives) {
    const std::string& r = d.root;
    bool under = r == "/" ? true : (abs == r || (abs.size() > r.size() && abs.compare(0, r.size(), r) == 0 && abs[r.size()] == '/'));
    size_t len = r == "/" ? 1 : r.size();
    if (under && (len > bestLen || (len == bestLen && letter < best))) {
      best = letter;
      bestLen = len;
    }
  }
  if (!best) return {};
  std::string rest = g_drives[best].root == "/" ? abs.substr(1) : abs.substr(std::min(abs.size(), bestLen + 1));
  for (char& c : rest)
    if (c == '/') c = '\\';
  return std::string(1, best) + ":\\" + rest;
}

int vx_dos_get_current_drive() {
  defaults();
  return g_current - 'A';
}

int vx_dos_select_drive(int drive0) {
  defaults();
  char letter = char('A' + drive0);
  if (drive0 >= 0 && drive0 < 26 && g_drives.count(letter)) g_current = letter;
  return 26;
}

int vx_dos_get_current_directory(int drive1, char* buffer) {
  defaults();
  char letter = drive1 == 0 ? g_current : char('A' + drive1 - 1);
  auto it = g_drives.find(letter);
  if (it == g_drives.end()) return kDosInvalidDrive;
  std::string cwd = vxwin::upper(it->second.cwd).substr(0, 63);
  std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
  return 0;
}

int vx_dos_change_directory(const char* path) {
  if (!path) return kDosPathNotFound;
  std::string host = vx_dos_to_host_path(path);
  if (host.empty()) return kDosPathNotFound;
  std::error_code ec;
  if (!fs::is_directory(host, ec)) return kDosPathNotFound;
  std::string dos = vx_host_to_dos_path(host);
  char letter = dos[0];
  if (std::string(path).size() >= 2 && path[1] == ':') letter = drive_letter(path[0]);
  auto it = g_drives.find(letter);
  if (it == g_drives.end() || vx_dos_to_host_path(std::string(1, letter) + ":\\").empty()) return kDosInvalidDrive;
  std::string root = it->second.root;
  std::string rel = host == root ? "" : host.substr(root == "/" ? 1 : root.size() + 1);
  for (char& c : rel)
    if (c == '/') c = '\\';
  it->second.cwd = rel;
  return 0;
}

int vx_dos_make_directory(const char* path) {
  std::string host = path ? vx_dos_to_host_path(path) : "";
  if (host.empty()) return kDosPathNotFound;
  if (::mkdir(host.c_str(), 0755) != 0) return errno == ENOENT ? kDosPathNotFound : kDosAccessDenied;
  return 0;
}

int vx_dos_remove_directory(const char* path) {
  std::string host = path ? vx_dos_to_host_path(path) : "";
  if (host.empty()) return kDosPathNotFound;
  if (::rmdir(host.c_str()) != 0) return errno == ENOENT ? kDosPathNotFound : kDosAccessDenied;
  return 0;
}

int vx_dos_delete_file(const char* path) {
  std::string host = path ? vx_dos_to_host_path(path) : "";
  if (host.empty()) return kDosPathNotFound;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return kDosFileNotFound;
  if (S_ISDIR(st.st_mode)) return kDosAccessDenied;
  if (::unlink(host.c_str()) != 0) return errno_to_dos(errno);
  return 0;
}

int vx_dos_rename_file(const char* oldPath, const char* newPath) {
  std::string a = oldPath ? vx_dos_to_host_path(oldPath) : "", b = newPath ? vx_dos_to_host_path(newPath) : "";
  if (a.empty() || b.empty()) return kDosPathNotFound;
  struct stat st;
  if (::stat(a.c_str(), &st) != 0) return kDosFileNotFound;
  if (::stat(b.c_str(), &st) == 0) return kDosAccessDenied;  // DOS never renames over a file
  if (::rename(a.c_str(), b.c_str()) != 0) return errno_to_dos(errno);
  return 0;
}

void vx_dos_set_transfer_area(void* dta) { g_dta = static_cast<uint8_t*>(dta); }

int vx_dos_find_first(const char* pattern, int attributes) {
  g_find = Find{};
  if (!pattern) return kDosFileNotFound;
  std::string host = vx_dos_to_host_path(pattern);
  if (host.empty()) return kDosPathNotFound;
  fs::path hp(host);
  std::string dir = hp.parent_path().string(), pat = vxwin::upper(hp.filename().string());
  if (pat == "*.*") pat = "*";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return kDosPathNotFound;
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    std::string n = vxwin::upper(e.path().filename().string());
    if (fnmatch(pat.c_str(), n.c_str(), 0) != 0) continue;
    if (e.is_directory(ec) && !(attributes & kDosAttrDirectory)) continue;
    names.push_back(e.path().string());
  }
  std::sort(names.begin(), names.end());
  g_find.names = names;
  g_find.attributes = attributes;
  return vx_dos_find_next() == 0 ? 0 : kDosFileNotFound;
}

int vx_dos_find_next() {
  while (g_find.next < g_find.names.size())
    if (fill_dta(g_find.names[g_find.next++])) return 0;
  return kDosNoMoreFiles;
}

void vx_dos_set_free_bytes(char letter, int64_t bytes) {
  defaults();
  auto it = g_drives.find(drive_letter(letter));
  if (it != g_drives.end()) it->second.free_override = bytes;
}

WORD vx_dos_get_free_space(int drive1, WORD* avail, WORD* bps, WORD* total) {
  defaults();
  char letter = drive1 == 0 ? g_current : char('A' + drive1 - 1);
  auto it = g_drives.find(letter);
  if (it == g_drives.end()) return 0xFFFF;
  uint64_t freeBytes, totalBytes;
  struct statvfs sv;
  if (statvfs(it->second.root.c_str(), &sv) != 0) return 0xFFFF;
  freeBytes = uint64_t(sv.f_bavail) * sv.f_frsize;
  totalBytes = uint64_t(sv.f_blocks) * sv.f_frsize;
  if (it->second.free_override >= 0) freeBytes = uint64_t(it->second.free_override);
  // Clusters of 512-byte sectors, as few sectors per cluster as keep the counts in 16 bits.
  WORD spc = 1;
  while (spc < 128 && std::max(freeBytes, totalBytes) / (512ull * spc) > 0xFFFF) spc *= 2;
  uint64_t cluster = 512ull * spc;
  if (avail) *avail = WORD(std::min<uint64_t>(freeBytes / cluster, 0xFFFF));
  if (total) *total = WORD(std::min<uint64_t>(std::max(totalBytes, freeBytes) / cluster, 0xFFFF));
  if (bps) *bps = 512;
  // Free bytes that are not a whole cluster are not reported, as DOS does.
  return spc;
}

HFILE _lopen(LPCSTR path, int mode) {
  std::string host = path ? vx_dos_to_host_path(path) : "";
  if (host.empty()) return HFILE_ERROR;
  int flags = (mode & 3) == OF_WRITE ? O_WRONLY : (mode & 3) == OF_READWRITE ? O_RDWR : O_RDONLY;
  int fd = ::open(host.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return HFILE_ERROR;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return HFILE_ERROR;
  }
  int h = g_next_file++;
  g_files[h] = fd;
  return h;
}

HFILE _lcreat(LPCSTR path, int attribute) {
  std::string host = path ? vx_dos_to_host_path(path) : "";
  if (host.empty()) return HFILE_ERROR;
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, (attribute & kDosAttrReadOnly) ? 0444 : 0644);
  if (fd < 0) return HFILE_ERROR;
  int h = g_next_file++;
  g_files[h] = fd;
  return h;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  auto it = g_files.find(file);
  if (it == g_files.end() || !buffer) return UINT(-1);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(it->second, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) return UINT(-1);
    if (n == 0) break;
    done += size_t(n);
  }
  return UINT(done);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  auto it = g_files.find(file);
  if (it == g_files.end() || (!buffer && count)) return UINT(-1);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(it->second, static_cast<const char*>(buffer) + done, count - done);
    if (n <= 0) return UINT(-1);
    done += size_t(n);
  }
  return UINT(done);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  auto it = g_files.find(file);
  if (it == g_files.end()) return -1;
  off_t r = ::lseek(it->second, offset, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
  return r < 0 ? -1 : LONG(r);
}

HFILE _lclose(HFILE file) {
  auto it = g_files.find(file);
  if (it == g_files.end()) return HFILE_ERROR;
  ::close(it->second);
  g_files.erase(it);
  return 0;
}

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style) {
  OFSTRUCT dummy;
  if (!info) info = &dummy;
  info->cBytes = sizeof(OFSTRUCT);
  info->nErrCode = 0;
  std::string host = path ? vx_dos_to_host_path(path) : "";
  if (host.empty()) {
    info->nErrCode = kDosPathNotFound;
    return HFILE_ERROR;
  }
  std::string dos = vx_host_to_dos_path(host);
  std::strncpy(info->szPathName, vxwin::upper(dos).c_str(), sizeof info->szPathName - 1);
  if (style & OF_PARSE) return 0;
  if (style & OF_DELETE) {
    int e = vx_dos_delete_file(path);
    info->nErrCode = WORD(e);
    return e ? HFILE_ERROR : 1;
  }
  HFILE h = (style & OF_CREATE) ? _lcreat(path, 0) : _lopen(path, int(style & 3));
  if (h == HFILE_ERROR) {
    info->nErrCode = WORD(errno_to_dos(errno));
    return HFILE_ERROR;
  }
  if (style & OF_EXIST) {
    _lclose(h);
    return 1;
  }
  return h;
}

int vx_dos_get_file_time(HFILE file, WORD* date, WORD* time) {
  auto it = g_files.find(file);
  if (it == g_files.end()) return kDosInvalidHandle;
  struct stat st;
  if (fstat(it->second, &st) != 0) return kDosAccessDenied;
  put_dos_time(st, date, time);
  return 0;
}

int vx_dos_set_file_time(HFILE file, WORD date, WORD time) {
  auto it = g_files.find(file);
  if (it == g_files.end()) return kDosInvalidHandle;
  struct tm tmv{};
  tmv.tm_year = ((date >> 9) & 0x7F) + 80;
  tmv.tm_mon = ((date >> 5) & 0xF) - 1;
  tmv.tm_mday = date & 0x1F;
  tmv.tm_hour = (time >> 11) & 0x1F;
  tmv.tm_min = (time >> 5) & 0x3F;
  tmv.tm_sec = (time & 0x1F) * 2;
  tmv.tm_isdst = -1;
  time_t t = mktime(&tmv);
  struct timespec ts[2];
  ts[0].tv_sec = ts[1].tv_sec = t;
  ts[0].tv_nsec = ts[1].tv_nsec = 0;
  if (futimens(it->second, ts) != 0) return kDosAccessDenied;
  return 0;
}

UINT GetDriveType(int drive0) {
  defaults();
  auto it = g_drives.find(char('A' + drive0));
  if (drive0 < 0 || drive0 >= 26 || it == g_drives.end()) return DRIVE_NO_ROOT_DIR;
  return it->second.type;
}

void vx_dos_reset() {
  for (auto& [h, fd] : g_files) ::close(fd);
  g_files.clear();
  g_drives.clear();
  g_defaults = false;
  g_current = 'C';
  g_find = Find{};
  g_dta = nullptr;
}
