#include "platform/win/lzexpand.h"

#include <mspack.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/memory/memory.h"

namespace {

constexpr uint8_t kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr int kHeaderSize = 14;
constexpr int kMaxHandles = 16;
// Expanding handles lie far above the DOS file handles so the two never meet.
constexpr HFILE kFirstLzHandle = 0x40000000;

struct Header {
  bool compressed = false;
  char lastChar = 0;
  DWORD size = 0;
};

// A handle's state lives in the Memory Manager's heap like the library's own
// records, so a tight budget refuses a handle cleanly. The expanded bytes are
// made by libmspack on the first read and kept until the handle closes.
struct LzState {
  HFILE file;
  DWORD size;  // expanded size from the header
  DWORD want;  // position the next read starts at
  bool expanded;
  int error;   // a failed expansion's error, given by every later read
  std::vector<uint8_t> data;  // size bytes once expanded
  size_t filled;
};

std::map<HFILE, LzState*>& handles() {
  static std::map<HFILE, LzState*> h;
  return h;
}

LzState* state_of(HFILE h) {
  auto it = handles().find(h);
  return it == handles().end() ? nullptr : it->second;
}

// Reads the header at the start of the file: <0 on a read error or a damaged
// header, else 0 with what it found.
int read_header(HFILE file, Header* out) {
  if (_llseek(file, 0, 0) != 0) return LZERROR_BADINHANDLE;
  uint8_t h[kHeaderSize];
  UINT n = _lread(file, h, kHeaderSize);
  if (n == UINT(-1)) return LZERROR_READ;
  *out = Header{};
  if (n < sizeof kMagic || std::memcmp(h, kMagic, sizeof kMagic) != 0) return 0;
  if (n < kHeaderSize) return LZERROR_READ;  // the magic, then nothing: damaged
  if (h[8] != 'A') return LZERROR_UNKNOWNALG;
  out->compressed = true;
  out->lastChar = char(h[9]);
  out->size = DWORD(h[10]) | DWORD(h[11]) << 8 | DWORD(h[12]) << 16 | DWORD(h[13]) << 24;
  if (out->size > 0x7FFFFFFFu) return LZERROR_BADVALUE;
  return 0;
}

// libmspack's I/O, over the DOS handle (reading) and the state's buffer
// (writing). The "file names" it is given are the records themselves.
struct MsFile {
  bool output;
  HFILE dos;          // input
  LzState* state;     // output
};

mspack_file* ms_open(mspack_system*, const char* name, int mode) {
  auto* f = reinterpret_cast<MsFile*>(const_cast<char*>(name));
  if (f->output != (mode == MSPACK_SYS_OPEN_WRITE)) return nullptr;
  if (!f->output && _llseek(f->dos, 0, 0) != 0) return nullptr;
  return reinterpret_cast<mspack_file*>(f);
}
void ms_close(mspack_file*) {}  // the handle owns the DOS file
int ms_read(mspack_file* file, void* buffer, int bytes) {
  auto* f = reinterpret_cast<MsFile*>(file);
  if (f->output || bytes < 0) return -1;
  UINT n = _lread(f->dos, buffer, UINT(bytes));
  return n == UINT(-1) ? -1 : int(n);
}
int ms_write(mspack_file* file, void* buffer, int bytes) {
  auto* f = reinterpret_cast<MsFile*>(file);
  if (!f->output || bytes < 0) return -1;
  LzState* s = f->state;
  // More than the header declares is a damaged file.
  if (s->filled + size_t(bytes) > s->data.size()) return -1;
  std::memcpy(s->data.data() + s->filled, buffer, size_t(bytes));
  s->filled += size_t(bytes);
  return bytes;
}
int ms_seek(mspack_file* file, off_t offset, int mode) {
  auto* f = reinterpret_cast<MsFile*>(file);
  if (f->output) return -1;
  int origin = mode == MSPACK_SYS_SEEK_START ? 0 : mode == MSPACK_SYS_SEEK_CUR ? 1 : 2;
  if (offset > 0x7FFFFFFF || offset < -0x7FFFFFFF) return -1;
  return _llseek(f->dos, LONG(offset), origin) < 0 ? -1 : 0;
}
off_t ms_tell(mspack_file* file) {
  auto* f = reinterpret_cast<MsFile*>(file);
  return f->output ? off_t(f->state->filled) : off_t(_llseek(f->dos, 0, 1));
}
void ms_message(mspack_file*, const char*, ...) {}
void* ms_alloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void ms_free(void* p) { std::free(p); }
void ms_copy(void* src, void* dst, size_t bytes) { std::memmove(dst, src, bytes); }

mspack_system g_ms_system = {ms_open, ms_close, ms_read, ms_write, ms_seek, ms_tell,
                             ms_message, ms_alloc, ms_free, ms_copy, nullptr};

// Expands the whole file through libmspack's SZDD decompressor. A stream
// that makes fewer or more bytes than the header says is damaged.
int expand_all(LzState* s) {
  s->expanded = true;
  s->filled = 0;
  try {
    s->data.assign(s->size, 0);
  } catch (const std::bad_alloc&) {
    return s->error = LZERROR_GLOBALLOC;
  }
  msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&g_ms_system);
  if (!szdd) return s->error = LZERROR_GLOBALLOC;
  MsFile in{false, s->file, nullptr}, out{true, HFILE_ERROR, s};
  int result = 0;
  msszddd_header* hdr = szdd->open(szdd, reinterpret_cast<const char*>(&in));
  if (!hdr || hdr->format != MSSZDD_FMT_NORMAL || hdr->length != off_t(s->size)) {
    result = LZERROR_READ;
  } else {
    int err = szdd->extract(szdd, hdr, reinterpret_cast<const char*>(&out));
    if (err != MSPACK_ERR_OK || s->filled != s->size) result = LZERROR_READ;
  }
  if (hdr) szdd->close(szdd, hdr);
  mspack_destroy_szdd_decompressor(szdd);
  if (result < 0) {
    s->data.clear();
    s->data.shrink_to_fit();
    s->error = result;
  }
  return result;
}

}  // namespace

HFILE LZInit(HFILE source) {
  if (source == HFILE_ERROR || state_of(source)) return LZERROR_BADINHANDLE;
  Header h;
  int r = read_header(source, &h);
  if (r < 0) return r;
  if (!h.compressed) {
    if (_llseek(source, 0, 0) != 0) return LZERROR_BADINHANDLE;
    return source;
  }
  if (int(handles().size()) >= kMaxHandles) return LZERROR_GLOBALLOC;
  void* mem = NewPtr(sizeof(LzState));
  if (!mem) return LZERROR_GLOBALLOC;
  LzState* s = new (mem) LzState{source, h.size, 0, false, 0, {}, 0};
  HFILE id = kFirstLzHandle;
  while (handles().count(id)) id++;
  handles()[id] = s;
  return id;
}

int LZRead(HFILE file, LPSTR buffer, int count) {
  if (count < 0 || (!buffer && count > 0)) return LZERROR_BADVALUE;
  LzState* s = state_of(file);
  if (!s) {
    if (file >= kFirstLzHandle) return LZERROR_BADINHANDLE;
    UINT n = _lread(file, buffer, UINT(count));
    return n == UINT(-1) ? LZERROR_BADINHANDLE : int(n);
  }
  if (!s->expanded) expand_all(s);
  if (s->error < 0) return s->error;
  DWORD left = s->want < s->size ? s->size - s->want : 0;
  int n = int(std::min<DWORD>(left, DWORD(count)));
  if (n > 0) std::memcpy(buffer, s->data.data() + s->want, size_t(n));
  s->want += DWORD(n);
  return n;
}

LONG LZSeek(HFILE file, LONG offset, int origin) {
  LzState* s = state_of(file);
  if (!s) {
    if (file >= kFirstLzHandle) return LZERROR_BADINHANDLE;
    LONG r = _llseek(file, offset, origin);
    return r < 0 ? LZERROR_BADINHANDLE : r;
  }
  int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(s->want) : origin == 2 ? int64_t(s->size) : -1;
  if (base < 0) return LZERROR_BADVALUE;
  int64_t to = base + offset;
  if (to < 0 || to > int64_t(s->size)) return LZERROR_BADVALUE;
  s->want = DWORD(to);
  return LONG(to);
}

void LZClose(HFILE file) {
  auto it = handles().find(file);
  if (it == handles().end()) {
    if (file < kFirstLzHandle) _lclose(file);
    return;
  }
  _lclose(it->second->file);
  it->second->~LzState();
  DisposePtr(reinterpret_cast<Ptr>(it->second));
  handles().erase(it);
}

HFILE LZOpenFile(LPSTR fileName, OFSTRUCT* info, UINT style) {
  HFILE f = OpenFile(fileName, info, style);
  if (f == HFILE_ERROR) return LZERROR_BADINHANDLE;
  if ((style & (OF_CREATE | OF_EXIST | OF_DELETE | OF_PARSE)) || (style & 3) != OF_READ) return f;
  HFILE h = LZInit(f);
  if (h < 0) _lclose(f);
  return h;
}

LONG LZCopy(HFILE source, HFILE target) {
  if (target == HFILE_ERROR || target >= kFirstLzHandle || _llseek(target, 0, 1) < 0) return LZERROR_BADOUTHANDLE;
  if (!state_of(source) && (source >= kFirstLzHandle || source == HFILE_ERROR)) return LZERROR_BADINHANDLE;
  char buf[8192];
  LONG total = 0;
  for (;;) {
    int n = LZRead(source, buf, int(sizeof buf));
    if (n < 0) return n;
    if (n == 0) break;
    if (_lwrite(target, buf, UINT(n)) != UINT(n)) return LZERROR_WRITE;
    total += n;
  }
  return total;
}

LONG CopyLZFile(HFILE source, HFILE target) { return LZCopy(source, target); }

int GetExpandedName(LPSTR source, LPSTR buffer) {
  if (!source || !buffer) return LZERROR_BADVALUE;
  std::string name = source;
  if (name.size() >= 128) return LZERROR_BADVALUE;
  HFILE f = _lopen(source, OF_READ);
  if (f == HFILE_ERROR) return LZERROR_BADINHANDLE;
  Header h;
  int r = read_header(f, &h);
  _lclose(f);
  if (r < 0) return r;
  if (h.compressed && !name.empty() && name.back() == '_') {
    // The compressor keeps no character when it could not tell it: the underscore is then dropped.
    if (h.lastChar) name.back() = h.lastChar;
    else name.pop_back();
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return TRUE;
}

int vx_lz_handles_open() { return int(handles().size()); }

void vx_lz_reset() {
  while (!handles().empty()) LZClose(handles().begin()->first);
}
