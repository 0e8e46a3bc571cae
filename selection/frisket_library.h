// The current frisket library: a resource file of named outline sets
// ('QVKT' items) placed back where they were saved, and the dialog that
// saves, loads, removes and previews them.
#pragma once
#include "selection/model/outline_set_preview.h"
#include <string>
#include <vector>

#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "selection/model/outline.h"

struct PictureRecord;

constexpr OSType kFrisketItemType = FOURCC("QVKT");
constexpr OSType kFrisketLibraryType = FOURCC("QVPF");
constexpr SInt16 kFrisketNameLimit = 32;  // characters of a stored name

extern SInt16 frisket_library_file;  // -1 when no library is open
extern Str255 frisket_library_name;
extern SInt16 frisket_library_volume;

// Opens a frisket library read-write and makes it current; on failure
// message 119 and the previous library stays.
Boolean open_frisket_library(ConstStringPtr name, SInt16 volume);

// The frisket library dialog of the frisket palette.
void run_frisket_library_dialog();

// The names of the library's items, sorted as signed bytes, a name
// before the names it is a prefix of.
std::vector<std::string> frisket_library_names();
bool frisket_name_before(const std::string& a, const std::string& b);

// The dialog's actions on the current picture and library.
void save_frisket_to_library();
void load_frisket_from_library(ConstStringPtr name);
void remove_frisket_from_library(ConstStringPtr name);

