// The frisket palette's window object, whose show method the tool palette calls.
#pragma once

struct WindowObject;

// None until the palette is created.
extern WindowObject* frisket_palette_object;
