#include "tools/rescomp/compiler.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "tools/rescomp/source_cursor.h"
#include "tools/rescomp/toolbox_types.h"

namespace {

UInt8 attribute_bit(const std::string& w) {
  if (w == "sysheap") return resSysHeap;
  if (w == "purgeable") return resPurgeable;
  if (w == "locked") return resLocked;
  if (w == "protected") return resProtected;
  if (w == "preload") return resPreload;
  return 0;
}

std::string type_text(OSType t) {
  std::string s = "'";
  for (int i = 3; i >= 0; --i) s.push_back(char((t >> (8 * i)) & 0xFF));
  return s + "'";
}

bool resource_statement(RcCursor& c, std::vector<RcResource>* out) {
  RcResource r;
  r.where = c.file + ":" + std::to_string(c.peek().line);
  int64_t id;
  if (!c.type(&r.type) || !c.number(-32768, 32767, &id)) return false;
  r.id = SInt16(id);
  if (c.peek().kind == RcToken::kString) {
    c.text(&r.name);
    if (r.name.size() > 255) return c.fail("a resource name holds at most 255 bytes");
    r.hasName = !r.name.empty();
  }
  while (c.peek().kind == RcToken::kWord) {
    if (c.peek().text == "symbol") {
      if (!r.symbol.empty()) return c.fail("a resource has one symbol");
      if (!c.symbol(&r.symbol)) return false;
      continue;
    }
    UInt8 bit = attribute_bit(c.peek().text);
    if (!bit) return c.fail("unknown attribute " + c.peek().text);
    r.attrs |= bit;
    c.next();
  }
  c.itemSymbols.clear();
  if (!rc_compile_body(c, r.type, r.id, r.data)) return false;
  r.itemSymbols = std::move(c.itemSymbols);
  c.itemSymbols.clear();
  out->push_back(std::move(r));
  return true;
}

}  // namespace

bool rc_compile_text(const std::string& text, const std::string& file, const std::string& folder,
                     std::vector<RcResource>* out, std::string* error) {
  std::vector<RcToken> tokens;
  std::string lexError;
  if (!rc_tokenize(text, &tokens, &lexError)) {
    *error = file + ":" + lexError;
    return false;
  }
  RcCursor c;
  c.tokens = &tokens;
  c.file = file;
  c.folder = folder;
  while (c.ok() && c.peek().kind != RcToken::kEnd) {
    std::string w;
    if (!c.word(&w)) break;
    if (w != "resource") {
      c.fail("a source holds `resource 'TYPE' id [\"name\"] [symbol NAME] [attributes] { ... }` statements");
      break;
    }
    resource_statement(c, out);
  }
  if (!c.ok()) {
    *error = c.error;
    return false;
  }
  return true;
}

bool rc_compile_source(const std::string& path, std::vector<RcResource>* out, std::string* error) {
  std::string text;
  if (!rc_read_file(path, &text)) {
    *error = "cannot read " + path;
    return false;
  }
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  return rc_compile_text(text, path, folder, out, error);
}

bool rc_write_resource_file(const std::string& path, const std::vector<RcResource>& resources, std::string* error) {
  std::set<std::pair<OSType, SInt16>> seen;
  for (const RcResource& r : resources)
    if (!seen.insert({r.type, r.id}).second) {
      *error = r.where + ": " + type_text(r.type) + " " + std::to_string(r.id) + " is given twice";
      return false;
    }
  std::string tmp = path + ".new";
  std::remove(tmp.c_str());
  auto fail = [&](const std::string& what) {
    *error = path + ": " + what + " (error " + std::to_string(ResError()) + ")";
    std::remove(tmp.c_str());
    return false;
  };
  if (vx_create_res_path(tmp) != noErr) return fail("cannot create the file");
  SInt16 ref = vx_open_res_path(tmp, 3);
  if (ref < 0) return fail("cannot open the new file");
  SInt16 saved = CurResFile();
  UseResFile(ref);
  for (const RcResource& r : resources) {
    Handle h = NewHandle(Size(r.data.size()));
    if (!h) {
      CloseResFile(ref);
      return fail("out of memory");
    }
    if (!r.data.empty()) std::memcpy(*h, r.data.data(), r.data.size());
    Str255 name;
    name[0] = UInt8(r.name.size());
    std::memcpy(name + 1, r.name.data(), r.name.size());
    AddResource(h, r.type, r.id, r.hasName ? name : nullptr);
    if (ResError() == noErr) SetResAttrs(h, r.attrs);
    if (ResError() != noErr) {
      CloseResFile(ref);
      return fail("cannot add " + type_text(r.type) + " " + std::to_string(r.id));
    }
  }
  UpdateResFile(ref);
  OSErr err = ResError();
  CloseResFile(ref);
  if (saved != ref) UseResFile(saved);
  if (err != noErr) return fail("cannot write the file");
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace the file");
  return true;
}
