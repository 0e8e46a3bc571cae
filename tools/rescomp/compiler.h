// The resource compiler: source files in, one resource file out.
#pragma once
#include <string>
#include <vector>

#include "platform/base/mactypes.h"
#include "tools/rescomp/source_cursor.h"

struct RcResource {
  OSType type = 0;
  SInt16 id = 0;
  bool hasName = false;
  std::string name;  // MacRoman
  UInt8 attrs = 0;
  std::string data;  // file order
  std::string where;  // "file:line", for messages
  std::string symbol;                // the program's name for the id, or empty
  std::vector<RcSymbol> itemSymbols;  // 'STR#': the program's names for items
};

// Adds the resources of one source file; false with "file:line: message".
bool rc_compile_source(const std::string& path, std::vector<RcResource>* out, std::string* error);
// The same for source text already in memory; `folder` resolves file names.
bool rc_compile_text(const std::string& text, const std::string& file, const std::string& folder,
                     std::vector<RcResource>* out, std::string* error);
// Writes the resources, in order, through the Resource Manager. A type and
// id given twice is an error. The file is made beside its place and renamed.
bool rc_write_resource_file(const std::string& path, const std::vector<RcResource>& resources, std::string* error);
