// Colour set text files read for the colour layer, line by line.
#pragma once

// Registers the reader with the colour sets (start-up).
void register_color_set_file_reader();
