/*
 * Passes the window program's start and its file selection on to the forms layer, turning C
 * strings into std::string.
 */
#include "app/forms_entry.h"

#include <FL/forms.H>

void forms_initialize(int* argc, char** argv) { fl_initialize(argc, argv, "quorvane", nullptr, 0); }

std::optional<std::string> forms_file_selector(const std::string& message, const std::string& directory,
                                               const std::string& pattern, const std::string& file_name) {
  const char* chosen =
      fl_show_file_selector(message.c_str(), directory.c_str(), pattern.c_str(), file_name.c_str());
  // Null means no file was chosen; otherwise the name is copied out of the toolkit's own storage.
  if (chosen == nullptr) return std::nullopt;
  return std::string(chosen);
}
