// The one way to read a BLIF circuit: the text is read once into memory, from a
// file or from standard input ("-"), then the declaration pre-pass and the grammar
// both run over it. The window, the batch program, the tests, the fuzz targets
// and the benchmarks all read through here.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "blif/blif_parser.h"
#include "diag/diag_sink.h"

// The whole text of a source, or why it could not be read.
struct blif_source {
  bool ok = false;
  std::string text;
  std::string reason;  // the system's reason when !ok ("No such file or directory")
};

// True for "-" and the paths that name this process's standard input ("/dev/stdin",
// "/dev/fd/0", "/proc/self/fd/0"): a circuit read from them has no folder of its own, so the
// files named after it are called "stdin" instead.
bool names_standard_input(const std::string& path);

// Reads the file at `path` whole; "-" reads standard input. A directory, a file
// that does not exist or cannot be read, gives !ok with the reason. Throws
// std::bad_alloc when the text does not fit in memory.
blif_source load_blif_source(const std::string& path);

// Reads the circuit in `text`. `file_name` names the file in located messages
// ("FILE:LINE: ..."). The characters the scanner passes through go to `log`;
// errors go through `diag`, which the circuit keeps reporting to, so it must
// outlive it. On success the result owns the declarations and the automaton (not
// yet sorted); on any failure it is empty and the reasons were reported, out of
// memory among them.
blif_circuit read_blif_text(const std::string& text, const std::string& file_name,
                            std::ostream& log, const diag_sink& diag = default_diag_sink());

// load_blif_source, then read_blif_text. A source that cannot be read is
// reported as "PARSING ERROR: cannot read file !" with its path and reason.
blif_circuit read_blif_file(const std::string& path, std::ostream& log,
                            const diag_sink& diag = default_diag_sink());

// The same read over the rest of a stream's text.
blif_circuit read_blif_stream(std::istream& in, std::ostream& log,
                              const diag_sink& diag = default_diag_sink());
