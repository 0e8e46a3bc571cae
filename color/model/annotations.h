// Colour annotations: labels naming the colour-set colour nearest to a
// point of a picture, kept in a ring by each picture and floater.
#pragma once
#include "shell/framework/lists.h"

// Unlinks and frees every annotation of a picture's ring.
void free_color_annotations(ListHead* ring);
