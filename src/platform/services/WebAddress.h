// Web addresses the game may hand to the desktop's opener: http and https only, with a host,
// and none of the characters that a shell or an opener script could read as syntax.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// What is wrong with `address` as a link to open, or nothing when it may be opened.
std::optional<std::string> webAddressProblem(std::string_view address);

// The address as a log line may show it: control characters escaped, cut to a sensible length.
std::string printableAddress(std::string_view address);
