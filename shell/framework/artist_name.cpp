#include "shell/framework/artist_name.h"

Str255 artist_name = {0};
