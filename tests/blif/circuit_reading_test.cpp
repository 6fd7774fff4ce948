// The read entry of the programs: a circuit is read and sorted, or refused with the
// reason the programs show.
#include <gtest/gtest.h>

#include <sstream>

#include "automaton/b_automaton.h"
#include "blif/circuit_reading.h"

namespace {

struct reading_case {
  const char* name;
  const char* blif;
  bool ok;
  const char* loop_message;
};

const reading_case reading_cases[] = {
    {"loop_free", ".model m\n.inputs x\n.outputs y\n.names x b\n1 1\n.names b y\n0 1\n.end\n", true,
     ""},
    // One loop named from the first equation caught in it, signal by signal.
    {"loop", ".model loop\n.inputs x\n.outputs y\n.names x b y\n11 1\n.names y b\n1 1\n.end\n",
     false, "ERROR DEPENDANCE LOOP DETECTED!\nloop: y -> b -> y"},
    {"loop_beside_a_chain",
     ".model m\n.inputs x\n.outputs y z\n.names x z\n1 1\n.names p y\n1 1\n.names y q\n1 1\n"
     ".names q p\n1 1\n.end\n",
     false, "ERROR DEPENDANCE LOOP DETECTED!\nloop: y -> p -> q -> y"},
    // A text the reader refuses has its messages in the sink, not a loop message.
    {"syntax_error", ".model bad\n.outputs y\n.inputs x\n.end\n", false, ""},
};

TEST(circuit_reading, reads_sorts_and_refuses_loops) {
  for (const reading_case& c : reading_cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream log, messages;
    diag_sink sink;
    sink.stream = &messages;
    const circuit_reading read = read_circuit(c.blif, "c.blif", log, sink);
    EXPECT_EQ(read.ok(), c.ok);
    EXPECT_EQ(read.loop_message, c.loop_message);
    if (read.ok()) {
      EXPECT_TRUE(read.circuit.automaton->sort().empty());
    }
  }
}

}  // namespace
