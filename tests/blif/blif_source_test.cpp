// Where a circuit's text comes from: a file, a FIFO and standard input are read once
// and whole; a source that cannot be read gives the system's reason.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "blif/blif_read.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* circuit_text = ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n";

class BlifSource : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvane source " + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(BlifSource, UnreadableSourcesGiveTheSystemsReason) {
  fs::create_directory(path("folder"));
  fs::create_symlink(path("loop2"), path("loop1"));
  fs::create_symlink(path("loop1"), path("loop2"));
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.blif", "No such file or directory"},
      {"folder", "Is a directory"},
      {"loop1", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    const blif_source source = load_blif_source(path(c.name));
    EXPECT_FALSE(source.ok) << c.name;
    EXPECT_EQ(source.reason, c.reason) << c.name;
  }
  if (geteuid() != 0) {  // permissions do not stop the superuser
    std::ofstream(path("locked.blif")) << circuit_text;
    fs::permissions(path("locked.blif"), fs::perms::none);
    EXPECT_EQ(load_blif_source(path("locked.blif")).reason, "Permission denied");
  }
}

// A FIFO gives its text once: a reader that opened it twice would wait forever.
TEST_F(BlifSource, FifoIsReadOnceAndWhole) {
  ASSERT_EQ(mkfifo(path("pipe.blif").c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(path("pipe.blif")) << circuit_text; });
  std::ostringstream log;
  const blif_circuit circuit = read_blif_file(path("pipe.blif"), log);
  writer.join();
  EXPECT_TRUE(circuit.ok());
}

// "-" and /dev/stdin both read standard input, and both name it as standard input.
TEST_F(BlifSource, StandardInputByDashAndByPath) {
  for (const char* name : {"-", "/dev/stdin"}) {
    SCOPED_TRACE(name);
    std::ofstream(path("in.blif")) << circuit_text;
    const int saved = dup(STDIN_FILENO);
    const int in = open(path("in.blif").c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    dup2(in, STDIN_FILENO);
    close(in);
    const blif_source source = load_blif_source(name);
    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_TRUE(source.ok) << source.reason;
    EXPECT_EQ(source.text, circuit_text);
    EXPECT_TRUE(names_standard_input(name));
  }
  EXPECT_FALSE(names_standard_input("stdin"));
  EXPECT_FALSE(names_standard_input("./-"));
}

}  // namespace
