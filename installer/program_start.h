// The start of both installer programs: the host screen and the program's
// own resources, carried in its file.
#pragma once

// False (with the reason on stderr) when the host cannot start; the
// program then ends with status 2 as every program of the stand-in does.
bool installer_start(const char* programName, const char* resourceText);
void installer_stop();
