#pragma once
// Layout of the packed node signature: variable id from bit 41, then-child global
// id from bit 21, else-child global id from bit 1, and bit 0 set for a normal
// else-link. The fields stay apart only while global ids are below 2^20.
#include <cstdint>

namespace bdd_detail {

constexpr int signature_id_shift = 41;
constexpr int signature_then_shift = 21;
constexpr int signature_else_shift = 1;
constexpr std::int64_t signature_field_mask = (std::int64_t{1} << 20) - 1;  // one global-id field

}  // namespace bdd_detail
