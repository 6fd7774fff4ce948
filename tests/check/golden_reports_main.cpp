// Records or shows the golden reports of the checks.
//
//   check_golden write FILE [--extended]   one "label digest" line per circuit
//   check_golden verify FILE [--extended]  compares with FILE, lists differences
//   check_golden show LABEL                prints the transcript of one circuit
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "golden_reports.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: check_golden write|verify FILE [--extended] | show LABEL\n";
    return 2;
  }
  const std::string command = argv[1];
  const bool extended = argc >= 4 && std::strcmp(argv[3], "--extended") == 0;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("check_golden_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string work_dir = dir.string();
  if (command == "show") {
    for (const auto& c : check_testing::golden_corpus(true))
      if (c.label == argv[2]) std::cout << check_testing::golden_transcript(c, work_dir);
    return 0;
  }
  std::map<std::string, std::string> recorded;
  if (command == "verify") {
    std::ifstream in(argv[2]);
    std::string label, digest;
    while (in >> label >> digest) recorded[label] = digest;
  }
  std::ofstream out;
  if (command == "write") out.open(argv[2]);
  int differences = 0;
  for (const auto& c : check_testing::golden_corpus(extended)) {
    std::string digest = check_testing::golden_digest(check_testing::golden_transcript(c, work_dir));
    if (command == "write") {
      out << c.label << '\t' << digest << '\n';
    } else if (recorded[c.label] != digest) {
      std::cout << "DIFFERS " << c.label << '\n' << std::flush;
      ++differences;
    }
  }
  if (command == "verify") std::cout << differences << " circuits differ\n";
  return differences == 0 ? 0 : 1;
}
