/*
 * Connects to the tablet driver and publishes its shared record, leaving the globals in the
 * no-tablet state whenever a step of opening fails.
 */
#include "brush/tablet_driver.h"

#include "platform/kit/driver.h"
#include "tablet/tablet_driver.h"

SInt16 tablet_driver_refnum = 0;
TabletRecord* tablet_record = nullptr;
Boolean tablet_present = false;
Boolean tablet_has_tilt = false;

void open_tablet_driver() {
  // Reset first, so that each early return below reports no tablet.
  tablet_present = false;
  tablet_has_tilt = false;
  tablet_record = nullptr;
  // The kit's library carries the driver; make sure its table lists it.
  vx_tablet_register_driver();
  if (OpenDriver(reinterpret_cast<ConstStringPtr>("\x07.Tablet"), &tablet_driver_refnum) != noErr) return;
  TabletRecord* record = nullptr;
  if (Status(tablet_driver_refnum, kTabletRecordStatus, &record) != noErr || !record) return;
  if (record->signature != kTabletSignature) return;
  // Published only after the signature matches, so tablet_present and a non-null record go
  // together.
  tablet_record = record;
  tablet_present = true;
  tablet_has_tilt = (record->capability & kTabletReportsTilt) != 0;
}

void close_tablet_driver() {
  if (tablet_present) CloseDriver(tablet_driver_refnum);
  tablet_present = false;
  tablet_has_tilt = false;
  tablet_record = nullptr;
}
