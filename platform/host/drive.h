// Drive scripts: a small line-based language that works the program through
// host input exactly as a person would (VELMORIX_DRIVE names one; the README
// documents the commands). The script advances only when the program asks the
// host for input with nothing queued, so it stays in step with the program:
// a call of host_next_input that finds the host queue empty lets the script
// take one step when the program is ready to wait (timeout > 0), or when it
// only polls but has been answered "nothing" since it last took input (so an
// Event Manager that drains the host on every pass gets one step per pass),
// and never while the backlog probe (host.h) says the program's own queue
// still holds events. `wait N` spends the program's waits (and one tick per
// empty poll); `idle` ends at the first ask with a timeout.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Loads a script and starts it on the virtual clock; it runs as the program
// calls host_next_input. `name` is used in error messages. A script already
// running is replaced. Parse errors go to the failure handler and answer false.
bool host_drive_load(const std::string& text, const std::string& name);
bool host_drive_load_file(const std::string& path);

bool host_drive_active();   // loaded and neither finished nor failed
bool host_drive_finished(); // ran to its end
bool host_drive_failed();
std::string host_drive_error();  // the failure message ("NAME line N: ...")
int host_drive_line();           // line of the command running now (0: none)

// A script error: "NAME line N: what". The handler is called with the
// message; the default prints it, logs it and ends the process with status 2.
// A handler that returns leaves the script stopped and the program running.
using HostDriveFailureHandler = std::function<void(const std::string& message)>;
void host_set_drive_failure_handler(HostDriveFailureHandler handler);  // empty: the default
// Stops the running script with an error naming its current line (used by the
// answer queue and by the executor itself).
void host_drive_fail(const std::string& what);
// The same, naming `line` (an `answer` run ahead of the command now running).
void host_drive_fail_at(int line, const std::string& what);

// The Menu Manager registers how a script finds menus on the screen.
// With `item` empty, answers the screen point of the menu title `title`;
// otherwise, once that menu is open (pulled down), the point of its item.
// Names are MacRoman; match them with host_menu_name_matches. Answers false
// when the title is not in the menu bar or the menu is not open / has no such item.
using HostMenuLocator = bool (*)(const std::string& title, const std::string& item, int* x, int* y);
void host_set_menu_locator(HostMenuLocator locator);  // nullptr removes it

// The Menu Manager also registers how a script's `menus` command lists the
// menu bar for the log: one line per item, "Title: item" with "(off)" for a
// disabled item and "(checked)" for a marked one.
using HostMenuLister = std::vector<std::string> (*)();
void host_set_menu_lister(HostMenuLister lister);  // nullptr removes it

// The DOS drives register how a script's `disk A PATH` puts another medium
// into a removable drive: the letter (upper case) and the folder it now holds.
// Answers false with a reason when the drive cannot take it.
using HostDiskSwapper = bool (*)(char letter, const std::string& folder, std::string* why);
void host_set_disk_swapper(HostDiskSwapper swapper);  // nullptr removes it

// Whether a menu text (MacRoman, as the menu holds it) matches a script's
// name: ignoring case and a trailing ellipsis ("..." or the character 0xC9).
bool host_menu_name_matches(const std::string& wanted, const std::string& menu_text);
