// The window's settings kept between runs in the toolkit's preferences file:
// in the folder that QUORVANE_PREFERENCES_DIR names when it is set (tests use
// it so as not to touch the user's home), in the user's preferences otherwise.
#pragma once

#include "app/window_settings.h"

// The remembered settings; `defaults` for every one never saved.
window_settings load_window_settings(const window_settings& defaults);
void save_window_settings(const window_settings& settings);
