#include "app/quorvane_shell.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "app/progress_text.h"
#include "app/vcd_file.h"
#include "automaton/b_automaton.h"
#include "automaton/memory_meter.h"
#include "automaton/property_target.h"
#include "blif/blif_read.h"
#include "blif/circuit_reading.h"
#include "check/check_facts.h"
#include "netlist/sequential_netlist.h"
#include "netlist/trace_replay.h"
#include "report/report_limit.h"
#include "report/safe_output_file.h"

namespace {

constexpr const char* selector_message = "load blif file";
constexpr const char* selector_pattern = "*.blif";

constexpr const char* not_selected_text = "file not selected!";
constexpr const char* not_found_text = "file not found!";
constexpr const char* parse_error_text = "error in parsing file! ";
constexpr const char* stdin_name = "stdin";
constexpr const char* save_vcd_message = "save witness as VCD";

// A failing "always" check and a holding "exists" check have a witness run.
bool shows_a_case(check_kind kind, verdict_kind verdict) {
  return verdict == (facts_of(kind).exists ? verdict_kind::holds : verdict_kind::fails);
}

// True when `run` is a run of the circuit whose last step shows the case the
// check looks for on output `output`.
bool is_case_run(const sequential_netlist& netlist, const circuit_trace& run, int output,
                 check_kind kind) {
  if (run.steps.empty() || !replay_trace(netlist, run).empty()) return false;
  const trace_values& outputs = run.steps.back().outputs;
  const std::int8_t value =
      static_cast<std::size_t>(output) < outputs.size() ? outputs[output] : literal_free;
  return shows_target(facts_of(kind).property, value);
}

}  // namespace

quorvane_shell::quorvane_shell(shell_seam seam)
    : seam_(std::move(seam)),
      engines_(std::make_unique<engine_dispatch>(engine_named("explicit"))) {
  if (!seam_.diagnostics.on_alert) seam_.diagnostics.on_alert = seam_.show_alert;
}

quorvane_shell::~quorvane_shell() {
  // What the engines kept of the circuit holds functions of its manager: it goes first.
  engines_->forget_circuit();
}

void quorvane_shell::start() {
  window_.computing_visible = false;
  forget_circuit();
}

void quorvane_shell::use_engine(const engine_entry& engine) {
  if (checking_) return;
  engines_->forget_circuit();
  engines_ = std::make_unique<engine_dispatch>(engine);
  window_.settings.engine = engine.name;
}

void quorvane_shell::use_settings(const window_settings& settings) {
  if (checking_) return;
  const engine_entry* engine = find_engine(settings.engine);
  window_settings kept = settings;
  if (engine == nullptr) kept.engine = engines_->engine().name;
  if (engine != nullptr && engine != &engines_->engine()) use_engine(*engine);
  window_.settings = kept;
}

void quorvane_shell::forget_results() {
  witness_.reset();
  witness_output_ = -1;
  window_.witness_visible = false;
  window_.report_visible = false;
}

void quorvane_shell::forget_circuit() {
  engines_->forget_circuit();
  forget_results();
  current_automaton_ = clear(window_);
  circuit_.reset();
  seam_.refresh(window_, false);
}

void quorvane_shell::load() {
  if (checking_) return;
  const std::optional<std::string> chosen = seam_.choose_file(selector_message, selector_pattern);
  if (!chosen) {
    seam_.show_message(not_selected_text);
    forget_circuit();
    return;
  }
  load_file(*chosen);
}

void quorvane_shell::load_file(const std::string& path) {
  // Standard input has no path to put the trace and result files next to.
  const std::string name = names_standard_input(path) ? std::string(stdin_name) : path;
  log_name_ = seam_.log_dir ? (std::filesystem::path(*seam_.log_dir) /
                               std::filesystem::path(name).filename())
                                      .string() +
                                  ".log"
                            : name + ".log";
  rst_name_ = name + ".rst";

  blif_source source;
  try {
    source = load_blif_source(path);
  } catch (const std::bad_alloc&) {
    source.reason = std::strerror(ENOMEM);
  }
  if (!source.ok) {
    // No trace file for a file that could not be read.
    seam_.show_message(std::string(not_found_text) + "\n" + path + ": " + source.reason);
    forget_circuit();
    return;
  }

  std::optional<safe_output_file> log_file;
  if (seam_.write_log) log_file.emplace(log_name_);
  std::ostream no_log(nullptr);
  circuit_reading read =
      read_circuit(source.text, name, log_file ? *log_file : no_log, seam_.diagnostics);
  source.text = std::string();  // the text is no longer needed
  if (!read.ok()) {
    seam_.show_message(read.loop_message.empty() ? std::string(parse_error_text)
                                                 : read.loop_message);
    forget_circuit();
    return;
  }

  window_.choice_items.clear();
  window_.choice_value = -1;
  window_.choice_visible = false;
  window_.check_buttons_visible = false;  // until an output of this circuit is picked
  forget_results();
  output_list_.clear();
  window_.file_text = path;

  // The circuit read before is released here: nothing refers to it any more.
  engines_->forget_circuit();
  circuit_ = std::make_unique<blif_circuit>(std::move(read.circuit));
  current_automaton_ = circuit_->automaton.get();
  current_automaton_->show_message = seam_.show_message;
  for (int k = 0; k < current_automaton_->nb_outputs(); ++k) {
    const std::string name = current_automaton_->nom_output(k);
    output_list_.push_back(name);
    window_.choice_items.push_back(name);
  }
  window_.choice_visible = true;
  seam_.refresh(window_, false);
}

void quorvane_shell::pick_output(int index) {
  if (checking_ || index < 0 || index >= static_cast<int>(window_.choice_items.size())) return;
  if (index != window_.choice_value) forget_results();
  window_.choice_value = index;
  window_.check_buttons_visible = true;
  seam_.refresh(window_, false);
}

void quorvane_shell::press_check(check_kind kind) {
  const int k = window_.choice_value;
  if (checking_ || k < 0 || current_automaton_ == nullptr) return;
  std::string limit_error;
  const std::optional<check_limits> limits = read_limits(window_.settings, limit_error);
  if (!limits) {
    seam_.show_alert(limit_error);
    return;
  }

  forget_results();
  stop_requested_.store(false);
  progress_.states = 0;
  progress_.cases = 0;
  progress_.queue = 0;
  progress_.passes = 0;
  progress_.nodes = 0;
  progress_.frame = 0;
  reported_states_.store(0);
  reported_queue_.store(0);
  counts_passes_ = kind == check_kind::backward_always_false;
  exhaustive_check_ = facts_of(kind).exhaustive;
  progress_engine_ = exhaustive_check_ ? "explicit" : engines_->engine().name;
  check_start_ = std::chrono::steady_clock::now();

  window_.computing_visible = true;
  window_.stop_visible = true;
  window_.computing_text = progress_text(progress_engine_, counts_passes_, {}, 0);
  seam_.refresh(window_, true);  // the progress box is drawn before the check starts

  check_params params;
  params.control.stop = &stop_requested_;
  if (limits->time) params.control.deadline = check_start_ + *limits->time;
  params.control.memory_limit = limits->memory;
  params.control.report_limit = limits->report;
  // Whatever bound was typed, a report never takes the last of its disk's free space.
  const std::uint64_t disk_bound = default_report_limit(rst_name_);
  if (limits->report != 0 && disk_bound < default_report_bytes)
    params.control.report_limit = std::min(limits->report, disk_bound);
  params.control.progress = &progress_;
  params.interval = std::chrono::milliseconds(200);
  params.on_progress = [this](const check_progress& p) {
    reported_states_.store(p.states);
    reported_queue_.store(p.queued);
  };

  // The concrete step's messages wait for the end of the check: boxes belong to
  // the window's thread.
  std::vector<std::string> messages;
  std::mutex messages_lock;
  const auto show_message = current_automaton_->show_message;
  current_automaton_->show_message = [&](const std::string& text) {
    std::lock_guard<std::mutex> hold(messages_lock);
    messages.push_back(text);
  };
  check_result result;
  std::optional<circuit_trace> witness;
  bool out_of_memory = false;
  auto work = [&] {
    try {
      result = engines_->run(kind, rst_name_, current_automaton_, output_list_, k, params);
      if (shows_a_case(kind, result.verdict) && !stop_requested_.load())
        witness = find_witness(kind, k, result, params.control);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    }
  };
  checking_ = true;
  if (seam_.run_check) {
    seam_.run_check(work);
  } else {
    work();
  }
  checking_ = false;
  current_automaton_->show_message = show_message;

  // The progress box goes before any box of the verdict is drawn over it.
  window_.computing_visible = false;
  window_.stop_visible = false;
  window_.computing_text = "checking ...";
  if (out_of_memory) {
    // The window stays usable; the circuit may be left half-explored, so it goes.
    seam_.show_alert("out of memory while checking " + current_automaton_->nom_output(k));
    forget_circuit();
    return;
  }
  if (result.stopped_by == stop_reason::memory_limit) {
    // What the engines kept goes and the allocator hands its free pages back, so that the
    // next check starts under the bound instead of stopping at once.
    engines_->forget_circuit();
    current_automaton_->release_step_memory();
    return_free_memory();
  }
  window_.witness_visible = witness.has_value();
  window_.report_visible = result.report_written;
  if (witness) {
    witness_ = std::move(witness);
    witness_kind_ = kind;
    witness_output_ = k;
  }
  seam_.refresh(window_, false);

  // A stop request means the program is ending: no box may hold it up.
  if (quitting_.load()) return;
  for (const std::string& text : messages) seam_.show_message(text);
  const std::string name = current_automaton_->nom_output(k);
  if (!result.report_written) {
    seam_.show_alert("cannot write the result file " + rst_name_);
  }
  std::string verdict =
      result.verdict == verdict_kind::unknown
          ? unknown_verdict_message(kind, name, result)
          : verdict_message(kind, result.verdict == verdict_kind::holds, name, rst_name_,
                            result.report_written);
  // A case decided the check before a limit stopped it: the report holds what
  // was found until then, not every path.
  const bool cut_by_limit = result.stopped_by == stop_reason::time_limit ||
                            result.stopped_by == stop_reason::memory_limit ||
                            result.stopped_by == stop_reason::report_size_limit ||
                            result.stopped_by == stop_reason::interrupted;
  if (result.verdict != verdict_kind::unknown && cut_by_limit)
    verdict += "\n\nthe exploration was stopped by the " +
               (result.stopped_by == stop_reason::interrupted ? std::string("Stop button")
                                                              : result.stop_text());
  if (seam_.show_verdict) {
    seam_.show_verdict(verdict, result.verdict);
  } else {
    seam_.show_message(verdict);
  }
}

std::optional<circuit_trace> quorvane_shell::find_witness(check_kind kind, int output,
                                                          check_result& result,
                                                          const run_control& control) {
  try {
    const sequential_netlist& netlist = engines_->netlist_for(*current_automaton_);
    if (result.witness && is_case_run(netlist, *result.witness, output, kind))
      return std::move(result.witness);
    // The backward check reports passes, not a path: the witness engines find one.
    std::optional<circuit_trace> run =
        engines_->witness_of(*current_automaton_, output, facts_of(kind).property, control);
    if (run && is_case_run(netlist, *run, output, kind)) return run;
  } catch (const combinational_loop&) {
    // The reader refuses such circuits; there is no netlist to replay on.
  }
  return std::nullopt;
}

void quorvane_shell::show_progress() {
  if (!checking_) return;
  progress_counts counts;
  counts.states = std::max(progress_.states.load(), reported_states_.load());
  counts.cases = progress_.cases.load();
  // The explicit checks' own progress calls count too, for engines that leave
  // the shared counts alone.
  counts.queue = std::max(progress_.queue.load(), reported_queue_.load());
  counts.passes = progress_.passes.load();
  counts.nodes = progress_.nodes.load();
  counts.frame = progress_.frame.load();
  const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::steady_clock::now() - check_start_)
                                             .count());
  const std::string text =
      progress_text(progress_engine_, counts_passes_, counts, seconds, !exhaustive_check_);
  if (text == window_.computing_text) return;
  window_.computing_text = text;
  seam_.refresh(window_, false);
}

waveform_model quorvane_shell::witness_waveform() {
  if (!witness_ || current_automaton_ == nullptr) return {};
  const sequential_netlist& netlist = engines_->netlist_for(*current_automaton_);
  const std::string circuit = std::filesystem::path(window_.file_text).filename().string();
  const std::string output = current_automaton_->nom_output(witness_output_);
  return waveform_of(trace_signals_of(netlist), *witness_, witness_output_,
                     circuit + ": " + output + " " + check_option_name(witness_kind_));
}

void quorvane_shell::press_witness() {
  if (checking_ || !witness_ || !seam_.show_waveform) return;
  seam_.show_waveform(witness_waveform());
}

void quorvane_shell::press_save_vcd() {
  if (checking_ || !witness_ || !seam_.choose_save_file) return;
  const std::string circuit = std::filesystem::path(window_.file_text).filename().string();
  const std::string output = current_automaton_->nom_output(witness_output_);
  const std::string suggested =
      (std::filesystem::path(rst_name_).parent_path() /
       (circuit + "." + output + "." + check_option_name(witness_kind_) + ".vcd"))
          .string();
  const std::optional<std::string> path = seam_.choose_save_file(save_vcd_message, suggested);
  if (!path) return;
  const sequential_netlist& netlist = engines_->netlist_for(*current_automaton_);
  const std::string error = write_vcd_file(*path, circuit, trace_signals_of(netlist), *witness_);
  if (!error.empty()) seam_.show_alert("cannot write the witness file " + *path + ": " + error);
}

void quorvane_shell::press_open_report() {
  if (checking_ || !window_.report_visible || !seam_.show_report) return;
  seam_.show_report(rst_name_);
}
