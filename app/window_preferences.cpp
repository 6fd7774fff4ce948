/*
 * Reads and writes the four window settings as text in the "checks" group of an FLTK preferences
 * file. Loading and saving open the file through the same helper, so both look in the same place,
 * and each works on a group that belongs to the opened file.
 */
#include "app/window_preferences.h"

#include <cstdlib>
#include <memory>

#include <FL/Fl_Preferences.H>

namespace {

constexpr const char* vendor = "quorvane";
constexpr const char* application = "quorvane";

std::unique_ptr<Fl_Preferences> open_preferences() {
  const char* folder = std::getenv("QUORVANE_PREFERENCES_DIR");
  // A variable that is set but empty counts as unset.
  if (folder != nullptr && *folder != '\0')
    return std::make_unique<Fl_Preferences>(folder, vendor, application);
  return std::make_unique<Fl_Preferences>(Fl_Preferences::USER, vendor, application);
}

std::string read_entry(Fl_Preferences& group, const char* key, const std::string& fallback) {
  char* value = nullptr;
  group.get(key, value, fallback.c_str());
  std::string text = value != nullptr ? value : fallback;
  // get() hands over a buffer it allocated with malloc, which the caller must free once the text
  // is copied.
  std::free(value);
  return text;
}

}  // namespace

window_settings load_window_settings(const window_settings& defaults) {
  std::unique_ptr<Fl_Preferences> preferences = open_preferences();
  Fl_Preferences checks(*preferences, "checks");
  window_settings settings;
  settings.engine = read_entry(checks, "engine", defaults.engine);
  settings.time_limit = read_entry(checks, "time_limit", defaults.time_limit);
  settings.memory_limit = read_entry(checks, "memory_limit", defaults.memory_limit);
  settings.report_limit = read_entry(checks, "report_limit", defaults.report_limit);
  return settings;
}

void save_window_settings(const window_settings& settings) {
  std::unique_ptr<Fl_Preferences> preferences = open_preferences();
  Fl_Preferences checks(*preferences, "checks");
  checks.set("engine", settings.engine.c_str());
  checks.set("time_limit", settings.time_limit.c_str());
  checks.set("memory_limit", settings.memory_limit.c_str());
  checks.set("report_limit", settings.report_limit.c_str());
  // set() changes only the entries in memory; flush() writes them to disk.
  preferences->flush();
}
