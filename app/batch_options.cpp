#include "app/batch_options.h"

#include <algorithm>

#include "app/verdicts.h"
#include "app/version.h"

namespace {

// One option of the command line: its short and long spelling and whether it
// takes a value.
struct option_spec {
  char short_name;
  const char* long_name;
  bool takes_value;
};

constexpr option_spec option_table[] = {
    {'o', "output", true}, {'c', "check", true},     {'q', "quiet", false},
    {'h', "help", false},  {'V', "version", false},  {'\0', "json", false},
    {'\0', "report-dir", true},
};

const option_spec* find_long(const std::string& name) {
  for (const option_spec& o : option_table) {
    if (name == o.long_name) return &o;
  }
  return nullptr;
}

const option_spec* find_short(char name) {
  for (const option_spec& o : option_table) {
    if (o.short_name != '\0' && o.short_name == name) return &o;
  }
  return nullptr;
}

template <typename T>
void add_once(std::vector<T>& list, const T& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Applies one option; returns an error text, empty when the option is fine.
std::string apply(const option_spec& o, const std::string& value, batch_parse_result& result) {
  batch_options& opts = result.options;
  const std::string name = o.long_name;
  if (name == "output") {
    if (value.empty()) return "empty output name";
    add_once(opts.outputs, value);
  } else if (name == "check") {
    if (value == "all") {
      for (check_kind kind : check_button_order) add_once(opts.checks, kind);
    } else if (std::optional<check_kind> kind = check_kind_from_option(value)) {
      add_once(opts.checks, *kind);
    } else {
      return "unknown check kind '" + value + "'";
    }
  } else if (name == "quiet") {
    opts.quiet = true;
  } else if (name == "json") {
    opts.json = true;
  } else if (name == "report-dir") {
    if (value.empty()) return "empty report folder";
    opts.report_dir = value;
  } else if (name == "help") {
    if (result.request == batch_request::run) result.request = batch_request::help;
  } else if (name == "version") {
    if (result.request == batch_request::run) result.request = batch_request::version;
  }
  return "";
}

batch_parse_result usage_error(std::string text) {
  batch_parse_result result;
  result.request = batch_request::usage_error;
  result.error = std::move(text);
  return result;
}

}  // namespace

std::vector<check_kind> default_batch_checks() {
  return {check_kind::always_true, check_kind::always_false, check_kind::exists_true,
          check_kind::exists_false, check_kind::backward_always_false};
}

batch_parse_result parse_batch_options(const std::vector<std::string>& args) {
  batch_parse_result result;
  std::vector<std::string> files;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const option_spec* o = nullptr;
    std::optional<std::string> value;
    if (arg[1] == '-') {
      const std::size_t eq = arg.find('=');
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      o = find_long(name);
      if (o == nullptr) return usage_error("unknown option '" + arg + "'");
      if (eq != std::string::npos) {
        if (!o->takes_value) return usage_error("option '--" + name + "' takes no value");
        value = arg.substr(eq + 1);
      }
    } else {
      o = find_short(arg[1]);
      if (o == nullptr) return usage_error("unknown option '" + arg + "'");
      if (arg.size() > 2) {
        if (!o->takes_value) return usage_error("unknown option '" + arg + "'");
        value = arg.substr(2);
      }
    }
    if (o->takes_value && !value) {
      if (i + 1 >= args.size()) return usage_error("option '" + arg + "' needs a value");
      value = args[++i];
    }
    const std::string error = apply(*o, value.value_or(""), result);
    if (!error.empty()) return usage_error(error);
  }
  if (result.request != batch_request::run) return result;
  if (files.empty()) return usage_error("no BLIF file given");
  if (files.size() > 1) return usage_error("more than one file given: '" + files[1] + "'");
  result.options.file = files.front();
  if (result.options.checks.empty()) result.options.checks = default_batch_checks();
  return result;
}

std::string batch_help_text() {
  return std::string(
             "NAME\n"
             "    quorvane-check - check properties of a BLIF circuit without a window\n"
             "\n"
             "SYNOPSIS\n"
             "    quorvane-check [options] FILE.blif\n"
             "\n"
             "DESCRIPTION\n"
             "    Reads FILE.blif as the quorvane window does (messages on the error\n"
             "    stream, the scanner's trace in FILE.blif.log), then runs each requested\n"
             "    check on each requested output and prints one line per output and\n"
             "    check: the check's name and the verdict text of the window, its line\n"
             "    breaks written as spaces. Each check writes its report, the witness\n"
             "    paths or the passes of the backward fixpoint, into FILE.blif.rst, so\n"
             "    that only the last report survives unless --report-dir is given.\n"
             "\n"
             "OPTIONS\n"
             "    -o, --output NAME\n"
             "        Check the output NAME; repeatable. Default: every output, in\n"
             "        output order (increasing byte order of the names).\n"
             "    -c, --check KIND\n"
             "        Run the check KIND; repeatable. KIND is one of\n"
             "          always-true       the output is 1 in every reachable transition\n"
             "          always-false      the output is 0 in every reachable transition\n"
             "          backtrack         always-false, by a backward fixpoint\n"
             "          exists-true       the output is 1 in some reachable transition\n"
             "          exists-false      the output is 0 in some reachable transition\n"
             "          exh-exists-true   exists-true, by exhaustive concrete paths\n"
             "          exh-exists-false  exists-false, by exhaustive concrete paths\n"
             "          all               the seven above\n"
             "        Default: always-true, always-false, exists-true, exists-false and\n"
             "        backtrack.\n"
             "    --json\n"
             "        Print one JSON object per line instead, with the members file,\n"
             "        output, check, verdict (\"holds\" or \"fails\"), cases, states,\n"
             "        seconds and report (the report's path, null when it could not be\n"
             "        written).\n"
             "    --report-dir DIR\n"
             "        Write one report per output and check into DIR (created when\n"
             "        missing), named CIRCUIT.OUTPUT.KIND.rst after the circuit's file\n"
             "        name, the output and the check.\n"
             "    -q, --quiet\n"
             "        Leave out the engine's traces on the error stream; errors are\n"
             "        still shown. Without it, a check that runs longer than a second\n"
             "        shows a progress line (states explored, queue length) on the\n"
             "        error stream when that is a terminal.\n"
             "    -h, --help\n"
             "        Print this text and exit.\n"
             "    -V, --version\n"
             "        Print the version and exit.\n"
             "\n"
             "EXIT STATUS\n"
             "    0   every requested property holds\n"
             "    1   at least one requested property does not hold\n"
             "    2   usage error, unreadable file, rejected circuit or unknown output\n"
             "\n"
             "VERSION\n"
             "    ") +
         quorvane_version + "\n";
}
