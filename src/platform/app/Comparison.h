#pragma once
// The console's `expect`: an actual value (as the registry gives it) against the expected text.
// Numbers compare numerically (== within a small tolerance), vectors component by component
// (ordering holds when it holds for every component), strings and booleans only for == and !=.
#include <optional>
#include <string_view>

#include "core/Registry.h"

namespace dl {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

std::optional<CompareOp> parse_compare_op(std::string_view text);

// Whether `actual OP expected` holds; `expected_text` is read as JSON when it parses, else as
// text ("1,2,3" for a vector). Throws ConsoleError when the two cannot be compared that way.
bool compare_values(const Json& actual, CompareOp op, std::string_view expected_text);

}  // namespace dl
