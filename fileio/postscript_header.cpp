#include "fileio/postscript_header.h"

#include "fileio/print_settings.h"

// Nothing is read from a file: the tones printed depend only on the settings.
void load_postscript_header() { build_transfer_table(); }
