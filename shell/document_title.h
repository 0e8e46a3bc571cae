// The document window's title: the picture's name and the view scale.
#pragma once
#include "platform/wm/windows.h"

struct PictureRecord;

// Title := file name, " @ ", the scale menu's text for the picture's zoom level.
void set_document_window_title(WindowPtr window, PictureRecord* picture);
