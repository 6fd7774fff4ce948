// The symbolic engine and the SAT engine taking turns on each question, each for a slice of
// time that doubles every round, until one decides it. The turn goes to the engine that has
// spent less time on the circuit so far, so neither costs much more than the other: a
// circuit within the traversal's reach pays about twice its traversal at worst (which goes on
// where its last slice stopped), and one beyond it (a deep counter, too many latches) is left
// to the SAT engine after a slice. Past the symbolic engine's node budget the SAT engine
// answers alone.
//
// On any number of cores the symbolic engine first has one slice of the circuit alone: the
// questions it settles within that slice get the same answers (the same engine, states and
// run) on one core as on several. With two cores or more the two engines then run side by
// side instead of in turns: on each question the SAT engine, in a process of its own, works
// while the traversal goes on, and the first to decide wins; the other stops.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/property_engine.h"

class sequential_netlist;
class symbolic_engine;
class sat_engine;
class sat_process;

// How many processors the portfolio engines made from now on may use: from 2 on, the two
// engines run side by side. The machine's count until a program says otherwise.
void set_portfolio_processors(unsigned count);
unsigned portfolio_processors();

class portfolio_engine : public property_engine {
 public:
  // Borrows the netlist, which must outlive the engine.
  explicit portfolio_engine(const sequential_netlist& netlist);
  ~portfolio_engine() override;
  portfolio_engine(const portfolio_engine&) = delete;
  portfolio_engine& operator=(const portfolio_engine&) = delete;

  // check_result::engine names the engine whose turn answered; a question the user's limit
  // stops is reported as the symbolic engine's, with the states its traversal has found.
  check_result check(int output_index, property_kind kind, const run_control& control) override;

 private:
  check_result sat_answer(int output_index, property_kind kind, const run_control& control);
  // The answer of the traversal's first slice, when it settles the question; `states` gets
  // the states found, for an unknown verdict later.
  std::optional<check_result> first_slice(int output_index, property_kind kind,
                                          const run_control& control, std::string& states);
  check_result in_turns(int output_index, property_kind kind, const run_control& control,
                        std::string& states);
  check_result side_by_side(int output_index, property_kind kind, const run_control& control,
                            std::string& states);

  const sequential_netlist& netlist_;
  std::unique_ptr<symbolic_engine> symbolic_;
  std::unique_ptr<sat_engine> sat_;  // made at its first turn
  const bool side_by_side_;
  std::unique_ptr<sat_process> sat_process_;  // made at its first race
  static constexpr double first_slice_seconds = 0.5;
  double symbolic_spent_ = 0;  // seconds each engine has spent on the circuit
  double sat_spent_ = 0;
};
