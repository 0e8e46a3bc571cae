// The frisket palette's window object and its link to the current picture.
#pragma once

struct WindowObject;

// None until the palette is created.
extern WindowObject* frisket_palette_object;

// Copies the current picture's feather radius into the palette's slider.
void sync_frisket_palette();
