// Where the desktop's screen-sharing grant (its restore token) is kept between starts.
#pragma once

#include <functional>
#include <string>

struct ScreenCastTokenStore {
    std::function<std::string()> load;
    std::function<void(const std::string&)> save;
};
