#pragma once
// The three values of a literal array: one entry per variable, by variable index. The same
// values are the results of evaluating a function under such an array, so a result can be
// stored straight into one. Every layer (valuations, traces, witnesses) uses these.
constexpr int literal_false = 0;
constexpr int literal_true = 1;
constexpr int literal_free = 2;  // not fixed: the variable has no value, or is absent from a cube
