#include "brush/paper_library.h"

#include "platform/base/pending.h"
#include "platform/memory/memory.h"

Boolean open_paper_library(ConstStringPtr, SInt16) { VX_PENDING("opening paper libraries"); return false; }
Boolean ask_paper_name(StringPtr, SInt16*) { VX_PENDING("paper name dialog"); return false; }
void save_paper(Handle record, ConstStringPtr) { VX_PENDING("saving papers"); if (record) DisposeHandle(record); }
