#include "tools/rescomp/ids_header.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "tools/rescomp/source_cursor.h"

namespace {

// The group (C++ namespace) of each type's ids.
const char* group_of(OSType type) {
  switch (type) {
    case FOURCC("ALRT"): return "alert";
    case FOURCC("DLOG"): return "dialog";
    case FOURCC("STR#"): return "string_list";
    case FOURCC("STR "): return "string";
    default: return nullptr;
  }
}

bool is_group_name(const std::string& n) {
  return n == "alert" || n == "dialog" || n == "string_list" || n == "string";
}

// Names are lower case with underscores, and not a word C++ keeps for itself.
bool usable_name(const std::string& n) {
  static const std::set<std::string> reserved = {
      "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
      "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern",
      "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
      "not", "nullptr", "operator", "or", "private", "protected", "public", "register", "return", "short",
      "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef",
      "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor"};
  if (n.empty() || !(n[0] >= 'a' && n[0] <= 'z')) return false;
  for (char ch : n)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
  return !reserved.count(n);
}

struct Group {
  std::string comment;
  std::vector<RcSymbol> names;
};

}  // namespace

bool rc_ids_header(const std::vector<RcResource>& resources, std::string* header, std::string* error) {
  // Groups in the order they are written: the types' groups, then each named
  // string list's items.
  std::vector<std::string> order = {"alert", "dialog", "string_list", "string"};
  std::map<std::string, Group> groups = {{"alert", {"'ALRT' ids", {}}},
                                         {"dialog", {"'DLOG' ids", {}}},
                                         {"string_list", {"'STR#' ids", {}}},
                                         {"string", {"'STR ' ids", {}}}};
  std::map<std::pair<std::string, std::string>, std::string> seen;  // group, name -> where
  auto add = [&](const std::string& group, const RcSymbol& s) {
    if (!usable_name(s.name)) {
      *error = s.where + ": the symbol " + s.name + " is not a lower-case name (a-z, 0-9, _) the header can hold";
      return false;
    }
    auto [it, fresh] = seen.insert({{group, s.name}, s.where});
    if (!fresh) {
      *error = s.where + ": the symbol " + group + "::" + s.name + " is given twice (first at " + it->second + ")";
      return false;
    }
    groups[group].names.push_back(s);
    return true;
  };
  std::vector<const RcResource*> lists;
  for (const RcResource& r : resources) {
    if (!r.symbol.empty()) {
      const char* group = group_of(r.type);
      if (!group) {
        *error = r.where + ": symbols are given only to 'ALRT', 'DLOG', 'STR#' and 'STR ' resources";
        return false;
      }
      if (!add(group, RcSymbol{r.symbol, r.id, r.where})) return false;
    }
    if (!r.itemSymbols.empty()) {
      if (r.symbol.empty()) {
        *error = r.itemSymbols[0].where + ": items are named only in a string list that has a symbol";
        return false;
      }
      if (is_group_name(r.symbol)) {
        *error = r.where + ": a string list with named items may not be called " + r.symbol;
        return false;
      }
      lists.push_back(&r);
    }
  }
  std::stable_sort(lists.begin(), lists.end(), [](const RcResource* a, const RcResource* b) { return a->id < b->id; });
  for (const RcResource* r : lists) {
    order.push_back(r->symbol);
    groups[r->symbol].comment = "items of 'STR#' " + std::to_string(r->id);
    for (const RcSymbol& s : r->itemSymbols)
      if (!add(r->symbol, s)) return false;
  }
  std::string& h = *header;
  h = "// The ids the resource sources name (written by rescomp; do not edit).\n"
      "#pragma once\n"
      "#include <cstdint>\n\n"
      "namespace res {\n";
  for (const std::string& g : order) {
    Group& group = groups[g];
    if (group.names.empty()) continue;
    std::stable_sort(group.names.begin(), group.names.end(),
                     [](const RcSymbol& a, const RcSymbol& b) { return a.value < b.value; });
    h += "\n// " + group.comment + "\nnamespace " + g + " {\n";
    for (const RcSymbol& s : group.names)
      h += "inline constexpr std::int16_t " + s.name + " = " + std::to_string(s.value) + ";\n";
    h += "}  // namespace " + g + "\n";
  }
  h += "\n}  // namespace res\n";
  return true;
}

bool rc_write_if_changed(const std::string& path, const std::string& text, std::string* error) {
  std::string old;
  if (rc_read_file(path, &old) && old == text) return true;
  std::string tmp = path + ".new";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
