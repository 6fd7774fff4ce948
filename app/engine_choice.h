#pragma once

#include <optional>
#include <string>

// Which engine answers the checks: the explicit one (state by state, the
// window's default), the symbolic one (sets of states), the SAT one, or the
// batch program's default, the symbolic and SAT engines taking turns on each
// question. The exhaustive checks always run on the explicit engine.
enum class engine_choice { explicit_states, symbolic, sat, automatic };

const char* engine_option_name(engine_choice engine);  // "explicit", "symbolic", "sat", "auto"
std::optional<engine_choice> engine_from_option(const std::string& name);
