// The .RIF association in WIN.INI's [Extensions], unless another program owns it.
#pragma once

void associate_rif_files();
