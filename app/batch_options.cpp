/*
 * Turns the command line into a batch_parse_result: options for a run, a request for help, version
 * or engine list, or a usage error with its text. parse_batch_options walks the arguments once,
 * looks each option up in option_table and hands it with its value to apply, which checks the
 * value and stores it. Anything else is collected as a file name. Nothing is printed or opened
 * here: errors travel back as text, and the help and engine list are returned as strings, with
 * their engine lines built from engine_registry.
 */
#include "app/batch_options.h"

#include <algorithm>
#include <sstream>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/byte_size.h"
#include "app/verdicts.h"
#include "app/version.h"
#include "check/check_facts.h"

namespace {

// One option of the command line: its short and long spelling and whether it
// takes a value.
struct option_spec {
  // '\0' marks an option that has only a long spelling.
  char short_name;
  const char* long_name;
  // Decides how parse_batch_options reads on: true makes it look for a value after '=', in the
  // rest of a short cluster or in the next argument; false makes it refuse a long option written
  // with '='.
  bool takes_value;
};

// apply picks its branch by long_name, so a new row here needs a branch there under the same
// spelling. Without one the option is accepted and does nothing, because apply falls through to
// its empty, successful return. The help text is also written by hand and needs its own entry.
constexpr option_spec option_table[] = {
    {'o', "output", true},        {'c', "check", true},        {'q', "quiet", false},
    {'h', "help", false},         {'V', "version", false},     {'\0', "json", false},
    {'\0', "list-engines", false}, {'\0', "report-dir", true},   {'\0', "no-progress", false}, {'\0', "time-limit", true},
    {'\0', "max-cases", true},     {'\0', "vcd", true},         {'\0', "engine", true},
    {'\0', "trace-inputs", false},
    {'\0', "aiger-witness", true},
    {'\0', "memory-limit", true},  {'\0', "max-report-size", true},
    {'j', "jobs", true},          {'\0', "shard", true},
};

// Needs the whole long name: "out" does not find "output". The pointer leads into option_table,
// which lives as long as the program, so callers may keep it; null means no such option.
const option_spec* find_long(const std::string& name) {
  for (const option_spec& o : option_table) {
    if (name == o.long_name) return &o;
  }
  return nullptr;
}

const option_spec* find_short(char name) {
  for (const option_spec& o : option_table) {
    // Without the '\0' guard, a NUL character inside a cluster would match the first row that has
    // no short spelling.
    if (o.short_name != '\0' && o.short_name == name) return &o;
  }
  return nullptr;
}

// Keeps the order in which items were first named and drops repeats, so "-c always-true -c all"
// holds always-true once, in front. The search is linear, which suits the short lists of a command
// line.
template <typename T>
void add_once(std::vector<T>& list, const T& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Applies one option; returns an error text, empty when the option is fine.
std::string apply(const option_spec& o, const std::string& value, batch_parse_result& result) {
  // Outputs and checks add up over repeated options, while single settings such as the engine or a
  // limit are overwritten, so the last one given counts. Values stored before a later error do not
  // reach the caller, since usage_error starts from a fresh result.
  batch_options& opts = result.options;
  // A std::string, so that the == tests below compare the text; on the bare const char* they would
  // compare addresses.
  const std::string name = o.long_name;
  if (name == "output") {
    // Only an empty name can be refused at this point, as no circuit has been read to compare the
    // name with.
    if (value.empty()) return "empty output name";
    add_once(opts.outputs, value);
  } else if (name == "check") {
    if (value == "all") {
      // Adds the kinds in the order of all_check_facts, passing over those an earlier -c has
      // already put in the list.
      for (const check_facts& f : all_check_facts) add_once(opts.checks, f.kind);
    } else if (std::optional<check_kind> kind = check_kind_from_option(value)) {
      add_once(opts.checks, *kind);
    } else {
      return "unknown check kind '" + value + "'";
    }
  } else if (name == "quiet") {
    opts.quiet = true;
  } else if (name == "trace-inputs") {
    opts.trace_inputs = true;
  } else if (name == "json") {
    opts.json = true;
  } else if (name == "engine") {
    const engine_entry* engine = find_engine(value);
    if (engine == nullptr) return "unknown engine '" + value + "'";
    // Stores the pointer and not a copy, so the entry that find_engine returned has to outlive the
    // options.
    opts.engine = engine;
  } else if (name == "report-dir") {
    if (value.empty()) return "empty report folder";
    opts.report_dir = value;
  } else if (name == "vcd") {
    if (value.empty()) return "empty witness folder";
    opts.vcd_dir = value;
  } else if (name == "aiger-witness") {
    if (value.empty()) return "empty AIGER witness folder";
    opts.aiger_witness_dir = value;
  } else if (name == "no-progress") {
    opts.progress = false;
  } else if (name == "time-limit") {
    char* end = nullptr;
    const double seconds = std::strtod(value.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5s" leaves end at 's' and is
    // refused. It also reads "inf" and "nan" as numbers and returns infinity on overflow; isfinite
    // turns those away. Zero and negative numbers fail the last test.
    if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0)
      return "the time limit must be a positive number of seconds, not '" + value + "'";
    opts.time_limit = seconds;
  } else if (name == "max-cases") {
    // strtol would accept leading blanks and a sign, so " 5" and "+5" have to be turned away here,
    // before the conversion.
    const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
      return c >= '0' && c <= '9';
    });
    // strtol sets errno on overflow but does not clear it on success. A leftover ERANGE from an
    // earlier call would otherwise make a good number look too large.
    errno = 0;
    const long n = digits ? std::strtol(value.c_str(), nullptr, 10) : 0;
    // A number past the range of long comes back as LONG_MAX, which is positive, so only errno
    // tells it from a real value. "0" consists of digits and is caught by n <= 0.
    if (!digits || n <= 0 || errno == ERANGE)
      return "the case limit must be a positive whole number, not '" + value + "'";
    opts.max_cases = n;
  } else if (name == "memory-limit" || name == "max-report-size") {
    // Both size options share this branch, so they accept the same spellings; the name then
    // selects the wording of the error and the field that is set.
    const std::optional<std::uint64_t> bytes = parse_byte_size(value);
    if (!bytes)
      return "the " + std::string(name == "memory-limit" ? "memory limit" : "report size limit") +
             " must be a positive size such as 512M, 2G or 1024k, not '" + value + "'";
    (name == "memory-limit" ? opts.memory_limit : opts.max_report_size) = *bytes;
  } else if (name == "jobs") {
    // At most five characters are taken, so the largest count is 99999. This keeps strtol from
    // overflowing and the cast to unsigned exact, which is why errno is not consulted as it is for
    // max-cases. Raising the length limit would need that check.
    const bool digits = !value.empty() && value.size() < 6 &&
                        std::all_of(value.begin(), value.end(), [](char c) {
                          return c >= '0' && c <= '9';
                        });
    const long n = digits ? std::strtol(value.c_str(), nullptr, 10) : 0;
    if (n <= 0) return "the number of jobs must be a positive whole number, not '" + value + "'";
    opts.jobs = static_cast<unsigned>(n);
  } else if (name == "shard") {
    if (std::optional<batch_shard> shard = parse_shard(value))
      opts.shard = *shard;
    else
      return "the shard must be K/N with 1 <= K <= N, not '" + value + "'";
  } else if (name == "help") {
    // The first of help, version and list-engines wins: "--help --version" asks for help. Parsing
    // goes on afterwards, so a wrong option later in the line still ends in a usage error.
    if (result.request == batch_request::run) result.request = batch_request::help;
  } else if (name == "version") {
    if (result.request == batch_request::run) result.request = batch_request::version;
  } else if (name == "list-engines") {
    if (result.request == batch_request::run) result.request = batch_request::list_engines;
  }
  // An empty text means success to the caller, so each refusal above must return some words.
  return "";
}

// Builds a new result instead of marking the one being filled, so the options gathered before the
// error are dropped and a help or version request already seen gives way to the error.
batch_parse_result usage_error(std::string text) {
  batch_parse_result result;
  result.request = batch_request::usage_error;
  result.error = std::move(text);
  return result;
}

}  // namespace

// Reads "K/N" into index and count, both counted from 1: "2/3" gives index 2 and count 3.
// Splitting at the first slash is enough, because a second one stays in the right half and fails
// the digit test, as in "1/2/3". Returns nothing for any other form.
std::optional<batch_shard> parse_shard(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  // Nine digits give at most 999999999, which fits even a 32-bit long, so strtol cannot overflow
  // here. An empty half, as in "/3" or "2/", is refused too.
  auto whole = [](const std::string& digits, long& n) {
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    n = std::strtol(digits.c_str(), nullptr, 10);
    return true;
  };
  batch_shard shard;
  // The order matters: index and count are compared only after both halves have been read. With 1
  // <= index <= count, the count is at least 1 as well, so "0/0" is refused and a caller may
  // divide by the count.
  if (!whole(text.substr(0, slash), shard.index) || !whole(text.substr(slash + 1), shard.count) ||
      shard.index < 1 || shard.index > shard.count)
    return std::nullopt;
  return shard;
}

// Used when no --check option is given. The Default line under --check in batch_help_text names
// these five by hand, so a change here has to be made there too.
std::vector<check_kind> default_batch_checks() {
  return {check_kind::always_true, check_kind::always_false, check_kind::exists_true,
          check_kind::exists_false, check_kind::backward_always_false};
}

// Goes through the arguments from left to right and stops at the first error. Files and options
// may be mixed: "a.blif -q b.blif" gives two files and the quiet flag. The help, version and
// engine list requests are handed back to the caller, which has to look at request before it uses
// the options.
batch_parse_result parse_batch_options(const std::vector<std::string>& args) {
  batch_parse_result result;
  std::vector<std::string> files;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are shorter than two characters and so count as file names.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    // Has to come before the test for long options, which would take "--" for an option with an
    // empty name and report it as unknown.
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // Both branches below must leave o pointing at an option that has not been applied yet; the
    // shared code after them fetches its value and applies it.
    const option_spec* o = nullptr;
    // Unset is different from empty. "--output=" sets an empty value, so the next argument is not
    // taken in its place and apply answers "empty output name".
    std::optional<std::string> value;
    if (arg[1] == '-') {
      const std::size_t eq = arg.find('=');
      // Cuts at the first '=', so a value may contain more of them. In "--check=all" the sign is
      // at 7: the name is the 5 characters from 2, "check", and the value starts at 8, "all".
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      o = find_long(name);
      if (o == nullptr) return usage_error("unknown option '" + arg + "'");
      if (eq != std::string::npos) {
        if (!o->takes_value) return usage_error("option '--" + name + "' takes no value");
        value = arg.substr(eq + 1);
      }
    } else {
      // A cluster of short options ("-qc all", "-qoz"): flags first, then at
      // most one option that takes the rest of the cluster or the next argument.
      std::size_t at = 1;
      // Each turn applies one flag and moves on; the loop ends at an option that takes a value or
      // at the last letter, and leaves that one to the apply call at the end. For "-qoz", q is
      // applied at 1, o at 2 ends the loop, and the value is "z". For "-qc", c ends it with
      // nothing behind it, so the value comes from the next argument.
      for (;;) {
        o = find_short(arg[at]);
        if (o == nullptr) {
          return usage_error("unknown option '-" + std::string(1, arg[at]) + "'" +
                             (arg.size() > 2 ? " in '" + arg + "'" : ""));
        }
        if (o->takes_value || at + 1 >= arg.size()) break;
        const std::string error = apply(*o, "", result);
        if (!error.empty()) return usage_error(error);
        ++at;
      }
      // The rest is taken as it stands. Short options have no '=' form, so "-o=z" names the output
      // "=z".
      if (o->takes_value && at + 1 < arg.size()) value = arg.substr(at + 1);
    }
    if (o->takes_value && !value) {
      if (i + 1 >= args.size()) return usage_error("option '" + arg + "' needs a value");
      // Takes the next argument whatever it looks like, so "-o -q" asks for an output named "-q".
      // Advancing i keeps the loop from reading that argument again as an option or a file.
      value = args[++i];
    }
    const std::string error = apply(*o, value.value_or(""), result);
    if (!error.empty()) return usage_error(error);
  }
  // Leaves before the file test, so help, version and the engine list work without a file. In that
  // case the files named on the line are not copied into the options and the default checks are
  // not filled in.
  if (result.request != batch_request::run) return result;
  if (files.empty()) return usage_error("no BLIF file given");
  result.options.files = files;
  // front() needs a list that is not empty, which the test for missing files above ensures.
  result.options.file = files.front();
  // The defaults fill in only for an empty list, so a single -c replaces all five instead of
  // adding to them.
  if (result.options.checks.empty()) result.options.checks = default_batch_checks();
  return result;
}

namespace {

// The engines of the registry as the help lists them: the name, then its words wrapped in
// lines of at most 72 characters under the first one.
std::string engine_help_lines() {
  constexpr std::size_t width = 72;
  const std::string indent(20, ' ');
  std::string text;
  for (const engine_entry& e : engine_registry()) {
    std::string line = "          " + std::string(e.name);
    // Ten blanks and the name are brought to 20 characters, the column where the words start. A
    // name should have at most nine letters: a tenth would touch the first word, and resize would
    // cut off anything longer.
    line.resize(indent.size(), ' ');
    bool first_word = true;
    std::istringstream words(e.help);
    for (std::string word; words >> word;) {
      // The 1 is the blank before the word: a line of 66 characters still takes a word of 5,
      // making 72, while a word of 6 goes to the next line. The first word of a line is placed
      // without the test, so a word too long for the width stands alone and runs over, with no
      // blank line before it.
      if (!first_word && line.size() + 1 + word.size() > width) {
        text += line + "\n";
        line = indent;
        // The new line already ends in its indent, so its first word must go in without another
        // blank.
        first_word = true;
      }
      line += (first_word ? "" : " ") + word;
      first_word = false;
    }
    // Writes the line still being filled; an engine with no help words is listed here by its name
    // alone.
    text += line + "\n";
  }
  return text;
}

}  // namespace

// One line per engine: the name, a tab, then the help words unwrapped, unlike the wrapped form in
// batch_help_text. The order is that of the registry.
std::string engine_list_text() {
  std::string text;
  for (const engine_entry& e : engine_registry()) text += std::string(e.name) + "\t" + e.help + "\n";
  return text;
}

// Put together from two fixed blocks with the engine lines between them and the version at the
// end. Only the engines follow their registry; the options, check kinds, defaults and exit codes
// are plain text that has to be kept in step with the code by hand.
std::string batch_help_text() {
  return std::string(
             "NAME\n"
             "    quorvane-check - check properties of BLIF circuits without a window\n"
             "\n"
             "SYNOPSIS\n"
             "    quorvane-check [options] FILE.blif...\n"
             "\n"
             "DESCRIPTION\n"
             "    Reads each FILE.blif as the quorvane window does (messages on the error\n"
             "    stream, the scanner's trace in FILE.blif.log), then runs each requested\n"
             "    check on each requested output and prints one line per output and\n"
             "    check: the check's name and the verdict text of the window, its line\n"
             "    breaks written as spaces. Each check writes its report, the witness\n"
             "    paths or the passes of the backward fixpoint, next to the circuit:\n"
             "    into FILE.blif.rst when the run makes a single check on that file,\n"
             "    otherwise into FILE.blif.OUTPUT.KIND.rst, one file per output and\n"
             "    check, so that every verdict names the file that holds its report.\n"
             "\n"
             "OPTIONS\n"
             "    -o, --output NAME\n"
             "        Check the output NAME; repeatable. Default: every output, in\n"
             "        output order (increasing byte order of the names). A name that\n"
             "        the circuit lacks is an error; the message lists its outputs.\n"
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
             "    --time-limit SECONDS\n"
             "        Stop each check after SECONDS (a decimal number) of exploration.\n"
             "    --max-cases N\n"
             "        Stop each check after its N-th case (bad case of an always check,\n"
             "        good case of an exists check); the report's summary counts the\n"
             "        cases written. The backward check has passes, not cases.\n"
             "    --memory-limit SIZE\n"
             "        Stop a check once the program holds SIZE of memory (its resident\n"
             "        set, read every few milliseconds). SIZE is a number of bytes with\n"
             "        an optional unit k, M, G or T (powers of 1024): 512M, 2G, 1024k.\n"
             "    --max-report-size SIZE\n"
             "        Stop a check once its report has reached SIZE; the report keeps\n"
             "        the case that reached it and its closing lines. A pass of the\n"
             "        backward check that would go past SIZE is left out.\n"
             "        A check that a limit stops before its verdict is known answers\n"
             "        \"unknown\"; one stopped after a case has its verdict, since the\n"
             "        case decides it. The report then says which limit stopped it\n"
             "        (STOPPED BY THE TIME LIMIT, ... THE MEMORY LIMIT, ... THE REPORT\n"
             "        SIZE LIMIT).\n"
             "    --engine ENGINE\n"
             "        Answer the checks with ENGINE:\n") +
         engine_help_lines() +
         std::string(
             "        Default: auto. The exhaustive checks always run state by state.\n"
             "    --list-engines\n"
             "        Print each engine's name and what it gives, one per line, and exit.\n"
             "    --json\n"
             "        Print one JSON object per line instead, with the members file,\n"
             "        output, check, verdict (\"holds\", \"fails\" or \"unknown\"),\n"
             "        cases, states (the states the engine counted, null for sat), engine\n"
             "        (the engine that answered), depth (the steps of the run in the\n"
             "        report, or null), seconds, report (the report's path, null when it\n"
             "        could not be written in full) and witness (see --vcd).\n"
             "    --vcd DIR\n"
             "        For every always check that fails and every exists check that\n"
             "        holds, write the first path of its report as a waveform file,\n"
             "        DIR/CIRCUIT.OUTPUT.KIND.vcd (DIR is created when missing): one\n"
             "        clock per step, every input and every signal that no table\n"
             "        defines with the value 0 or 1 chosen inside the step's condition,\n"
             "        every latch and every output as the circuit computes them from\n"
             "        those values. Step k starts at time 10k with the clock low: the\n"
             "        inputs and the outputs change then; the clock rises at 10k+5 and\n"
             "        the latches take their next values at that rising edge, as\n"
             "        flip-flops do. The backward check, whose report holds passes, gets\n"
             "        the shortest run that the symbolic engine (or the SAT engine)\n"
             "        finds for the same property. With --json, the member witness\n"
             "        names the file (null when none was written).\n"
             "    --aiger-witness DIR\n"
             "        For a circuit read from an AIGER file, also write the run of every\n"
             "        always-false check that fails (a reachable bad state) in the\n"
             "        competition's witness format, DIR/CIRCUIT.OUTPUT.KIND.cex: \"1\",\n"
             "        \"bK\" (the bad-state property), the latches' initial values, the\n"
             "        inputs of each step in the file's order, \".\". Outputs of a file\n"
             "        that has bad-state properties have no number in that format.\n"
             "    --report-dir DIR\n"
             "        Write one report per output and check into DIR (created when\n"
             "        missing), named CIRCUIT.OUTPUT.KIND.rst after the circuit's file\n"
             "        name, the output and the check.\n"
             "    -j, --jobs N\n"
             "        Use N processors (default: every processor of the machine): with\n"
             "        the auto engine its two engines run side by side on each check,\n"
             "        the first to decide stops the other; the checks run in worker\n"
             "        processes, N at a time (N/2 with the auto engine), a block of a\n"
             "        file's checks each. A worker with nothing to do takes the later\n"
             "        half of a block whose check (not its first, which pays for what\n"
             "        the engine learns for every check) has run a second, and reads\n"
             "        the circuit again. Lines, reports and verdicts come as from a run\n"
             "        on one processor, in the same order, and the progress line shows\n"
             "        the check whose line comes next; -j 1 is that run. A signal stops\n"
             "        every running check.\n"
             "    --shard K/N\n"
             "        Check only the K-th of N shares of the run's (file, output,\n"
             "        check) list, a block in run order: the lines of shards 1 to N,\n"
             "        put one after the other, are the lines of the whole run. Each\n"
             "        shard reads every file to count its outputs (without -o).\n"
             "        Standard input counts as one item.\n"
             "    -q, --quiet\n"
             "        Leave out the notes of the reader and the checks on the error\n"
             "        stream, and the trace of --trace-inputs; errors and the progress\n"
             "        line are still shown.\n"
             "    --trace-inputs\n"
             "        Write the input sensitivity trace of the exhaustive checks (the\n"
             "        input conditions tried in each state; large) and the engine's\n"
             "        other traces on the error stream. Off by default.\n"
             "    --no-progress\n"
             "        Leave out the progress line. Without it, a check that runs longer\n"
             "        than a second shows a line that overwrites itself (states explored,\n"
             "        queue length, or passes) on the error stream when that is a\n"
             "        terminal.\n"
             "    -h, --help\n"
             "        Print this text and exit.\n"
             "    -V, --version\n"
             "        Print the version and exit.\n"
             "    Short options combine: -qc all is -q -c all.\n"
             "\n"
             "SIGNALS\n"
             "    On SIGINT (Ctrl-C) or SIGTERM the running check stops at once, its\n"
             "    report ends with a line INTERRUPTED, and the run ends with status 130\n"
             "    or 143. A check inside one long step gets half a second to stop;\n"
             "    then, or at a second signal, the program ends its report with\n"
             "    INTERRUPTED itself and ends at once.\n"
             "\n"
             "EXIT STATUS\n"
             "    0   every requested property holds\n"
             "    1   at least one requested property does not hold (and no error)\n"
             "    2   an error: usage error, unreadable file, rejected circuit, unknown\n"
             "        output, or a report not written in full (disk full, I/O error;\n"
             "        the message gives the system's reason)\n"
             "    3   no property fails and no error, but at least one verdict is\n"
             "        unknown because a limit (time, memory, report size, cases)\n"
             "        stopped its check\n"
             "    130, 143  interrupted by SIGINT or SIGTERM\n"
             "\n"
             "VERSION\n"
             "    ") +
         quorvane_version + "\n";
}
