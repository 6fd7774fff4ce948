// What the symbolic steps of one automaton share, and the scratch they run in. Most states of
// an exploration share most of a step's work, which the memo keeps between steps:
// - under a state cube, the simplified form of an equation is its cofactor by the values its
//   support takes (state literals and the constants of the equations it reads, which come
//   first in dependency order); the cofactors are kept by equation and by those values;
// - the split depends only on the undecided equations and their simplified forms, so the
//   cases it gives (conditions and the literals decided below the state) are kept by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "automaton/cofactor_table.h"
#include "automaton/split_cache.h"
#include "automaton/split_case.h"
#include "automaton/step_cases.h"

// Valid while the latest-date order and every right-hand side stay those it was built from.
struct symbolic_step_memo {
  struct equation {
    long index;
    long rank;
    Bddexpression* expression;
    bdd source;
    std::vector<long> support;  // variable indices the source reads
  };
  long variables = -1;           // the manager's variable count then
  bool usable = false;           // false when the equations read each other in a loop
  std::vector<equation> by_dependency;  // an equation after every equation it reads
  std::vector<long> place_by_rank;      // by latest-date place: index into by_dependency
  std::vector<signed char> defined;     // by variable index: 1 when an equation defines it

  cofactor_table cofactors;
  split_cache splits;

  // The "no possible evaluation" notes of a case, in the order they are shown: the note
  // (as in split_case::undecided) and the dependency place of the equation whose staying
  // open gives it, or -1 when the variable's equation has no right-hand side at all.
  std::vector<std::pair<long, long>> notes;
  long ordered_count = 0;  // equations in latest-date order
  bool notes_without_equation = false;  // some note is there whatever the case decides

  // What the previous step left, which the next one starts from: the values its state gave
  // its own variables, and (in `values` and `reduced`) every equation simplified under it.
  bool values_valid = false;
  std::vector<signed char> state_values;
  std::vector<std::vector<std::size_t>> readers_of;  // by variable: dependency places reading it
  std::vector<char> dirty;                           // by dependency place: to simplify again

  // The scratch of remembered_split: what each case leaves to the cases below it, and the
  // cases waiting, each as the state it starts from, the cube it adds and its condition.
  struct split_state {
    std::size_t waiting = 0;  // its cases still in the queue
    std::vector<signed char> values;
    std::vector<std::size_t> open;  // dependency places still open, in dependency order
    step_literals decided;        // literals decided below the state
  };
  struct split_pending {
    std::size_t parent;
    bdd added;
    bdd cond;
  };
  std::vector<split_state> split_states;
  std::vector<split_pending> split_queue;
  std::vector<std::size_t> free_split_states;
  std::vector<std::size_t> case_open;
  step_literals case_decided;
  std::vector<std::uint32_t> case_changed;  // by dependency place: stamp of the last change
  std::uint32_t case_stamp = 0;

  // Scratch of one step.
  std::vector<signed char> state_scratch;  // the values the state gives its own variables
  std::vector<split_case> fresh_cases;     // a split not kept
  std::vector<signed char> values;
  std::vector<signed char> case_values;
  std::vector<bdd> case_reduced;  // by dependency place
  std::vector<bdd> reduced;  // by dependency place
  split_cache::key key;
  literal_list literals;
  literal_list base;  // the literals the state decides
  std::vector<std::vector<long>> reference_readers;  // symbolic_split's reader lists
  case_cube_scratch cubes;                           // assemble's lists

  // What the memo was built from, compared before every step: the dates that fix the
  // latest-date order, and every equation of the forest with its right-hand side. A plain
  // walk over these vectors, so that a step does not pay for walking the forest's sets.
  struct source_entry {
    long index;
    const Bddexpression* expression;
    int abstraction;
    bdd source;
  };
  long level = -1;
  std::vector<int> late_dates;
  std::vector<source_entry> sources;  // every equation of the forest, by increasing index

  bool still_valid(b_automaton& a) const;
  void build(b_automaton& a);
};
