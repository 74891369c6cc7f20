// The bus connection's own thread against a private session bus.
#include "os/bus_connection.h"

#include <gtest/gtest.h>

#include <atomic>

#include "support/private_session_bus.h"

namespace {

// A connection closed right after it opened (the second start asks and leaves at once) ends its
// thread whether or not the thread had started serving yet; one that served runs work there.
TEST(BusConnectionTest, ClosesAtAnyMomentAfterOpening) {
    PrivateSessionBus bus;
    if (!bus.IsRunning()) {
        GTEST_SKIP() << "no private session bus: " << bus.Failure();
    }
    for (int round = 0; round < 50; ++round) {
        BusConnection connection;
        ASSERT_TRUE(connection.Open(bus.Address()));
        if (round % 2 == 1) {
            std::atomic<bool> ran{false};
            connection.Run([&] { ran = true; });
            EXPECT_TRUE(ran);
        }
        connection.Close();
        EXPECT_FALSE(connection.IsOpen());
    }
    BusConnection nowhere;
    EXPECT_FALSE(nowhere.Open("unix:path=/nonexistent/bus"));
}

}  // namespace
