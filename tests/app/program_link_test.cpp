// Program code is linked whole, the way the executable links brimlow_core, so a file that only
// registers itself from a namespace-scope object (as a control registers with the factories)
// is not dropped by the linker.
#include <gtest/gtest.h>

#include "link_probe/probe_registry.h"

namespace {

TEST(ProgramLink, CodeThatOnlyRegistersItselfIsLinked) {
    EXPECT_TRUE(IsProbeRegistered("self-registered"));
}

}  // namespace
