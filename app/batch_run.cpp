#include "app/batch_run.h"

#include <algorithm>
#include <new>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <list>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "aiger/aiger_witness.h"
#include "app/batch_jobs.h"
#include "app/batch_shard.h"
#include "app/engine_dispatch.h"
#include "app/progress_line.h"
#include "app/quorvane_shell.h"
#include "app/vcd_file.h"
#include "app/verdicts.h"
#include "automaton/b_automaton.h"
#include "automaton/memory_meter.h"
#include "automaton/property_target.h"
#include "blif/blif_read.h"
#include "check/check_facts.h"
#include "netlist/loaded_circuit.h"
#include "netlist/sequential_netlist.h"
#include "netlist/trace_replay.h"
#include "portfolio/portfolio_engine.h"

namespace {

std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// The path the circuit's own files are named after: standard input ("-", /dev/stdin)
// is named "stdin", as its .log is, so that no file is called "-.rst" or lands in /dev.
std::string circuit_path(const batch_options& options) {
  return names_standard_input(options.file) ? std::string("stdin") : options.file;
}

// Where the report of one check goes: the window's file when the run makes a
// single check on this circuit, otherwise one file per output and check, next
// to the circuit or in the report folder.
std::string report_path(const batch_options& options, bool single_check, const std::string& output,
                        check_kind kind) {
  const std::string suffix = "." + output + "." + check_option_name(kind) + ".rst";
  if (options.report_dir) {
    const std::string circuit = std::filesystem::path(circuit_path(options)).filename().string();
    return (std::filesystem::path(*options.report_dir) / (circuit + suffix)).string();
  }
  return circuit_path(options) + (single_check ? std::string(".rst") : suffix);
}

const char* verdict_word(verdict_kind verdict) {
  switch (verdict) {
    case verdict_kind::holds: return "holds";
    case verdict_kind::fails: return "fails";
    case verdict_kind::unknown: return "unknown";
  }
  return "unknown";
}

// The "cases" of the JSON line: the passes of the backward fixpoint, the case blocks of
// every other report.
long counted_cases(const check_result& result) {
  return result.passes > 0 ? result.passes : result.cases;
}

// The value the witness chose for each latch that may start either way, as a JSON member
// (",\"initial\":{\"s0\":1}"); empty without a witness written or without such latches.
std::string chosen_initial_json(const sequential_netlist& netlist,
                                const std::optional<circuit_trace>& run,
                                const std::optional<std::string>& witness) {
  if (!witness || !run || run->steps.empty() || !netlist.has_any_start()) return {};
  const trace_values& first = run->steps.front().state;
  std::string text = ",\"initial\":{";
  bool more = false;
  for (long k = 0; k < netlist.latch_count(); ++k) {
    if (netlist.start(k) != sequential_netlist::latch_start::any) continue;
    text += (more ? "," : "") + json_string(netlist.latch_name(k)) + ":" +
            (static_cast<std::size_t>(k) < first.size() && first[k] == 1 ? "1" : "0");
    more = true;
  }
  return text + "}";
}

void print_result(const batch_options& options, const std::string& output, check_kind kind,
                  const check_result& result, const std::string& report,
                  const std::optional<std::string>& witness, std::ostream& out,
                  const std::string& initial = {}) {
  const verdict_kind verdict = result.verdict;
  if (!options.json) {
    const std::string text = verdict == verdict_kind::unknown
                                 ? unknown_verdict_message(kind, output, result)
                                 : verdict_message(kind, verdict == verdict_kind::holds, output,
                                                   report, result.report_written);
    out << check_option_name(kind) << ": " << one_line(text) << '\n';
    return;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", result.seconds);
  out << "{\"file\":" << json_string(options.file) << ",\"output\":" << json_string(output)
      << ",\"check\":" << json_string(check_option_name(kind)) << ",\"verdict\":\""
      << verdict_word(verdict) << "\",\"cases\":" << counted_cases(result)
      << ",\"states\":" << (result.states.empty() ? std::string("null") : result.states)
      << ",\"engine\":" << json_string(result.engine) << ",\"depth\":"
      << (result.witness ? std::to_string(result.witness->depth()) : std::string("null"))
      << ",\"seconds\":" << seconds
      << ",\"report\":" << (result.report_written ? json_string(report) : "null")
      << ",\"witness\":" << (witness ? json_string(*witness) : "null") << initial << "}\n";
}

int status_of(const check_result& result) {
  if (!result.report_written) return batch_error;
  switch (result.verdict) {
    case verdict_kind::holds: return batch_all_hold;
    case verdict_kind::fails: return batch_some_fail;
    case verdict_kind::unknown: return batch_some_unknown;
  }
  return batch_error;
}

// What the progress line says of a check.
std::string progress_words(const std::string& output, check_kind kind, const check_progress& p) {
  std::ostringstream text;
  text << "  " << output << ' ' << check_option_name(kind) << ": " << p.states;
  if (kind == check_kind::backward_always_false)
    text << " passes";
  else
    text << " states explored, " << p.queued << " queued";
  return text.str();
}

bool shows_progress(const batch_options& options) {
  return options.progress && (options.progress_on_any_stream || isatty(STDERR_FILENO) != 0);
}

bool stop_requested(const batch_options& options) {
  return options.stop != nullptr && options.stop->load();
}

std::string joined(const std::list<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The folders that the options name, created when missing; false after a message.
bool make_folders(const batch_options& options, std::ostream& messages) {
  for (const auto& [folder, what] : {std::pair{options.report_dir, "report"},
                                     std::pair{options.vcd_dir, "witness"},
                                     std::pair{options.aiger_witness_dir, "AIGER witness"}}) {
    if (!folder) continue;
    std::error_code failed;
    std::filesystem::create_directories(*folder, failed);
    if (failed) {
      messages << "quorvane-check: cannot create the " << what << " folder " << *folder << ": "
               << failed.message() << std::endl;
      return false;
    }
  }
  return true;
}

// A failing "always" check and a holding "exists" check have a witness run.
bool shows_a_case(check_kind kind, verdict_kind verdict) {
  return verdict == (facts_of(kind).exists ? verdict_kind::holds : verdict_kind::fails);
}

property_kind property_of_check(check_kind kind) { return facts_of(kind).property; }

// True when `run` is a run of the circuit whose last step shows the case the
// check looks for on output `output_index`.
bool is_case_run(const sequential_netlist& netlist, const circuit_trace& run, int output_index,
                 check_kind kind) {
  if (run.steps.empty() || !replay_trace(netlist, run).empty()) return false;
  const std::vector<std::int8_t>& outputs = run.steps.back().outputs;
  const std::int8_t value =
      static_cast<std::size_t>(output_index) < outputs.size() ? outputs[output_index] : literal_free;
  return shows_target(property_of_check(kind), value);
}

// Writes the witness of a check into the witness folder once it replays on the
// circuit; the file's path, or nothing after a message.
std::optional<std::string> write_witness(const batch_options& options,
                                         const sequential_netlist& netlist,
                                         const std::string& output, check_kind kind,
                                         const circuit_trace& witness, std::ostream& messages) {
  const std::string circuit = std::filesystem::path(circuit_path(options)).filename().string();
  const std::string path =
      (std::filesystem::path(*options.vcd_dir) /
       (circuit + "." + output + "." + check_option_name(kind) + ".vcd"))
          .string();
  const std::string differs = replay_trace(netlist, witness);
  if (!differs.empty()) {
    messages << "quorvane-check: the witness of " << output << " " << check_option_name(kind)
             << " is not a run of the circuit (" << differs << "); no file written" << std::endl;
    return std::nullopt;
  }
  const std::string error = write_vcd_file(path, circuit, trace_signals_of(netlist), witness);
  if (!error.empty()) {
    messages << "quorvane-check: cannot write the witness file " << path << ": " << error
             << std::endl;
    return std::nullopt;
  }
  return path;
}

// Writes the run of a failing always-false check of a circuit read from an AIGER file in the
// competition's witness format; false after a message.
bool write_aiger_witness(const batch_options& options, const loaded_circuit& circuit,
                         const std::string& output, int output_index, check_kind kind,
                         const circuit_trace& run, std::ostream& messages) {
  const std::string text = aiger_witness_text(*circuit.aiger, run, output_index);
  if (text.empty()) {
    messages << "quorvane-check: " << output << " is an output of a file with bad-state "
             << "properties, which the AIGER witness format does not number; no file written"
             << std::endl;
    return true;
  }
  if (!replay_trace(*circuit.netlist, run).empty()) {
    messages << "quorvane-check: the witness of " << output << " " << check_option_name(kind)
             << " is not a run of the circuit; no AIGER witness written" << std::endl;
    return false;
  }
  const std::string name = std::filesystem::path(circuit_path(options)).filename().string();
  const std::string path = (std::filesystem::path(*options.aiger_witness_dir) /
                            (name + "." + output + "." + check_option_name(kind) + ".cex"))
                               .string();
  const std::string error = write_aiger_witness_file(path, text);
  if (!error.empty()) {
    messages << "quorvane-check: cannot write the AIGER witness file " << path << ": " << error
             << std::endl;
    return false;
  }
  return true;
}

// After a check that the memory bound stopped: the engines' kept work goes and the
// allocator hands its free pages back, so that the next check starts under the bound.
void release_memory(engine_dispatch& engines, b_automaton& automaton) {
  engines.forget_circuit();
  automaton.release_step_memory();
  return_free_memory();
}

// One circuit of the run: options.file, the checks of `window` only. `read_before`: an
// earlier part of the run has read the same file and said what there was to say about it
// (the reader's messages, the trace file, a missing output); this one reads it silently.
// `may_start` is asked before each check; none starts from the first it refuses.
int run_file(const batch_options& options, std::ostream& out, std::ostream& messages,
             const item_window& window, bool read_before, const progress_sink& progress,
             const std::function<bool(long)>& may_start) {
  // Until the checks start, the messages go here: nowhere after an earlier reading.
  std::ostream load_messages(read_before ? nullptr : messages.rdbuf());
  shell_seam seam;
  seam.choose_file = [&options](const std::string&, const std::string&) {
    return std::optional<std::string>(options.file);
  };
  std::ostream* said = &load_messages;  // where the shell's messages go
  seam.show_message = [&said](const std::string& text) { *said << text << std::endl; };
  // Every layer reports through this sink: errors always, notes unless quiet,
  // traces when asked for and not quiet. An error in the file is already written by the sink, so the
  // alert box has no counterpart here.
  seam.diagnostics.stream = &load_messages;
  seam.diagnostics.quiet = options.quiet;
  seam.diagnostics.traces = options.trace_inputs;
  seam.diagnostics.on_alert = [](const std::string&) {};
  seam.show_alert = [&said](const std::string& text) { *said << text << std::endl; };
  seam.refresh = [](const window_model&, bool) {};
  seam.log_dir = options.report_dir;
  seam.write_log = !read_before;
  if (!make_folders(options, load_messages)) return batch_error;

  quorvane_shell shell(seam);
  shell.start();
  shell.load();
  b_automaton* automaton = shell.current_automaton();
  if (automaton == nullptr) return batch_error;

  const std::list<std::string>& names = shell.output_list();
  std::vector<int> positions;
  if (options.outputs.empty()) {
    for (std::size_t k = 0; k < names.size(); ++k) positions.push_back(static_cast<int>(k));
  }
  for (const std::string& wanted : options.outputs) {
    const auto found = std::find(names.begin(), names.end(), wanted);
    if (found == names.end()) {
      load_messages << "quorvane-check: no output named '" << wanted << "' in " << options.file
                    << "; its outputs: " << joined(names) << std::endl;
      return batch_error;
    }
    positions.push_back(static_cast<int>(std::distance(names.begin(), found)));
  }
  // From here on everything is said: the checks' own messages.
  load_messages.rdbuf(messages.rdbuf());
  load_messages.clear();
  said = &messages;
  automaton->show_message = [&messages](const std::string& text) { messages << text << std::endl; };

  int status = batch_all_hold;
  engine_dispatch engines(*options.engine);
  const bool single_check = positions.size() * options.checks.size() == 1;
  long item = -1;
  for (int k : positions) {
    const std::string output = automaton->nom_output(k);
    for (check_kind kind : options.checks) {
      ++item;
      if (item < window.first || (window.last >= 0 && item >= window.last)) continue;
      if (stop_requested(options) || !may_start(item)) return status;
      const std::string report = report_path(options, single_check, output, kind);
      check_params params;
      params.interval = options.progress_delay;
      if (progress) {
        params.on_progress = [&progress, &output, kind](const check_progress& p) {
          progress(progress_words(output, kind, p));
        };
      }
      params.control.stop = options.stop;
      if (options.time_limit) {
        params.control.deadline = std::chrono::steady_clock::now() +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(*options.time_limit));
      }
      params.max_cases = options.max_cases;
      params.control.memory_limit = options.memory_limit;
      params.control.report_limit = options.max_report_size;
      check_result result;
      try {
        result = engines.run(kind, report, automaton, names, k, params);
      } catch (const std::bad_alloc&) {
        if (progress) progress("");
        messages << "quorvane-check: out of memory while checking " << output << " "
                 << check_option_name(kind) << " in " << options.file << std::endl;
        return batch_error;
      }
      if (progress) progress("");
      if (result.stopped_by == stop_reason::memory_limit) release_memory(engines, *automaton);
      if (!result.report_written) {
        messages << "quorvane-check: cannot write the result file " << report << ": "
                 << (result.report_error.empty() ? "unknown reason" : result.report_error)
                 << std::endl;
      }
      status = combined_status(status, status_of(result));
      std::optional<std::string> witness;
      std::optional<circuit_trace> run;
      const loaded_circuit* circuit = shell.current_circuit();
      const bool aiger_wanted = options.aiger_witness_dir && circuit != nullptr &&
                                circuit->aiger && circuit->netlist &&
                                property_of_check(kind) == property_kind::always_false;
      if ((options.vcd_dir || aiger_wanted) && shows_a_case(kind, result.verdict)) {
        run = result.witness;
        // The explicit backward check reports passes, not a path; a path through
        // latches that no table feeds may ask of a state what no input gives.
        if (!run || !is_case_run(engines.netlist_for(*automaton), *run, k, kind)) {
          run = engines.witness_of(*automaton, k, property_of_check(kind), params.control);
        }
        if (!run) {
          messages << "quorvane-check: no witness of " << output << " "
                   << check_option_name(kind) << " found within the limits; no file written"
                   << std::endl;
        }
      }
      if (options.vcd_dir && run) {
        witness = write_witness(options, engines.netlist_for(*automaton), output, kind, *run,
                                messages);
        if (!witness) status = combined_status(status, batch_error);
      }
      if (aiger_wanted && run &&
          !write_aiger_witness(options, *circuit, output, k, kind, *run, messages)) {
        status = combined_status(status, batch_error);
      }
      print_result(options, output, kind, result, report, witness, out,
                   chosen_initial_json(engines.netlist_for(*automaton), run, witness));
      out.flush();
    }
  }
  return status;
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\t': quoted += "\\t"; break;
      case '\r': quoted += "\\r"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          quoted += escaped;
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  return quoted + "\"";
}

int combined_status(int a, int b) {
  for (int worst : {batch_error, batch_some_fail, batch_some_unknown}) {
    if (a == worst || b == worst) return worst;
  }
  return batch_all_hold;
}

int run_batch(const batch_options& options, std::ostream& out, std::ostream& err) {
  std::ostream messages(err.rdbuf());

  std::vector<std::string> files = options.files;
  if (files.empty()) files.push_back(options.file);
  std::vector<item_window> windows(files.size());
  if (options.shard) windows = shard_windows(options, files, *options.shard);

  // The auto engine takes two processors per circuit (its engines side by side); the
  // pieces of the run share the rest (batch_jobs.h).
  const unsigned processors =
      options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  const bool is_auto = options.engine == &engine_named("auto");
  set_portfolio_processors(std::min(processors, 2u));
  const unsigned workers = is_auto ? std::max(1u, processors / 2) : processors;

  std::vector<batch_piece> pieces;
  for (std::size_t f = 0; f < files.size(); ++f)
    if (!windows[f].empty()) pieces.push_back({f, windows[f], false});
  const piece_runner run = [&options, &files](const batch_piece& piece, const piece_call& call) {
    batch_options one = options;
    one.file = files[piece.file];
    one.stop = call.stop;
    return run_file(one, call.out, call.err, piece.window, piece.read_before, call.progress,
                    call.may_start);
  };
  progress_line terminal(messages);
  progress_sink progress;
  if (shows_progress(options))
    progress = [&terminal](const std::string& text) { terminal.show(text); };
  if (workers >= 2) {
    piece_schedule schedule;
    schedule.workers = workers;
    schedule.split_after = options.split_after;
    schedule.first_check_shared = !options.engine->is_explicit();
    schedule.items_of = [&options, &files](std::size_t f) {
      return batch_items(options, files[f]);
    };
    return run_pieces_in_processes(pieces, run, schedule, options.stop, out, messages, progress);
  }
  const std::function<bool(long)> always = [](long) { return true; };
  int status = batch_all_hold;
  for (const batch_piece& piece : pieces) {
    if (stop_requested(options)) break;
    status = combined_status(status, run(piece, {out, messages, options.stop, progress, always}));
  }
  return status;
}
