/*
 * Chooses the reader from how the text starts, then passes what it gives to finish_circuit, the
 * common last stage. There the equations are sorted first, a combinational loop ends the reading,
 * and only a loop-free automaton gets a netlist. A loop is not sent to the sink: it comes back in
 * loop_message, for the caller to show.
 */
#include "blif/circuit_reading.h"

#include <cerrno>
#include <cstring>
#include <list>
#include <new>
#include <map>
#include <set>
#include <vector>

#include "aiger/aiger_read.h"
#include "automaton/b_automaton.h"
#include "blif/blif_messages.h"
#include "blif/blif_read.h"

namespace {

constexpr const char* loop_text = "ERROR DEPENDANCE LOOP DETECTED!";

// The signals of one combinational loop among the equations `caught` in loops,
// "a -> b -> a": from the first, follow a dependency that is caught too until a
// signal comes back. Every caught equation reads another caught one.
std::string one_loop(b_automaton& automaton, const std::list<long>& caught) {
  const std::set<long> in_loops(caught.begin(), caught.end());
  Bddexpressionwood* wood = automaton.wood_associee();
  bddpp_manager* m = automaton.manager_associe();
  std::vector<long> walk;
  std::map<long, std::size_t> seen;
  long v = caught.front();
  // Ends when emplace meets a signal already walked; `seen` holds each signal's position in
  // `walk`. `caught` must not be empty, as the walk starts from its front.
  while (seen.emplace(v, walk.size()).second) {
    walk.push_back(v);
    const Bddexpression* e = wood->equation(v);
    long next = -1;
    if (e != nullptr) {
      for (long d : e->dependances) {
        if (in_loops.count(d) != 0) {
          next = d;
          break;
        }
      }
    }
    if (next < 0) break;
    v = next;
  }
  std::string text = "loop:";
  // The walk may enter the loop after some lead-in, which is dropped: for a, b, c with c reading
  // b, `from` is 1 and the text is "loop: b -> c -> b".
  const std::size_t from = seen.count(v) != 0 ? seen[v] : 0;
  for (std::size_t k = from; k < walk.size(); ++k)
    text += " " + m->Name_var_by_index(walk[k]) + " ->";
  return text + " " + m->Name_var_by_index(walk[from]);
}

}  // namespace

circuit_reading finish_circuit(blif_circuit read) {
  circuit_reading reading;
  if (!read.ok()) return reading;
  const std::list<long> caught = read.automaton->sort();
  if (!caught.empty()) {
    reading.loop_message = std::string(loop_text) + "\n" + one_loop(*read.automaton, caught);
    return reading;
  }
  // The forest's loops were refused above, so the netlist finds none.
  read.netlist = std::make_unique<sequential_netlist>(*read.automaton);
  // The automaton gets a plain pointer while `read` keeps ownership; the move below leaves the
  // netlist at the same address.
  read.automaton->set_netlist(read.netlist.get());
  reading.circuit = std::move(read);
  return reading;
}

circuit_reading read_circuit(const std::string& text, const std::string& file_name,
                             std::ostream& log, const diag_sink& diag) {
  if (looks_like_aiger(text)) return finish_circuit(read_aiger_text(text, file_name, log, diag));
  return finish_circuit(read_blif_text(text, file_name, log, diag));
}

circuit_reading read_circuit_file(const std::string& path, std::ostream& log,
                                  const diag_sink& diag) {
  // Loaded here and not through read_blif_file, since the format is known only once the text is in
  // memory.
  blif_source source;
  try {
    source = load_blif_source(path);
  } catch (const std::bad_alloc&) {
    source.reason = std::strerror(ENOMEM);
  }
  if (!source.ok) {
    diag.alert(blif_msg::file_error(path) + "\n --> " + source.reason);
    return circuit_reading();
  }
  return read_circuit(source.text, path, log, diag);
}
