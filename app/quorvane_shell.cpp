#include "app/quorvane_shell.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"
#include "blif/blif_read.h"
#include "blif/circuit_reading.h"
#include "report/safe_output_file.h"

namespace {

constexpr const char* selector_message = "load blif file";
constexpr const char* selector_pattern = "*.blif";

constexpr const char* not_selected_text = "file not selected!";
constexpr const char* not_found_text = "file not found!";
constexpr const char* parse_error_text = "error in parsing file! ";
constexpr const char* stdin_name = "stdin";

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
  engines_ = std::make_unique<engine_dispatch>(engine);
}

void quorvane_shell::forget_circuit() {
  engines_->forget_circuit();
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

  safe_output_file log_stream(log_name_);
  circuit_reading read = read_circuit(source.text, name, log_stream, seam_.diagnostics);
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
  window_.choice_value = index;
  window_.check_buttons_visible = true;
  seam_.refresh(window_, false);
}

void quorvane_shell::press_check(check_kind kind) {
  const int k = window_.choice_value;
  if (checking_ || k < 0 || current_automaton_ == nullptr) return;

  window_.computing_visible = true;
  window_.computing_text = "computing process ...";
  seam_.refresh(window_, true);  // "computing process ..." is drawn before the check starts

  check_params params;
  params.control.stop = &stop_requested_;
  params.interval = std::chrono::milliseconds(200);
  params.on_progress = [this](const check_progress& p) { progress_count_.store(p.states); };
  counts_passes_ = kind == check_kind::backward_always_false;
  progress_count_.store(-1);
  check_start_ = std::chrono::steady_clock::now();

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
  bool out_of_memory = false;
  auto work = [&] {
    try {
      result = engines_->run(kind, rst_name_, current_automaton_, output_list_, k, params);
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
  if (out_of_memory) {
    // The window stays usable; the circuit may be left half-explored, so it goes.
    seam_.show_alert("out of memory while checking " + current_automaton_->nom_output(k));
    window_.computing_visible = false;
    forget_circuit();
    return;
  }

  // A stop request means the program is ending: no box may hold it up.
  if (!stop_requested_.load()) {
    for (const std::string& text : messages) seam_.show_message(text);
    const std::string name = current_automaton_->nom_output(k);
    if (!result.report_written) {
      seam_.show_alert("cannot write the result file " + rst_name_);
    }
    seam_.show_message(result.verdict == verdict_kind::unknown
                           ? unknown_verdict_message(kind, name, result)
                           : verdict_message(kind, result.verdict == verdict_kind::holds, name,
                                             rst_name_, result.report_written));
  }

  window_.computing_visible = false;
  window_.computing_text = "computing process ...";
  seam_.refresh(window_, false);
}

void quorvane_shell::show_progress() {
  if (!checking_) return;
  const long count = progress_count_.load();
  const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::steady_clock::now() - check_start_)
                                             .count());
  std::string text = "computing process ...\n";
  if (count >= 0) text += std::to_string(count) + (counts_passes_ ? " passes, " : " states, ");
  text += std::to_string(seconds) + " s";
  if (text == window_.computing_text) return;
  window_.computing_text = text;
  seam_.refresh(window_, false);
}
