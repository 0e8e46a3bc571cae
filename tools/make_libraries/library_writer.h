// Writes the default brush and paper libraries and the separation file
// through the Resource Manager, each record made by the program's own
// record code.
#pragma once
#include <string>

// False (with a message on stderr) when a file could not be written; a
// half-written file is deleted.
bool write_brush_library(const std::string& path);
bool write_paper_library(const std::string& path);
bool write_frisket_library(const std::string& path);
// The separation file: the setup of that name and its colour cube, from the
// four-ink model of process_inks.h.
bool write_separation_file(const std::string& path, const std::string& setup_name);
