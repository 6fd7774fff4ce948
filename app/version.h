#pragma once

// Version text shown in the banner of the information switches and in the
// version field of the main window.
inline constexpr const char* quorvane_version = "0.3.1";
