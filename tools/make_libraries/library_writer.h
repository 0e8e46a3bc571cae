// Writes the default brush and paper libraries through the Resource
// Manager, each record made by the program's own record code.
#pragma once
#include <string>

// False (with a message on stderr) when a file could not be written; a
// half-written file is deleted.
bool write_brush_library(const std::string& path);
bool write_paper_library(const std::string& path);
bool write_frisket_library(const std::string& path);
