// The C++ header of the names the resource sources give to ids and items.
#pragma once
#include <string>
#include <vector>

#include "tools/rescomp/compiler.h"

// The header for the resources' symbols (README.md, "Names for the program").
// A name given twice in one group, a name the header cannot hold, or a symbol
// on a type without a group is an error with the file and line.
bool rc_ids_header(const std::vector<RcResource>& resources, std::string* header, std::string* error);
// Writes `text` to `path` unless the file already holds it, so that what
// includes it is not rebuilt for nothing.
bool rc_write_if_changed(const std::string& path, const std::string& text, std::string* error);
