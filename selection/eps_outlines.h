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
