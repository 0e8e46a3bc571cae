/*
 * Holds the two libraries' file and volume numbers, with files starting at -1.
 */
#include "session/recording/session_library_files.h"

SInt16 session_library_file = -1;
SInt16 looks_library_file = -1;
SInt16 session_library_volume = 0;
SInt16 looks_library_volume = 0;
