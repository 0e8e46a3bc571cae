// The resource form of a Photoshop document: header and resolution in
// '8BIM' resources of the file's fork, the raw planes in its data.
#pragma once
#include "fileio/psd_header.h"
#include "platform/files/files.h"

// Reads the header (as the data form's) and the resolution from the
// file's fork; 0 or the message to show. The current resource file is
// current again afterwards.
SInt16 read_psd_form_resources(const FSSpec* file, PsdHeader* header, PsdFoundResolution* resolution);
// Gives the file being written a fork with the header and resolution of
// `picture`; false when any of it could not be written.
bool write_psd_form_resources(const FSSpec* file, const PictureRecord* picture, bool with_mask);
