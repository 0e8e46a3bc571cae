// Drawing the colour annotations of a picture on its document window.
#pragma once

struct PictureRecord;

// The leader lines and labels of the annotations of `owner` and its floaters.
void draw_annotations(PictureRecord* picture, PictureRecord* owner);
