// The stylus tracking dialog: the user's pressure curve from a test stroke.
#pragma once

void run_stylus_tracking_dialog();
