// The eyedropper: picks the colour under the pointer as the edited colour.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"

struct PictureRecord;

extern Boolean dropper_active;

void dropper_press(const EventRecord* event, PictureRecord* picture);
void dropper_track(const EventRecord* event);
void dropper_release(const EventRecord* event);
