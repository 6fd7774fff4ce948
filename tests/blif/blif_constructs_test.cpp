// BLIF as yosys, ABC and the benchmark sets write it: each accepted construct with
// what it means (one step of the circuit evaluated), each refused one with its message.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "blif/circuit_reading.h"
#include "blif_test_support.h"
#include "netlist/sequential_netlist.h"

namespace {

using values = std::map<std::string, int>;

// What one read leaves behind, kept together so that a test can look at the alerts, the error text
// and the log after the reader has returned.
struct read_circuit_result {
  diagnostics_recorder recorder;
  std::string log;
  circuit_reading reading;
};

// The result lives on the heap and is filled in place, so the recorder whose sink the reader is
// given stays at the same address when the result is returned.
std::unique_ptr<read_circuit_result> read(const std::string& text) {
  auto r = std::make_unique<read_circuit_result>();
  std::ostringstream log;
  r->reading = read_circuit(text, "c.blif", log, r->recorder.sink);
  r->log = log.str();
  return r;
}

// One step from the latch and input values `given` (0 when not given): every signal's
// value by name, and "next:Q" for the value latch Q takes.
values one_step(const sequential_netlist& n, const values& given) {
  const circuit_layout& l = n.layout();
  // One slot per netlist variable, indexed by variable number. Those that `given` does not name
  // start at 0.
  std::vector<int> v(static_cast<std::size_t>(n.variables()), 0);
  // Looks `given` up by the variable's name. It is called for latches and inputs alone, so a name
  // in `given` that is neither has no effect and raises no error.
  auto set = [&](long var) {
    const auto g = given.find(n.name(var));
    if (g != given.end()) v[static_cast<std::size_t>(var)] = g->second;
  };
  for (long k = 0; k < l.latches(); ++k) set(l.latch_var(k));
  for (long k = 0; k < l.inputs(); ++k) set(l.input_var(k));
  // Latch and input slots must be filled before this call, which works out the other signals from
  // them in the same array. The loops below read the results back from it.
  EXPECT_TRUE(n.evaluate(v.data()));
  values all;
  for (long var = 0; var < n.variables(); ++var) all[n.name(var)] = v[static_cast<std::size_t>(var)];
  // The next value has a key of its own because the latch's plain name already holds its present
  // value. With a=0 and d=1 in a latch from d to a, the map has a=0 and next:a=1.
  for (long k = 0; k < l.latches(); ++k) {
    all["next:" + n.latch_name(k)] = v[static_cast<std::size_t>(l.next_var(k))];
  }
  return all;
}

// Calls `name` for 0 to count - 1 in that order, so comparing the result with a list checks the
// number of names and their order at once.
std::vector<std::string> names_of(long count, const std::function<std::string(long)>& name) {
  std::vector<std::string> all;
  for (long k = 0; k < count; ++k) all.push_back(name(k));
  return all;
}

// A text with what its netlist must look like and do. Names are those of the netlist: a latch or
// input that shares its name with an output appears as q.state or a.input, and the plain name is
// then the output. `expected` may name just some of the signals, since the others are not
// compared.
struct accepted_case {
  const char* what;
  std::string text;
  std::vector<std::string> inputs;   // the circuit's inputs, in order
  std::vector<std::string> latches;  // latch (state variable) names, in order
  std::vector<sequential_netlist::latch_start> starts;
  values given;     // one step from these values...
  values expected;  // ...gives these
};

TEST(BlifConstructs, AcceptedFormsAndTheirMeaning) {
  using s = sequential_netlist::latch_start;
  // In the shift register, d=1, a=0 and b=1 give next:a=1 from d, next:b=0 from the present a, o=1
  // from b, and next:c=1 from o, so latches read values from before the step while tables are
  // worked out within it. In the flattened models, the first and2 gives m = a AND b = 1 and the
  // second y = m AND a = 1; the inner signal t becomes and2_1/t and and2_2/t, so the two copies do
  // not collide.
  const std::vector<accepted_case> cases = {
      {"names of yosys and ABC",
       ".model m\n.inputs a[0] $abc$1$n2 x\\q[0:0]\n.outputs y.1\n"
       ".names a[0] $abc$1$n2 x\\q[0:0] y.1\n111 1\n.end\n",
       {"$abc$1$n2", "a[0]", "x\\q[0:0]"}, {}, {},
       {{"a[0]", 1}, {"$abc$1$n2", 1}, {"x\\q[0:0]", 1}}, {{"y.1", 1}}},
      {"a $ stays in the name",
       ".model m\n.inputs x x$\n.outputs y\n.names x$ y\n1 1\n.end\n", {"x", "x$"}, {}, {},
       {{"x", 0}, {"x$", 1}}, {{"y", 1}}},
      {"constant nets without a table: $undef is 0",
       ".model m\n.outputs t f u\n.names $true t\n1 1\n.names $false f\n1 1\n"
       ".names $undef u\n1 1\n.end\n",
       {}, {}, {}, {}, {{"t", 1}, {"f", 0}, {"u", 0}}},
      {"clocked latch: the clock is no data input",
       ".model m\n.inputs clk d\n.outputs q\n.latch d q re clk 1\n.end\n", {"d"}, {"q.state"},
       {s::one}, {{"d", 1}}, {{"next:q.state", 1}, {"q", 0}}},
      {"initial values 2, 3 and none: either value",
       ".model m\n.inputs d clk\n.latch d a 2\n.latch d b 3\n.latch d c\n.latch d e fe clk\n"
       ".latch d g re NIL 0\n.end\n",
       {"d"}, {"a", "b", "c", "e", "g"}, {s::any, s::any, s::any, s::any, s::zero}, {{"d", 1}},
       {{"next:a", 1}, {"next:g", 1}}},
      {"latches fed by an input, a latch and an output (a shift register)",
       ".model m\n.inputs d\n.outputs o\n.latch d a 0\n.latch a b 0\n.latch o c 0\n"
       ".names b o\n1 1\n.end\n",
       {"d"}, {"a", "b", "c"}, {s::zero, s::zero, s::zero}, {{"d", 1}, {"a", 0}, {"b", 1}},
       {{"next:a", 1}, {"next:b", 0}, {"next:c", 1}, {"o", 1}}},
      {"an output that is an input or a latch",
       ".model m\n.inputs a\n.outputs a q\n.latch a q 1\n.end\n", {"a.input"}, {"q.state"},
       {s::one}, {{"a.input", 1}, {"q.state", 0}}, {{"a", 1}, {"q", 0}, {"next:q.state", 1}}},
      {"several .inputs lines, timing lines, dotted model name, no .end",
       ".model s27.bench\n.inputs a\n.inputs b\n.outputs y\n.wire_load_slope 0.00\n"
       ".default_input_arrival 0 0\n.attr src \"x.v:1\"\n.names a b y\n11 1\n.cname g1\n",
       {"a", "b"}, {}, {}, {{"a", 1}, {"b", 1}}, {{"y", 1}}},
      {".conn and .gate",
       ".model m\n.inputs a b\n.outputs y z\n.gate $_NAND_ A=a B=b Y=y\n.conn y z\n.end\n",
       {"a", "b"}, {}, {}, {{"a", 1}, {"b", 1}}, {{"y", 0}, {"z", 0}}},
      {"models flattened with hierarchical names",
       ".model top\n.inputs a b\n.outputs y\n.subckt and2 x=a y=b z=m\n"
       ".subckt and2 x=m y=a z=y\n.end\n"
       ".model and2\n.inputs x y\n.outputs z\n.names x y t\n11 1\n.names t z\n1 1\n.end\n",
       {"a", "b"}, {}, {}, {{"a", 1}, {"b", 1}},
       {{"y", 1}, {"m", 1}, {"and2_1/t", 1}, {"and2_2/t", 1}}},
  };
  for (const accepted_case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = read(c.text);
    // Stops the test here on a failed read, because the netlist is dereferenced just below.
    ASSERT_TRUE(r->reading.ok()) << r->recorder.err.str();
    EXPECT_TRUE(r->recorder.alerts.empty());
    const sequential_netlist& n = *r->reading.circuit.netlist;
    std::vector<std::string> inputs =
        names_of(n.input_count(), [&](long k) { return n.input_name(k); });
    // Inputs are compared as a sorted list, so a case must list them in byte order whatever the
    // text declares: $abc$1$n2 comes before a[0]. Latches are not sorted and must come in the
    // netlist's own order.
    std::sort(inputs.begin(), inputs.end());
    EXPECT_EQ(inputs, c.inputs);
    EXPECT_EQ(names_of(n.latch_count(), [&](long k) { return n.latch_name(k); }), c.latches);
    // A wrong number of latches is reported by the comparison above, which does not end the test.
    // The second bound keeps this loop from indexing past `starts` in that case.
    for (long k = 0; k < n.latch_count() && k < static_cast<long>(c.starts.size()); ++k) {
      EXPECT_EQ(n.start(k), c.starts[static_cast<std::size_t>(k)]) << n.latch_name(k);
    }
    const values got = one_step(n, c.given);
    for (const auto& [name, value] : c.expected) {
      // Checked before the lookup because at() throws on an absent name; this way the failure
      // shows which signal is missing.
      ASSERT_EQ(got.count(name), 1u) << name;
      EXPECT_EQ(got.at(name), value) << name;
    }
  }
}

TEST(BlifConstructs, SkippedLinesAreNotedInTheLog) {
  const auto r = read(".model m\n.inputs a\n.outputs y\n.cname x\n.names a y\n1 1\n.cname z\n.end\n");
  ASSERT_TRUE(r->reading.ok());
  EXPECT_EQ(r->log, "note: 2 lines .cname skipped (timing or annotation), the first at line 4\n");
}

// Each cell against its function, over every value of its pins.
TEST(BlifConstructs, YosysCellsComputeTheirFunction) {
  using f = std::function<int(const values&)>;
  // `function` gets the pin values and, for a flip-flop, the present Q, and returns Y or the next
  // Q. The clock is left out of `pins` because it is no data input. Reset and enable together tell
  // the last kinds apart: with D=1, R=1, E=0, $_SDFFE_PP0P_ gives 0 since reset wins, while
  // $_SDFFCE_PP0P_ keeps Q since the cell is not enabled.
  const struct {
    const char* cell;
    std::vector<std::string> pins;  // the inputs; the output is Y, or Q for a flip-flop
    f function;
  } cells[] = {
      {"$_BUF_", {"A"}, [](const values& x) { return x.at("A"); }},
      {"$_NOT_", {"A"}, [](const values& x) { return 1 - x.at("A"); }},
      {"$_AND_", {"A", "B"}, [](const values& x) { return x.at("A") & x.at("B"); }},
      {"$_OR_", {"A", "B"}, [](const values& x) { return x.at("A") | x.at("B"); }},
      {"$_XOR_", {"A", "B"}, [](const values& x) { return x.at("A") ^ x.at("B"); }},
      {"$_NAND_", {"A", "B"}, [](const values& x) { return 1 - (x.at("A") & x.at("B")); }},
      {"$_NOR_", {"A", "B"}, [](const values& x) { return 1 - (x.at("A") | x.at("B")); }},
      {"$_XNOR_", {"A", "B"}, [](const values& x) { return 1 - (x.at("A") ^ x.at("B")); }},
      {"$_ANDNOT_", {"A", "B"}, [](const values& x) { return x.at("A") & (1 - x.at("B")); }},
      {"$_ORNOT_", {"A", "B"}, [](const values& x) { return x.at("A") | (1 - x.at("B")); }},
      {"$_MUX_", {"A", "B", "S"}, [](const values& x) { return x.at("S") ? x.at("B") : x.at("A"); }},
      {"$_DFF_P_", {"D"}, [](const values& x) { return x.at("D"); }},
      {"$_DFF_N_", {"D"}, [](const values& x) { return x.at("D"); }},
      {"$_DFFE_PN_", {"D", "E"}, [](const values& x) { return x.at("E") ? x.at("Q") : x.at("D"); }},
      {"$_SDFF_PP1_", {"D", "R"}, [](const values& x) { return x.at("R") ? 1 : x.at("D"); }},
      {"$_SDFF_PN0_", {"D", "R"}, [](const values& x) { return x.at("R") ? x.at("D") : 0; }},
      // Reset over enable.
      {"$_SDFFE_PP0P_", {"D", "R", "E"},
       [](const values& x) { return x.at("R") ? 0 : x.at("E") ? x.at("D") : x.at("Q"); }},
      // Enable over reset.
      {"$_SDFFCE_PP0P_", {"D", "R", "E"},
       [](const values& x) { return !x.at("E") ? x.at("Q") : x.at("R") ? 0 : x.at("D"); }},
      {"$_SDFFCE_NN1N_", {"D", "R", "E"},
       [](const values& x) { return x.at("E") ? x.at("Q") : !x.at("R") ? 1 : x.at("D"); }},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.cell);
    // Flip-flops are told from gates by the letters FF in the cell name, which no gate in the
    // table has. A new row must keep to this, or its output pin and clock are connected wrongly.
    const bool flop = std::string(c.cell).find("FF") != std::string::npos;
    // Builds a model around one cell, with each net named like its pin. For $_AND_ the lines are
    // .inputs C A B, .outputs Y and .subckt $_AND_ A=A B=B Y=Y; input C stays unused by gates. A
    // flip-flop's .outputs line is left empty on purpose: if Q were an output too, the latch would
    // be called Q.state, and the keys Q and next:Q below would not match it.
    std::string text = ".model m\n.inputs C";
    for (const auto& p : c.pins) text += " " + p;
    text += std::string("\n.outputs ") + (flop ? "" : "Y") + "\n.subckt " + c.cell;
    for (const auto& p : c.pins) text += " " + p + "=" + p;
    text += flop ? " C=C Q=Q\n.end\n" : " Y=Y\n.end\n";
    const auto r = read(text);
    ASSERT_TRUE(r->reading.ok()) << r->recorder.err.str();
    const sequential_netlist& n = *r->reading.circuit.netlist;
    // A flip-flop has one more value to vary, its present Q. $_SDFFE_PP0P_ therefore takes 3 pins
    // and Q, or 16 rounds.
    const std::size_t reads = c.pins.size() + (flop ? 1 : 0);
    for (unsigned bits = 0; bits < (1u << reads); ++bits) {
      values given;
      // Bit k of `bits` is pin k in the order of `pins`, and the bit above them is Q. For $_MUX_,
      // bits = 5 means A=1, B=0, S=1, so Y must be B, which is 0. The number printed on a failure
      // decodes the same way.
      for (std::size_t k = 0; k < c.pins.size(); ++k) given[c.pins[k]] = (bits >> k) & 1u;
      if (flop) given["Q"] = (bits >> c.pins.size()) & 1u;
      const values got = one_step(n, given);
      EXPECT_EQ(got.at(flop ? "next:Q" : "Y"), c.function(given)) << "pins " << bits;
    }
  }
}

TEST(BlifConstructs, RefusedFormsSayWhatToDo) {
  const struct {
    const char* text;
    std::string alert;
  } cases[] = {
      {".model m\n.inputs d en\n.latch d q ah en 0\n.end\n",
       "PARSING ERROR: level-sensitive latch not accepted, only edge-triggered ones are !\n"
       " --> Found: \".latch d q ah en 0\"\n"
       " --> Clock the latch on an edge (re or fe), or make it a flip-flop in the design."},
      {".model m\n.inputs d r\n.latch d q as r 0\n.end\n",
       "PARSING ERROR: asynchronous set or reset not accepted !\n"
       " --> Found: \".latch d q as r 0\"\n"
       " --> Run yosys' `async2sync` first: it makes the set and reset synchronous."},
      {".model m\n.inputs c d r\n.subckt $_DFF_PN0_ C=c D=d R=r Q=q\n.end\n",
       "PARSING ERROR: asynchronous set or reset not accepted !\n"
       " --> Found: \".subckt $_DFF_PN0_ C=c D=d R=r Q=q\"\n"
       " --> Run yosys' `async2sync` first: it makes the set and reset synchronous."},
      {".model m\n.inputs c k d\n.latch d q re c 0\n.latch d p re k 0\n.end\n",
       "PARSING ERROR: latches on two clocks, only one is accepted !\n"
       " --> Found: \".latch d p re k 0\"\n --> First clock: \"re c\" at line 3\n"
       " --> Clock every latch with the same signal and the same edge."},
      {".model m\n.inputs c d\n.latch d q re c 0\n.latch d p fe c 0\n.end\n",
       "PARSING ERROR: latches on two clocks, only one is accepted !\n"
       " --> Found: \".latch d p fe c 0\"\n --> First clock: \"re c\" at line 3\n"
       " --> Clock every latch with the same signal and the same edge."},
      {".model m\n.inputs a\n.outputs y\n.subckt adder x=a y=y\n.end\n",
       "PARSING ERROR: .subckt of an unknown model !\n --> Found: \"adder\"\n"
       " --> Add the model to the file, or flatten the design first (yosys: synth -flatten)."},
      {".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.exdc\n.names a y\n0 1\n.end\n",
       "PARSING ERROR: .exdc not accepted !\n --> Found: \".exdc\"\n"
       " --> Remove the external don't-care network (.exdc to .end)."},
      {".model m\n.inputs c d\n.latch d q re c 5\n.end\n",
       "PARSING ERROR: latch line not accepted !\n --> Found: \".latch d q re c 5\"\n"
       " --> Write .latch input output [re|fe clock] [0|1|2|3]."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_refused(c.text, c.alert);
  }
}

// An error in a rewritten text names the line of the file.
TEST(BlifConstructs, ErrorsInARewrittenFileNameItsLines) {
  const recorded_read r = read_text(
      ".model m\n.inputs a\n.outputs y\n.wire_load_slope 0\n.names a y\n1 1\n0 0\n.end\n");
  ASSERT_EQ(r.alerts.size(), 1u);
  // The newline before the name asks for the position at the start of a line, and the colon after
  // 5 keeps a line such as 50 from matching.
  EXPECT_NE(r.alerts[0].find("\nc.blif:5:"), std::string::npos) << r.alerts[0];
}

}  // namespace
