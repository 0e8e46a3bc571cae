// The tablet driver as the program sees it: opened once at start-up, its
// shared record read by the sampling task, closed on the way out.
#pragma once
#include "platform/base/mactypes.h"
#include "tablet/tablet_record.h"

extern SInt16 tablet_driver_refnum;
extern TabletRecord* tablet_record;  // none without a tablet
extern Boolean tablet_present;
extern Boolean tablet_has_tilt;

void open_tablet_driver();
void close_tablet_driver();
