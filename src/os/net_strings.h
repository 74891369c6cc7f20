// A list of strings as netstrings ("<length>:<bytes>," one after the other), as the second
// start's request and answer travel on the instance socket.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string NetStrings(const std::vector<std::string>& strings);

// Reads `bytes` whole as netstrings into `strings`. False, with `strings` unusable, when any
// part of it is not one.
bool ReadNetStrings(std::string_view bytes, std::vector<std::string>& strings);
