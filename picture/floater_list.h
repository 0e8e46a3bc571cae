// The floater list palette's marks as the tool palette ends them.
#pragma once

// Ends the marks of the list's floaters (another tool was chosen).
void unmark_all_floaters();
