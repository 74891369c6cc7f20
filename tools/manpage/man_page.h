// The program's manual page, in the roff of man(7), written from the same texts as its --help.
#pragma once

#include <string>
#include <string_view>

// `footer` names the program and its version ("Brimlow 1.0.0").
std::string FormatManPage(std::string_view footer);
