/*
 * Parses in one forward pass over the text: the header gives the counts, the sections follow in
 * the file's order, and the symbol table closes it. The reading methods share a cursor and a line
 * number, and each leaves the cursor where the next one starts, so they must run in that order. A
 * refusal is thrown where it is found and becomes an error result in run(). ASCII files record
 * each definition and check uses once all sections are read; binary files number their variables
 * by position, so the header's count check takes the place of both.
 */
#include "aiger/aiger_parse.h"

#include <unordered_map>
#include <utility>

namespace {

// Literals must fit 32 bits with room to spare: 2M + 1 stays below 2^31.
constexpr std::uint64_t max_variable = (std::uint64_t{1} << 30) - 1;

// What defines a variable, for the check that each is defined once and every literal read
// is defined.
enum class definition : char { input, latch, gate };

const char* definition_name(definition d) {
  switch (d) {
    case definition::input: return "an input";
    case definition::latch: return "a latch";
    case definition::gate: return "an AND gate";
  }
  return "?";
}

class aiger_parser {
 public:
  // Keeps a reference to the text, not a copy, so the text must outlive the parser.
  explicit aiger_parser(const std::string& text) : text_(text) {}

  // Only a parse error is caught here; running out of memory passes through to the caller.
  aiger_parse_result run() {
    aiger_parse_result result;
    try {
      read_file(result.file);
      result.ok = true;
    } catch (aiger_parse_error& error) {
      result.error = std::move(error);
      // Drops the sections read before the failure, so a refused file yields no partial contents.
      result.file = aiger_file();
    }
    return result;
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
  long line_ = 1;
  // Keyed by variable, not by literal. Only the ASCII reader fills it, through define(); it stays
  // empty for a binary file.
  std::unordered_map<aiger_literal, definition> defined_;

  [[noreturn]] void fail(const std::string& message) const { throw aiger_parse_error{line_, false, 0, message}; }
  [[noreturn]] void fail_at_byte(std::size_t byte, const std::string& message) const {
    throw aiger_parse_error{0, true, byte, message};
  }

  bool at_end() const { return pos_ >= text_.size(); }
  // The end of the text counts as a line end, so a last line without a newline is accepted. A
  // carriage return counts only when a newline follows it.
  bool at_line_end() const {
    return at_end() || text_[pos_] == '\n' ||
           (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n');
  }

  // Ends a line of numbers: nothing but its end may follow.
  void end_line(const char* what) {
    // Checked before line_ moves on, so that the message names the line holding the extra text.
    if (!at_line_end()) fail(std::string("unexpected text after ") + what);
    if (!at_end() && text_[pos_] == '\r') ++pos_;
    if (!at_end()) ++pos_;
    ++line_;
  }

  std::string shown(char c) const {
    if (c == '\n') return "the end of the line";
    // The casts matter where char is signed: byte 0xE9 would otherwise be shown as -23 instead of
    // 233.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
      return "byte " + std::to_string(static_cast<unsigned char>(c));
    return std::string("'") + c + "'";
  }

  // An unsigned decimal number of the current line.
  std::uint64_t number(const std::string& what) {
    if (at_end()) fail("the file ends where " + what + " was expected");
    if (text_[pos_] < '0' || text_[pos_] > '9')
      fail("expected " + what + ", found " + shown(text_[pos_]));
    std::uint64_t value = 0;
    while (!at_end() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
      // Tested after every digit, so value is at most 2^31 - 1 before each multiplication and
      // cannot overflow 64 bits, however long the number. This limit fits literals; M has a lower
      // one, which read_header tests itself.
      if (value > 2 * max_variable + 1) fail(what + " is too large");
      ++pos_;
    }
    return value;
  }

  // Takes one or more blanks, but no tab. number() skips nothing by itself, so each further field
  // of a line needs this call first.
  void space(const std::string& before) {
    if (at_end() || text_[pos_] != ' ')
      fail("expected a space before " + before + (at_line_end() ? ", found the end of the line" : ""));
    while (!at_end() && text_[pos_] == ' ') ++pos_;
  }

  aiger_literal literal(const std::string& what, std::uint64_t max_var) {
    const std::uint64_t lit = number(what);
    // With a maximum of 3, literals 0 to 7 pass and 8 is refused, as it names variable 4. number()
    // has already kept the value below 2^31, so the narrowing cast loses nothing.
    if (lit / 2 > max_var)
      fail(what + " " + std::to_string(lit) + " names variable " + std::to_string(lit / 2) +
           ", above the header's maximum " + std::to_string(max_var));
    return static_cast<aiger_literal>(lit);
  }

  // A literal that defines a variable: even, not the constant, and defined once.
  void define(aiger_literal lit, definition kind, const std::string& what) {
    if (lit % 2 != 0) fail(what + " " + std::to_string(lit) + " is negated; it must be even");
    if (lit == 0) fail(what + " cannot be the constant 0");
    // emplace() leaves an earlier entry alone, so on a clash `place` still tells what defined the
    // variable first: literal 6 given as an input and then as a gate is reported as variable 3, an
    // input and an AND gate.
    const auto [place, fresh] = defined_.emplace(lit / 2, kind);
    if (!fresh)
      fail("variable " + std::to_string(lit / 2) + " is defined twice: as " +
           definition_name(place->second) + " and as " + definition_name(kind));
  }

  void read_file(aiger_file& file);
  void read_header(aiger_file& file, std::uint64_t counts[9]);
  void read_ascii_sections(aiger_file& file, const std::uint64_t counts[9]);
  void read_binary_sections(aiger_file& file, const std::uint64_t counts[9]);
  // The rest of a latch line after its next-state literal: an optional reset, then the end.
  void read_latch_end(aiger_file& file, aiger_latch& latch);
  // The output, bad-state and constraint lines, one literal a line, in both forms alike.
  void read_literal_sections(aiger_file& file, const std::uint64_t counts[9]);
  std::uint64_t varint(std::size_t start_of_gate);
  void check_uses(const aiger_file& file) const;
  void read_symbols(aiger_file& file);
};

void aiger_parser::read_header(aiger_file& file, std::uint64_t counts[9]) {
  if (text_.compare(0, 4, "aag ") == 0) {
    file.binary = false;
  } else if (text_.compare(0, 4, "aig ") == 0) {
    file.binary = true;
  } else {
    fail("not an AIGER file: it must start with \"aag \" or \"aig \"");
  }
  // Stops on the blank after the tag, because the loop starts each count with space().
  pos_ = 3;
  static const char* const names[9] = {"M", "I", "L", "O", "A", "B", "C", "J", "F"};
  int given = 0;
  for (int k = 0; k < 9; ++k) {
    // The first five counts are required and the last four may be left off from the right: "aag 3
    // 1 1 1 1" leaves the loop at k = 5.
    if (k >= 5 && at_line_end()) break;
    space(std::string("the header's ") + names[k]);
    counts[k] = number(std::string("the header's ") + names[k]);
    ++given;
  }
  // Completes the caller's array, which starts uninitialized, so that all nine entries can be read
  // afterwards.
  for (int k = given; k < 9; ++k) counts[k] = 0;
  if (!at_line_end()) fail("unexpected text after the header");
  file.max_var = counts[0];
  if (file.max_var > max_variable) fail("the header's M is too large");
  // Three counts below 2^31 cannot overflow this sum. Binary variables are numbered without gaps,
  // so M must equal it; an ASCII file may leave variables unused, so "aag 7 2 0 1 3" passes with 5
  // of 7 defined.
  const std::uint64_t defined = counts[1] + counts[2] + counts[4];
  if (file.binary ? defined != file.max_var : defined > file.max_var)
    fail(std::string("the header's M (") + std::to_string(file.max_var) +
         (file.binary ? ") must equal" : ") must be at least") + " I + L + A (" +
         std::to_string(defined) + ")");
  // Binary inputs take no byte of their own: bound them by what the file could ever use,
  // so that a short header cannot ask for billions of signals.
  if (file.binary && counts[1] > text_.size())
    fail("the header declares " + std::to_string(counts[1]) + " inputs, more than a file of " +
         std::to_string(text_.size()) + " bytes can use");
  if (counts[7] != 0 || counts[8] != 0)
    fail("justice and fairness properties are not supported (J = " + std::to_string(counts[7]) +
         ", F = " + std::to_string(counts[8]) +
         "); only bad-state properties, outputs and invariant constraints are read");
  end_line("the header");
}

void aiger_parser::read_file(aiger_file& file) {
  std::uint64_t counts[9];
  read_header(file, counts);
  if (file.binary) {
    read_binary_sections(file, counts);
  } else {
    read_ascii_sections(file, counts);
    // Has to wait for all the sections, since latches and outputs come before the gates they may
    // read.
    check_uses(file);
  }
  // Each signal gets an empty name before the symbols are read: read_symbols takes the list sizes
  // as its bounds and an empty entry as not yet named, and build_aiger_circuit reads one entry per
  // signal without checking the sizes.
  file.input_names.resize(file.inputs.size());
  file.latch_names.resize(file.latches.size());
  file.output_names.resize(file.outputs.size());
  file.bad_names.resize(file.bads.size());
  file.constraint_names.resize(file.constraints.size());
  read_symbols(file);
}

void aiger_parser::read_latch_end(aiger_file& file, aiger_latch& latch) {
  // With no reset field the latch keeps reset 0.
  if (!at_line_end()) {
    space("the latch's reset value");
    latch.reset = literal("the latch's reset value", file.max_var);
    // Compares with latch.current, which both callers must have set by now. Latch 6 accepts 0, 1
    // and 6, but not its negation 7.
    if (latch.reset != 0 && latch.reset != 1 && latch.reset != latch.current)
      fail("latch reset value " + std::to_string(latch.reset) + " must be 0, 1 or " +
           std::to_string(latch.current) + " (the latch's own literal: uninitialized)");
  }
  end_line("a latch line");
  file.latches.push_back(latch);
}

void aiger_parser::read_literal_sections(aiger_file& file, const std::uint64_t counts[9]) {
  const std::uint64_t m = file.max_var;
  const std::pair<std::vector<aiger_literal>*, const char*> sections[] = {
      {&file.outputs, "an output literal"},
      {&file.bads, "a bad-state literal"},
      {&file.constraints, "a constraint literal"}};
  // The gate count sits at index 4 of the header, between the outputs and the bad-state
  // properties, while the gates themselves come last in the file; hence 3, 5 and 6.
  const std::uint64_t section_count[] = {counts[3], counts[5], counts[6]};
  for (int s = 0; s < 3; ++s) {
    for (std::uint64_t k = 0; k < section_count[s]; ++k) {
      sections[s].first->push_back(literal(sections[s].second, m));
      end_line(sections[s].second);
    }
  }
}

void aiger_parser::read_ascii_sections(aiger_file& file, const std::uint64_t counts[9]) {
  const std::uint64_t m = file.max_var;
  for (std::uint64_t k = 0; k < counts[1]; ++k) {
    const aiger_literal lit = literal("an input literal", m);
    define(lit, definition::input, "input literal");
    end_line("an input literal");
    file.inputs.push_back(lit);
  }
  for (std::uint64_t k = 0; k < counts[2]; ++k) {
    aiger_latch latch;
    latch.current = literal("a latch literal", m);
    define(latch.current, definition::latch, "latch literal");
    space("the latch's next-state literal");
    latch.next = literal("the latch's next-state literal", m);
    latch.reset = 0;
    read_latch_end(file, latch);
  }
  read_literal_sections(file, counts);
  // A gate may read gates listed after it: unlike the binary form, nothing here compares its
  // inputs with its own literal.
  for (std::uint64_t k = 0; k < counts[4]; ++k) {
    aiger_and gate;
    gate.lhs = literal("an AND gate's literal", m);
    define(gate.lhs, definition::gate, "AND gate literal");
    space("the gate's first input");
    gate.rhs0 = literal("the gate's first input", m);
    space("the gate's second input");
    gate.rhs1 = literal("the gate's second input", m);
    end_line("an AND gate line");
    file.ands.push_back(gate);
  }
}

// Every literal read must be the constant or a defined variable.
void aiger_parser::check_uses(const aiger_file& file) const {
  const auto check = [this](aiger_literal lit, const std::string& where) {
    if (lit / 2 != 0 && defined_.count(lit / 2) == 0)
      throw aiger_parse_error{0, false, 0,
                              where + " reads literal " + std::to_string(lit) + ", whose variable " +
                                  std::to_string(lit / 2) + " nothing defines"};
  };
  for (std::size_t k = 0; k < file.latches.size(); ++k)
    check(file.latches[k].next, "latch " + std::to_string(k));
  for (std::size_t k = 0; k < file.outputs.size(); ++k)
    check(file.outputs[k], "output " + std::to_string(k));
  for (std::size_t k = 0; k < file.bads.size(); ++k)
    check(file.bads[k], "bad-state property " + std::to_string(k));
  for (std::size_t k = 0; k < file.constraints.size(); ++k)
    check(file.constraints[k], "constraint " + std::to_string(k));
  for (const aiger_and& gate : file.ands) {
    check(gate.rhs0, "AND gate " + std::to_string(gate.lhs));
    check(gate.rhs1, "AND gate " + std::to_string(gate.lhs));
  }
}

void aiger_parser::read_binary_sections(aiger_file& file, const std::uint64_t counts[9]) {
  const std::uint64_t m = file.max_var;
  // Inputs are numbered first, then latches, then gates: with 2 inputs and 1 latch, the inputs are
  // 2 and 4, the latch is 6 and the first gate is 8. As M equals the total, a literal within range
  // is always defined.
  const std::uint64_t inputs = counts[1];
  for (std::uint64_t k = 0; k < inputs; ++k)
    file.inputs.push_back(static_cast<aiger_literal>(2 * (k + 1)));
  for (std::uint64_t k = 0; k < counts[2]; ++k) {
    aiger_latch latch;
    latch.current = static_cast<aiger_literal>(2 * (inputs + k + 1));
    latch.next = literal("the latch's next-state literal", m);
    read_latch_end(file, latch);
  }
  read_literal_sections(file, counts);
  // Each gate takes at least two bytes: a count beyond that is refused before any memory
  // is set aside for it.
  if (counts[4] > (text_.size() - pos_) / 2)
    throw aiger_parse_error{1, false, 0, "the header declares " + std::to_string(counts[4]) +
         " AND gates, more than the rest of the file can hold"};
  file.ands.reserve(static_cast<std::size_t>(counts[4]));
  for (std::uint64_t k = 0; k < counts[4]; ++k) {
    const std::size_t start = pos_;
    aiger_and gate;
    gate.lhs = static_cast<aiger_literal>(2 * (inputs + counts[2] + k + 1));
    const std::uint64_t delta0 = varint(start);
    // A difference of 0 would make the gate read itself. Refusing it keeps both inputs below lhs,
    // so gates depend only on earlier variables. For gate 8, differences 2 and 4 give inputs 6 and
    // 2.
    if (delta0 == 0 || delta0 > gate.lhs)
      fail_at_byte(start, "AND gate " + std::to_string(gate.lhs) + ": its first input must be below it (difference " +
                              std::to_string(delta0) + ")");
    gate.rhs0 = static_cast<aiger_literal>(gate.lhs - delta0);
    const std::uint64_t delta1 = varint(start);
    // Zero is allowed here and makes both inputs the same literal. The test must precede the
    // subtraction, which would wrap around below 0.
    if (delta1 > gate.rhs0)
      fail_at_byte(start, "AND gate " + std::to_string(gate.lhs) +
                              ": its second input would be below 0 (difference " + std::to_string(delta1) + ")");
    gate.rhs1 = static_cast<aiger_literal>(gate.rhs0 - delta1);
    file.ands.push_back(gate);
  }
}

// One difference of a binary AND gate: seven bits a byte, low bits first, the high bit set
// on every byte but the last.
std::uint64_t aiger_parser::varint(std::size_t start_of_gate) {
  // Bytes 0xC8 0x01 give 72 from the first and 1 << 7 = 128 from the second, 200 in all.
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    if (at_end()) fail_at_byte(start_of_gate, "the file ends inside the AND gate section");
    // Shifts 0 to 28 allow five bytes, or 35 bits, which is wider than a literal; the caller
    // therefore compares the 64-bit value before narrowing it.
    if (shift > 28) fail_at_byte(pos_, "a difference in the AND gate section is too large");
    const unsigned char byte = static_cast<unsigned char>(text_[pos_++]);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

// The symbol table: "i3 name", "l0 name", "o1 name", "b0 name", "c0 name", each position
// named at most once; a line "c" alone starts the comments, which end the file.
void aiger_parser::read_symbols(aiger_file& file) {
  if (file.binary) {
    // Count the lines the binary gates' bytes held, so that a symbol's line is right.
    line_ = 1;
    // Starts from the first byte because varint() moves the cursor without counting newlines.
    for (std::size_t p = 0; p < pos_; ++p)
      if (text_[p] == '\n') ++line_;
  }
  while (!at_end()) {
    const char kind = text_[pos_];
    // The letter is shared with constraint symbols, so the next character decides: "c0 name" goes
    // on to the switch.
    if (kind == 'c' && (pos_ + 1 == text_.size() || text_[pos_ + 1] == '\n' ||
                        text_[pos_ + 1] == '\r')) {
      return;  // the comment section
    }
    std::vector<std::string>* names = nullptr;
    const char* section = "";
    switch (kind) {
      case 'i': names = &file.input_names; section = "inputs"; break;
      case 'l': names = &file.latch_names; section = "latches"; break;
      case 'o': names = &file.output_names; section = "outputs"; break;
      case 'b': names = &file.bad_names; section = "bad-state properties"; break;
      case 'c': names = &file.constraint_names; section = "constraints"; break;
      // fail() does not return, so `names` is set whenever the switch is left. An empty line ends
      // up here too.
      default:
        fail("expected a symbol (such as \"i0 name\"), a line \"c\" that starts the comments, "
             "or the end of the file; found " + shown(kind));
    }
    ++pos_;
    const std::uint64_t index = number(std::string("the position after '") + kind + "'");
    if (index >= names->size())
      fail(std::string("symbol ") + kind + std::to_string(index) + " names no signal: the file has " +
           std::to_string(names->size()) + " " + section);
    // Exactly one space is skipped; further ones belong to the name, which runs to the end of the
    // line.
    if (at_end() || text_[pos_] != ' ') fail("expected a space and a name after the symbol's position");
    ++pos_;
    const std::size_t start = pos_;
    while (!at_end() && text_[pos_] != '\n') ++pos_;
    std::size_t end = pos_;
    if (end > start && text_[end - 1] == '\r') --end;
    // Refusing empty names lets an empty entry mean "not named yet" in the duplicate test below.
    if (end == start) fail("the symbol has an empty name");
    std::string& name = (*names)[static_cast<std::size_t>(index)];
    if (!name.empty()) fail(std::string("a second symbol for ") + kind + std::to_string(index));
    name = text_.substr(start, end - start);
    if (!at_end()) ++pos_;
    ++line_;
  }
}

}  // namespace

// compare() stops at the end of a short text, so an empty one is simply unequal. read_header makes
// the same test, so the two must change together.
bool looks_like_aiger(const std::string& text) {
  return text.compare(0, 4, "aag ") == 0 || text.compare(0, 4, "aig ") == 0;
}

aiger_parse_result parse_aiger(const std::string& text) { return aiger_parser(text).run(); }
