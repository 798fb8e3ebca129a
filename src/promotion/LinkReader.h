#pragma once
// Builds a Link from one element of a feed list. The element must be an
// object holding all fifteen keys, none of them null; every value is taken
// in its text form and "rank" must be a decimal integer.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "promotion/Link.h"

namespace promotion {

// Empty when the element is not usable; `error` then says why.
std::optional<Link> readLink(const nlohmann::json& element, std::string& error);

}  // namespace promotion
