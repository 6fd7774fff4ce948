/*
 * Flattens a result into untagged fields and rebuilds it, so encode_result and decode_result must
 * handle the same fields in the same order. Numbers are eight raw bytes in the machine's own byte
 * order, which suits two processes on one machine; strings and value lists carry their length
 * first, so "sat" takes 11 bytes.
 */
#include "portfolio/result_wire.h"

#include <cstdint>
#include <cstring>

namespace {

class writer {
 public:
  void number(std::int64_t v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void text(const std::string& s) {
    number(static_cast<std::int64_t>(s.size()));
    bytes_ += s;
  }
  void values(const trace_values& v) {
    number(static_cast<std::int64_t>(v.size()));
    bytes_.append(reinterpret_cast<const char*>(v.data()), v.size());
  }
  std::string bytes_;
};

// Keeps a reference, so the bytes must outlive it. at_ never passes the end, which keeps the
// unsigned subtractions from wrapping. After a failed read the position may be past a length
// already consumed, so reading must stop there.
class reader {
 public:
  explicit reader(const std::string& bytes) : bytes_(bytes) {}
  bool number(std::int64_t& v) {
    if (bytes_.size() - at_ < sizeof v) return false;
    std::memcpy(&v, bytes_.data() + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  bool size(std::size_t& n) {
    std::int64_t v = 0;
    if (!number(v) || v < 0 || static_cast<std::uint64_t>(v) > bytes_.size() - at_) return false;
    n = static_cast<std::size_t>(v);
    return true;
  }
  bool text(std::string& s) {
    std::size_t n = 0;
    if (!size(n)) return false;
    s.assign(bytes_, at_, n);
    at_ += n;
    return true;
  }
  bool values(trace_values& v) {
    std::size_t n = 0;
    if (!size(n)) return false;
    const auto* first = reinterpret_cast<const std::int8_t*>(bytes_.data() + at_);
    v = std::vector<std::int8_t>(first, first + n);
    at_ += n;
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// The engine names are literals that outlive every result; an unknown name reads as "sat".
const char* engine_literal(const std::string& name) {
  for (const char* known : {"explicit", "symbolic", "sat"})
    if (name == known) return known;
  return "sat";
}

}  // namespace

std::string encode_result(const check_result& r) {
  writer w;
  w.number(static_cast<std::int64_t>(r.verdict));
  w.number(static_cast<std::int64_t>(r.stopped_by));
  w.text(r.stop_detail);
  w.number(r.cases);
  w.number(r.passes);
  w.text(r.states);
  w.text(r.engine);
  // -1 means no witness, which differs from 0, a witness without steps.
  w.number(r.witness ? static_cast<std::int64_t>(r.witness->steps.size()) : -1);
  if (r.witness) {
    for (const trace_step& s : r.witness->steps) {
      w.values(s.state);
      w.values(s.inputs);
      w.values(s.outputs);
      w.values(s.free);
    }
  }
  return std::move(w.bytes_);
}

bool decode_result(const std::string& bytes, check_result& result) {
  reader in(bytes);
  check_result r;
  std::int64_t verdict = 0, stopped = 0, steps = 0;
  std::string engine;
  bool ok = in.number(verdict) && in.number(stopped) && in.text(r.stop_detail) &&
            in.number(r.cases) && in.number(r.passes) && in.text(r.states) && in.text(engine) &&
            in.number(steps);
  if (ok && steps >= 0) {
    r.witness.emplace();
    // The step count is not checked beforehand: each step needs at least 32 bytes for its four
    // lengths, so a count that is too large ends at the first short read.
    for (std::int64_t k = 0; ok && k < steps; ++k) {
      trace_step s;
      ok = in.values(s.state) && in.values(s.inputs) && in.values(s.outputs) && in.values(s.free);
      r.witness->steps.push_back(std::move(s));
    }
  }
  // Ranges are checked before the casts to the enums. A new verdict above 2, or a stop reason
  // numbered above report_size_limit, would be refused until these bounds are raised. Leftover
  // bytes also count as failure.
  if (!ok || !in.done() || verdict < 0 || verdict > 2 || stopped < 0 ||
      stopped > static_cast<std::int64_t>(stop_reason::report_size_limit)) {
    result = check_result{};
    return false;
  }
  r.verdict = static_cast<verdict_kind>(verdict);
  r.stopped_by = static_cast<stop_reason>(stopped);
  r.engine = engine_literal(engine);
  result = std::move(r);
  return true;
}
