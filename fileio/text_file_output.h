// Writing a whole text file so that a failure leaves nothing half written:
// the text goes to a side file first, which replaces the file of that name
// only once every byte reached the disk.
#pragma once
#include <string>

#include "platform/base/mactypes.h"

Boolean write_text_file_whole(ConstStringPtr name, SInt16 volume, const std::string& text);
