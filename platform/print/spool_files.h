// Writing a job's files into the spool folder.
#pragma once
#include <string>
#include <vector>

#include "platform/base/mactypes.h"

namespace vxprint {

// The folder (made on demand): VELMORIX_SPOOL, else SPOOL in the stand-in's Windows root.
std::string spool_folder();
// The job's base name in the folder: the title's letters, digits, '-' and '_'
// (at most 32; "PRINT" when none are left) and a fresh job number.
std::string new_job_base(const std::string& title);
// The page's 0x..RRGGBB pixels as an 8-bit RGB PNG; false with the reason.
bool write_page_png(const std::string& path, const std::vector<UInt32>& pixels, int width, int height,
                    std::string* why);
bool write_text_file(const std::string& path, const std::string& text, std::string* why);

}  // namespace vxprint
