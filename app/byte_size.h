// Sizes of memory and files as the programs' options take them: a number of bytes with an
// optional unit, k, M, G or T (powers of 1024, either case, an optional B after it):
// "512M", "2G", "1024k", "1.5G", "4096".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The bytes `text` names (rounded down to a whole byte); nothing when it is no size or not
// a positive one, or too large to count.
std::optional<std::uint64_t> parse_byte_size(const std::string& text);
