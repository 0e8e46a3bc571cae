#include "fileio/twain_commands.h"

#include "platform/base/pending.h"

void twain_acquire() { VX_PENDING("TWAIN acquisition"); }

void twain_select_source() { VX_PENDING("TWAIN source selection"); }
