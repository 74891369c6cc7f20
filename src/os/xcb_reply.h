// The replies of XCB requests come from malloc and are the caller's to free: held here until
// they go out of scope.
#pragma once

#include <cstdlib>
#include <memory>

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> OwnReply(T* reply) {
    return XcbReply<T>(reply, &std::free);
}
