// What the host hands every plug-in run: progress, the abort test, the
// host callback and the error messages of module results.
#pragma once
#include <cstdint>

#include "fileio/plugin_records.h"
#include "platform/base/mactypes.h"
#include "platform/win/wintypes.h"
#include "shell/framework/hooks.h"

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
void my_host_callback(int16_t selector, intptr_t* value);
// Draws a module's pixel map (image mode 3 only) into the front document
// window at (row, column): 0, -4 for another mode or a bad map, -108
// without memory.
int16_t my_display_proc(const PluginPixelMap* source, const PluginRect* rect, int32_t row, int32_t column,
                        void* platform);

// The host's identifying number and code, handed to every module.
constexpr int32_t kPluginHostSerial = 0x51564535;
constexpr uint32_t kPluginHostSig = uint32_t('Q') << 24 | 'V' << 16 | 'E' << 8 | '5';
// The space a module is offered: the free heap and what the tile pool can
// lend, less 128 KB; never negative.
constexpr SInt32 kPluginSpareSpace = 128 * 1024;
SInt32 plugin_space_offered();
// An acquire module is offered less: three quarters up to 5 MB, half
// above, then halved again.
SInt32 acquire_space_offered(SInt32 space);
// Has the tile pool release what a request needs beyond the free heap.
void lend_for_plugin(SInt32 request);
// The program's frame window (the shell answers): the parent of module
// and source windows and the platform data of every record.
extern AnswerHook<HWND> plugin_frame_window;
void* plugin_platform_data();
// Ends the progress display when a run opened it.
void end_plugin_progress();

// Positive codes show nothing; the others their message.
void report_plugin_error(SInt16 code);
