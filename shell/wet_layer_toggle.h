// Turning a picture's wet paint layer on and off (Canvas menu).
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// On makes a cleared wet layer (message 73 when it cannot be made); off dries
// any paint into the picture first and frees the layer.
void toggle_wet_layer(PictureRecord* picture, Boolean on);
