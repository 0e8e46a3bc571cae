// EPS outline export and import of the current picture's outlines, and the
// flattening of cubic Bezier curves both use.
#pragma once
#include <string>
#include <vector>

#include "platform/base/mactypes.h"
#include "selection/model/outline.h"

struct PictureRecord;

// Asks for a file and writes the selected outlines of the current picture.
void export_eps_outlines();
// Asks for an EPS file and appends its paths to the current picture as
// selected outlines.
void load_eps_outlines();

// The remembered folder of the last EPS export or import.
extern SInt16 eps_folder_volume;

// The whole file the export writes for the picture's selected outlines.
std::string eps_outline_text(PictureRecord* picture);
// Writes the text as a new EPS file; a failed file is deleted.
bool write_eps_file(ConstStringPtr name, SInt16 volume, const std::string& text);

// The import's scanner over a zero-terminated line; each moves `p` past
// what it read and fails without moving.
void skip_ps_blanks(const char*& p);
// At most 31 characters are kept (out holds 32).
bool read_ps_token_name(const char*& p, char* out, bool upper);
// At most 4 integer and 4 counted fraction digits, into 16.16.
bool read_ps_token_number(const char*& p, Fixed* out);
// Reads the bytes of an EPS file into the picture's outline list; the
// flattening work areas must be prepared. `line_done` sees the progress.
void import_eps_text(PictureRecord* picture, const std::string& bytes, void (*line_done)(SInt32 used, SInt32 size));
