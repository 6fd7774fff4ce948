#pragma once

#include <optional>
#include <string>

// The two calls the window program makes into the toolkit's forms
// compatibility layer, kept in one file so that its many macros stay there.
void forms_initialize(int* argc, char** argv);
std::optional<std::string> forms_file_selector(const std::string& message, const std::string& directory,
                                               const std::string& pattern, const std::string& file_name);
