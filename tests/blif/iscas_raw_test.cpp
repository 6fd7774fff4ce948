// ISCAS'89 circuits as distributed (the IWLS'05 copies: dotted model names, timing
// lines) read as the converted files in the circuits folder do, with the same verdicts
// from the symbolic engine.
#include <gtest/gtest.h>

#include <sstream>

#include "blif/circuit_reading.h"
#include "blif_test_support.h"
#include "netlist/sequential_netlist.h"
#include "symbolic/symbolic_engine.h"

namespace {

// The folder comes from the build as a string literal. `raw` is built from this string, so it has
// to stay defined after it.
const std::string circuits = QUORVANE_CIRCUITS_DIR;
const std::string raw = circuits + "/iscas89_raw/";

// The recorder comes first so that it outlives the circuit, which reports through its sink.
struct loaded {
  diagnostics_recorder recorder;
  std::ostringstream log;
  circuit_reading reading;
};

// The result lives on the heap because the recorder cannot be copied and its sink's callback holds
// its address.
std::unique_ptr<loaded> load(const std::string& path) {
  auto l = std::make_unique<loaded>();
  l->reading = read_circuit_file(path, l->log, l->recorder.sink);
  return l;
}

TEST(IscasRaw, ReadsAsTheConvertedFileWithItsVerdicts) {
  for (const char* name : {"s27", "s208", "s298", "s386"}) {
    SCOPED_TRACE(name);
    const auto original = load(raw + name + ".blif");
    const auto converted = load(circuits + "/iscas89/" + name + ".blif");
    ASSERT_TRUE(original->reading.ok()) << original->recorder.err.str();
    ASSERT_TRUE(converted->reading.ok()) << converted->recorder.err.str();
    // The note about a skipped timing line proves that the raw form was really read, not a file
    // already converted.
    EXPECT_NE(original->log.str().find(".wire_load_slope skipped"), std::string::npos);
    const sequential_netlist& a = *original->reading.circuit.netlist;
    const sequential_netlist& b = *converted->reading.circuit.netlist;
    // The counts are asserted before the loop, which uses one index for both netlists.
    ASSERT_EQ(a.output_count(), b.output_count());
    ASSERT_EQ(a.latch_count(), b.latch_count());
    ASSERT_EQ(a.input_count(), b.input_count());
    symbolic_engine from_original(a);
    symbolic_engine from_converted(b);
    run_control control;
    for (int k = 0; k < a.output_count(); ++k) {
      EXPECT_EQ(a.output_name(k), b.output_name(k));
      // Only the verdicts are compared, for both kinds of property on each output, so the two
      // engines may reach them differently.
      for (property_kind kind : {property_kind::always_false, property_kind::exists_true}) {
        EXPECT_EQ(from_original.check(k, kind, control).verdict,
                  from_converted.check(k, kind, control).verdict)
            << a.output_name(k);
      }
    }
  }
}

}  // namespace
