// The colour annotations of a picture as PostScript lines for printing.
#pragma once

struct PictureRecord;

// Receives one zero-terminated line (ending in CR) at a time.
using PostScriptLineWriter = void (*)(const char* line);

// The lines of `record`'s annotations and, recursively, its floaters', in
// picture coordinates: when `record` is `top` the pen set-up comes first,
// then per annotation its leader line and its label. Labels lose control
// characters and have ( ) \ escaped.
void write_annotations_postscript(PictureRecord* top, PictureRecord* record, PostScriptLineWriter put_line);
