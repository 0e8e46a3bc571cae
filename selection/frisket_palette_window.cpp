/*
 * Defines the shared palette pointer, which starts out null.
 */
#include "selection/frisket_palette_window.h"

WindowObject* frisket_palette_object = nullptr;
