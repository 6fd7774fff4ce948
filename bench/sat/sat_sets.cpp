/*
 * Decides output properties of circuits with one SAT engine per circuit and sets the answers
 * beside those of the peer's property-directed reachability runs. run_ours loads a circuit, shares
 * its time among the questions and returns letters keyed by output name. The two compare functions
 * run the peer on the same circuit, turn its result into the same letters, count contradictions
 * and feed a tally, from which print_total makes the summary line and the return code. An unknown
 * on either side is unsolved, not a disagreement. run_file leaves the peer out and prints our
 * letters alone.
 */
#include "bench/sat/sat_sets.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "automaton/b_automaton.h"
#include "bench/bench_circuits.h"
#include "bench/peer_pdr.h"
#include "netlist/sequential_netlist.h"
#include "sat/sat_check.h"

namespace sat_sets {

namespace {

// The cast is needed because a duration in double does not convert implicitly to the clock's
// integer ticks; with nanosecond ticks, 0.25 becomes 250,000,000.
std::chrono::steady_clock::time_point after_seconds(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
             std::chrono::duration<double>(seconds));
}

}  // namespace

our_side run_ours(const std::string& path, const std::vector<property_kind>& kinds,
                  int limit_seconds) {
  our_side out;
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = peer_pdr::own_cpu_seconds();
  blif_circuit c = bench_circuits::load(path);
  // Returns with read still false and all counts zero, so callers test read before using anything
  // else.
  if (!c.ok()) return out;
  out.read = true;
  b_automaton& a = *c.automaton;
  sat_params params;
  // The callback writes into out by reference, which holds because the engine is local and ends
  // with this call.
  params.report_bug = [&](const std::string& what) { out.bugs += what + "\n"; };
  run_control control;
  // Counted from before the load, so reading uses up the limit too: with 60 s and a 5 s load, 55 s
  // remain for the questions.
  control.deadline = start + std::chrono::seconds(limit_seconds);
  const sequential_netlist netlist(a);
  sat_engine engine(netlist, params);
  // Every open question gets a turn each round, with a slice that doubles from round to
  // round, until all are decided or the circuit's limit passes: as in the peer's run over all
  // outputs, a hard question does not hold up the easy ones after it. The engine keeps its
  // lemmas across turns, so a question goes on where its last turn stopped.
  std::vector<std::string> letters(static_cast<std::size_t>(a.nb_outputs()),
                                   std::string(kinds.size(), '?'));
  std::vector<std::pair<int, std::size_t>> open;  // (output, index into kinds)
  for (int k = 0; k < a.nb_outputs(); ++k)
    for (std::size_t i = 0; i < kinds.size(); ++i) open.emplace_back(k, i);
  // Taken before the rounds shrink the list: outputs times kinds, so 10 outputs and 2 kinds give
  // 20.
  out.properties = static_cast<long>(open.size());
  // Slices run 0.25, 0.5, 1, 2 s and so on, so 20 hard questions cost about 5 s in the first round
  // and 10 s in the second. The limit is tested here only between rounds; within a round the
  // deadline of the turn carries it.
  for (double slice = 0.25; !open.empty() && !control.should_stop(); slice *= 2) {
    std::vector<std::pair<int, std::size_t>> still_open;
    for (const auto& [k, i] : open) {
      run_control turn = control;
      // The smaller deadline wins, so a long slice late in the run cannot reach past the circuit's
      // limit.
      turn.deadline = std::min(control.deadline, after_seconds(slice));
      const check_result r = engine.check(k, kinds[i], turn);
      if (r.verdict == verdict_kind::unknown) {
        still_open.emplace_back(k, i);
        continue;
      }
      letters[static_cast<std::size_t>(k)][i] = r.verdict == verdict_kind::holds ? 'H' : 'F';
      ++out.solved;
    }
    // Replaced only after the loop, since changing open while iterating over it would invalidate
    // the iteration. The questions keep their order.
    open = std::move(still_open);
  }
  for (int k = 0; k < a.nb_outputs(); ++k) {
    out.letters[a.nom_output(k)] = letters[static_cast<std::size_t>(k)];
    out.names.push_back(a.nom_output(k));
  }
  out.cpu_seconds = peer_pdr::own_cpu_seconds() - cpu_start;
  out.seconds = peer_pdr::seconds_since(start);
  out.sat_calls = engine.proof_sat_calls();
  out.lemmas = engine.proof_lemmas();
  return out;
}

namespace {

using peer_side = peer_pdr::pdr_run;

// What the peer says of output i being able to be 1: 'F' it can (an always-false fails),
// 'H' it cannot, '?' not known.
char peer_letter(const peer_side& p, int i) {
  // An asserted output counts as 'F' even when the run left others undecided. An output that is
  // not asserted is 'H' only if undecided is exactly 0, because proved is a mere count and does
  // not tell which outputs it covers.
  if (p.asserted.count(i) != 0) return 'F';
  return p.undecided == 0 ? 'H' : '?';
}

long peer_solved(const peer_side& p, long outputs) {
  // With a negative undecided count, proved is left out and only the asserted outputs count.
  if (p.undecided < 0) return static_cast<long>(p.asserted.size());
  // Capped at the number of outputs: 3 asserted and 8 proved out of 10 give 10, not 11.
  return std::min(outputs, static_cast<long>(p.asserted.size()) + p.proved);
}

struct tally {
  long properties = 0, ours = 0, peer = 0, differ = 0;
  double ours_cpu = 0, peer_cpu = 0;  // over the circuits both decided completely
  long both_complete = 0;
};

// The widths must match those in print_header or the columns drift apart. The flush at the end
// shows a row as soon as its circuit is done.
void print_row(const std::string& name, long props, long ours, long peer, double ours_cpu,
               double peer_cpu, const std::string& note) {
  std::cout << std::left << std::setw(26) << name << std::right << std::setw(6) << props
            << std::setw(6) << ours << std::setw(6) << peer << std::fixed << std::setprecision(2)
            << std::setw(10) << ours_cpu << std::setw(10) << peer_cpu << "  " << note << std::endl;
}

void print_header(const std::string& set, int limit_seconds) {
  std::cout << "\n" << set << ", limit " << limit_seconds << " s per circuit and side\n"
            << std::left << std::setw(26) << "circuit" << std::right << std::setw(6) << "props"
            << std::setw(6) << "ours" << std::setw(6) << "peer" << std::setw(10) << "ours cpu"
            << std::setw(10) << "peer cpu" << "  notes\n";
}

int print_total(const std::string& set, const tally& t) {
  std::cout << set << ": " << t.properties << " properties, solved ours " << t.ours << ", peer "
            << t.peer << ", " << t.differ << " verdicts differ; processor time on the "
            << t.both_complete << " circuits both decided: ours " << std::setprecision(2)
            << t.ours_cpu << " s, peer " << t.peer_cpu << " s, ratio "
            << (t.peer_cpu > 0 ? t.ours_cpu / t.peer_cpu : 0.0) << '\n';
  // Only contradictions make the result nonzero; unsolved properties do not.
  return t.differ == 0 ? 0 : 1;
}

std::string note_of(const our_side& ours, long differ, const std::string& first) {
  std::string note = differ == 0 ? "" : std::to_string(differ) + " differ: " + first;
  if (!ours.bugs.empty()) note += " INTERNAL ERRORS: " + ours.bugs;
  return note;
}

}  // namespace

int compare_large_iscas(const std::string& folder, int limit_seconds) {
  const char* const names[] = {"s9234", "s13207", "s15850", "s35932", "s38417", "s38584"};
  print_header("large ISCAS'89 (always-true, always-false)", limit_seconds);
  tally t;
  for (const char* name : names) {
    const std::string path = folder + "/" + name + ".blif";
    const our_side ours =
        run_ours(path, {property_kind::always_true, property_kind::always_false}, limit_seconds);
    if (!ours.read) {
      std::cout << name << ": cannot read " << path << '\n';
      // An unread circuit adds nothing to the tally, so it does not affect the return value.
      continue;
    }
    // The peer answers "can it be 1" on the circuit and "can it be 0" on a negated copy.
    const std::string text = peer_pdr::read_text(path);
    const std::vector<std::string> outputs = peer_pdr::file_outputs(text);
    const auto work = std::filesystem::temp_directory_path() / "bench_sat_sets";
    std::filesystem::create_directories(work);
    const std::string negated = (work / (std::string(name) + ".blif")).string();
    // The temporary stream is closed at the end of this statement, so the copy is completely
    // written before the peer reads it.
    std::ofstream(negated) << peer_pdr::negated_copy(text, outputs);
    const peer_side one = peer_pdr::run_pdr(path, limit_seconds);
    const peer_side zero = peer_pdr::run_pdr(negated, limit_seconds);

    const long n = static_cast<long>(outputs.size());
    long differ = 0;
    std::string first;
    for (int i = 0; i < static_cast<int>(n); ++i) {
      // The peer numbers the outputs in file order; ours are found by name.
      const auto found = ours.letters.find(outputs[static_cast<std::size_t>(i)]);
      if (found == ours.letters.end()) continue;
      // always-true fails when it can be 0, always-false when it can be 1.
      const char peer_letters[2] = {peer_letter(zero, i), peer_letter(one, i)};
      for (int q = 0; q < 2; ++q) {
        const char us = found->second[static_cast<std::size_t>(q)];
        if (us == '?' || peer_letters[q] == '?' || us == peer_letters[q]) continue;
        if (differ++ == 0)
          first = outputs[static_cast<std::size_t>(i)] + (q == 0 ? " always-true" : " always-false");
      }
    }
    const long peer = peer_solved(one, n) + peer_solved(zero, n);
    t.properties += ours.properties;
    t.ours += ours.solved;
    t.peer += peer;
    t.differ += differ;
    // The peer must have settled both runs, so 10 outputs need 20 answers. Times are added only
    // then, which keeps the ratio to circuits where both sides did the whole work.
    if (ours.solved == ours.properties && peer == 2 * n) {
      ++t.both_complete;
      t.ours_cpu += ours.cpu_seconds;
      t.peer_cpu += one.cpu_seconds + zero.cpu_seconds;
    }
    print_row(name, ours.properties, ours.solved, peer, ours.cpu_seconds,
              one.cpu_seconds + zero.cpu_seconds, note_of(ours, differ, first));
  }
  return print_total("large ISCAS'89", t);
}

int compare_aiger(const std::string& folder, int limit_seconds) {
  std::vector<std::filesystem::path> files;
  // Iterating over a missing folder would throw; with this test it gives an empty table and a
  // result of 0.
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".aig") files.push_back(entry.path());
  // Directory iteration has no specified order, so sorting keeps the rows in the same order from
  // run to run.
  std::sort(files.begin(), files.end());
  print_header("AIGER (always-false on every bad-state output)", limit_seconds);
  tally t;
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    const our_side ours = run_ours(file.string(), {property_kind::always_false}, limit_seconds);
    if (!ours.read) {
      std::cout << name << ": cannot read " << file.string() << '\n';
      continue;
    }
    // The peer reads invariant constraints as plain outputs unless they are folded into
    // the properties; its outputs are then the bad-state properties in file order, as ours.
    const peer_side peer_run =
        peer_pdr::run_pdr_after("read_aiger " + file.string() + "; fold; strash", limit_seconds);
    const std::vector<std::string>& outputs = ours.names;
    const long n = static_cast<long>(ours.letters.size());
    long differ = 0;
    std::string first;
    for (int i = 0; i < static_cast<int>(outputs.size()); ++i) {
      const auto found = ours.letters.find(outputs[static_cast<std::size_t>(i)]);
      if (found == ours.letters.end()) continue;
      // One kind was asked, so the string holds a single letter.
      const char us = found->second[0];
      const char peer = peer_letter(peer_run, i);
      // The increment stands last so that it runs only for two known, different letters; its old
      // value 0 picks out the first difference for the note.
      if (us != '?' && peer != '?' && us != peer && differ++ == 0)
        first = "output " + std::to_string(i) + " ours " + us + " peer " + peer;
    }
    const long peer = peer_solved(peer_run, n);
    t.properties += n;
    t.ours += ours.solved;
    t.peer += peer;
    t.differ += differ;
    if (ours.solved == n && peer == n) {
      ++t.both_complete;
      t.ours_cpu += ours.cpu_seconds;
      t.peer_cpu += peer_run.cpu_seconds;
    }
    print_row(name, n, ours.solved, peer, ours.cpu_seconds, peer_run.cpu_seconds,
              note_of(ours, differ, first));
  }
  return print_total("AIGER", t);
}

int run_file(const std::string& path, int limit_seconds) {
  const bool aiger = std::filesystem::path(path).extension() == ".aig";
  std::vector<property_kind> kinds{property_kind::always_false};
  // Inserted in front, so the first letter is always-true and the second always-false: "HF" is an
  // output that stays 1, "FF" one that can take both values.
  if (!aiger) kinds.insert(kinds.begin(), property_kind::always_true);
  const our_side ours = run_ours(path, kinds, limit_seconds);
  if (!ours.read) {
    std::cout << "cannot read " << path << '\n';
    return 1;
  }
  for (const std::string& name : ours.names) std::cout << name << ' ' << ours.letters.at(name) << '\n';
  std::cout << std::fixed << std::setprecision(2) << "solved " << ours.solved << " of "
            << ours.properties << ", processor " << ours.cpu_seconds << " s, proof engine "
            << ours.sat_calls << " solver calls ("
            << (ours.cpu_seconds > 0 ? static_cast<double>(ours.sat_calls) / ours.cpu_seconds : 0.0)
            << " per s), " << ours.lemmas << " lemmas\n"
            << ours.bugs;
  // Unknown verdicts still give 0; only errors reported by the engine give 1.
  return ours.bugs.empty() ? 0 : 1;
}

}  // namespace sat_sets
