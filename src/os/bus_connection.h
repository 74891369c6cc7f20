// A connection to a message bus served on a thread of its own: the objects exported through it
// and the signals subscribed through it are handled on that thread, which sleeps in its main
// loop while nothing arrives. Used for the tray icon and for the second start's request.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "os/glib_handles.h"

class BusConnection {
public:
    BusConnection() = default;
    ~BusConnection() { Close(); }
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // Connects to the bus at `address` (the session bus when empty) and starts the thread.
    // False when there is no such bus or it does not answer.
    bool Open(const std::string& address = {});
    // Stops the thread, sends what is still queued and closes the connection; the names it
    // owns are released with it.
    void Close();
    bool IsOpen() const { return connection_ != nullptr; }
    GDBusConnection* Get() const { return connection_.get(); }

    // Runs `work` on the connection's thread and waits until it has run (at once when called
    // there). Exports, subscriptions and name watches made in it are served on that thread.
    void Run(const std::function<void()>& work);

private:
    void Serve();

    GMainContextPtr context_;
    GMainLoopPtr loop_;
    GDBusConnectionPtr connection_;
    std::thread thread_;
};
