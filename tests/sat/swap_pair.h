// A circuit whose safety needs an invariant stronger than its property, shared
// by the SAT tests.
#pragma once

namespace sat_fixtures {

// Latches a (initially 1) and b (initially 0) swap their values when go is 1,
// so they always differ; `both` (a == b) is never 1, but the invariant a != b
// does not follow from the property alone.
inline const char* const swap_pair = R"(.model swap
.inputs go
.outputs both
.latch na a 1
.latch nb b 0
.names go a b na
1-1 1
01- 1
.names go a b nb
11- 1
0-1 1
.names a b both
11 1
00 1
.end
)";

}  // namespace sat_fixtures
