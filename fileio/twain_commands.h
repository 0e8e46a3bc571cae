// The File menu's TWAIN commands.
#pragma once

void twain_acquire();
void twain_select_source();
