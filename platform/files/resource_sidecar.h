// Files with a separate resource fork. Most resource files are plain files
// whose bytes are the fork; a document that has data of its own and a
// resource fork as well keeps the fork beside it, in the hidden folder
// ".rsrc" of the file's folder under the file's own name. The catalog never
// lists that folder, and deleting, renaming and exchanging a file take its
// fork along.
#pragma once
#include <string>

#include "platform/base/errors.h"

// The path the fork of the file at `path` has when it is kept beside it.
std::string vx_sidecar_path(const std::string& path);
bool vx_has_sidecar(const std::string& path);
// The name of the hidden folder (skipped by folder listings).
bool vx_is_sidecar_folder_name(const std::string& leaf);
// Makes an empty fork beside the file (dupFNErr when a non-empty one is there).
OSErr vx_create_sidecar(const std::string& path);
// Keep a file's fork with it: after the file was deleted, renamed, or its
// contents exchanged with another file of the same folder.
void vx_sidecar_deleted(const std::string& path);
void vx_sidecar_renamed(const std::string& from, const std::string& to);
void vx_sidecar_exchanged(const std::string& a, const std::string& b);
