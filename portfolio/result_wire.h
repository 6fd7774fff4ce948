// A check_result as bytes and back, for an answer that crosses from one process to
// another: the verdict, the reason a run stopped, the counts and the witness.
#pragma once

#include <string>

#include "automaton/property.h"

std::string encode_result(const check_result& result);
// False when `bytes` is not a whole encoded result; `result` is then left unknown.
bool decode_result(const std::string& bytes, check_result& result);
