// A batch run inside the test process with what it printed and the files it wrote, less
// what may differ between two runs that make the same checks: the seconds a check took,
// and the folder the run wrote into.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/batch_options.h"
#include "app/batch_run.h"

namespace batch_capture {

struct run_output {
  int status;
  std::string lines;
  std::string messages;
  std::map<std::string, std::string> files;  // the reports and the trace files, by name
};

// Runs `options`, whose files go into `folder`.
inline run_output run(const batch_options& options, const std::filesystem::path& folder) {
  std::ostringstream out, err;
  run_output result;
  result.status = run_batch(options, out, err);
  result.messages = err.str();
  result.lines = std::regex_replace(out.str(), std::regex("\"seconds\":[0-9.]+,"), "");
  const std::string prefix = folder.string() + "/";
  for (std::size_t at = result.lines.find(prefix); at != std::string::npos;
       at = result.lines.find(prefix, at))
    result.lines.replace(at, prefix.size(), "FOLDER/");
  if (std::filesystem::exists(folder))
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      result.files[e.path().filename().string()] = std::regex_replace(
          text.str(), std::regex("TERMINATED IN [0-9]+ SECONDS"), "TERMINATED IN N SECONDS");
    }
  return result;
}

// The names of the files that differ, or that only one run wrote.
inline std::string differing(const std::map<std::string, std::string>& a,
                             const std::map<std::string, std::string>& b) {
  std::string names;
  for (const auto& [name, text] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second != text) names += name + " ";
  }
  for (const auto& [name, text] : b)
    if (a.count(name) == 0) names += name + " ";
  return names;
}

}  // namespace batch_capture
