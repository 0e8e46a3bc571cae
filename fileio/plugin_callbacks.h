// What the host hands every plug-in run: progress, the abort test, the
// host callback and the error messages of module results.
#pragma once
#include <cstdint>

#include "platform/base/mactypes.h"

// A run's state: its progress title (an item of string list 1), whether the
// progress display is open and whether the user asked to stop.
struct PluginRunState {
  SInt16 progress_title = 0;
  Boolean progress_open = false;
  Boolean user_abort = false;
};
extern PluginRunState plugin_run;

// The fraction of 65,536 the progress shows for done of total.
SInt32 plugin_progress_fraction(SInt32 done, SInt32 total);

void ps_progress(int32_t done, int32_t total);
uint8_t ps_test_abort();  // 255 when Command-period is pending, else 0
void my_host_callback(int16_t selector, int32_t* value);
// Ends the progress display when a run opened it.
void end_plugin_progress();

// Positive codes show nothing; the others their message.
void report_plugin_error(SInt16 code);
