/*
 * Storage for the painting colours, plain globals any includer can write.
 */
#include "color/model/painting_colours.h"

UInt32 primary_color = 0x00000000;
UInt32 secondary_color = 0x00FFFFFF;
