#include "os/bus_connection.h"

#include <pthread.h>

#include <condition_variable>

#include "os/portal_file_chooser.h"

namespace {

gboolean QuitLoop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

bool BusConnection::Open(const std::string& address) {
    if (IsOpen()) {
        return true;
    }
    const std::string where = address.empty() ? PortalFileChooser::SessionBusAddress() : address;
    if (where.empty()) {
        return false;
    }
    context_.reset(g_main_context_new());
    {
        // Made with the thread's context as its default, so that its callbacks go there.
        const ThreadDefaultContext scope(context_.get());
        connection_.reset(g_dbus_connection_new_for_address_sync(
            where.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr));
    }
    if (connection_ == nullptr) {
        context_.reset();
        return false;
    }
    // The program decides when it ends, not the bus.
    g_dbus_connection_set_exit_on_close(connection_.get(), FALSE);
    loop_.reset(g_main_loop_new(context_.get(), FALSE));
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void BusConnection::Serve() {
    pthread_setname_np(pthread_self(), "bus");
    const ThreadDefaultContext scope(context_.get());
    g_main_loop_run(loop_.get());
    // What is still pending (unexports, released names) is dispatched before the thread ends.
    while (g_main_context_iteration(context_.get(), FALSE)) {
    }
}

void BusConnection::Close() {
    if (!IsOpen()) {
        return;
    }
    if (thread_.joinable()) {
        // Asked of the loop through its own context: a quit made before the thread reached
        // g_main_loop_run would be forgotten when the run starts, and the join would wait for
        // ever (a connection closed right after it opened).
        g_main_context_invoke(context_.get(), QuitLoop, loop_.get());
        thread_.join();
    }
    g_dbus_connection_flush_sync(connection_.get(), nullptr, nullptr);
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
    connection_.reset();
    loop_.reset();
    context_.reset();
}

namespace {

struct Invocation {
    const std::function<void()>* work = nullptr;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
};

gboolean RunInvocation(gpointer data) {
    auto& invocation = *static_cast<Invocation*>(data);
    (*invocation.work)();
    const std::lock_guard guard(invocation.lock);
    invocation.finished = true;
    invocation.done.notify_all();
    return G_SOURCE_REMOVE;
}

}  // namespace

void BusConnection::Run(const std::function<void()>& work) {
    if (!IsOpen()) {
        return;
    }
    if (std::this_thread::get_id() == thread_.get_id()) {
        work();
        return;
    }
    Invocation invocation;
    invocation.work = &work;
    g_main_context_invoke(context_.get(), RunInvocation, &invocation);
    std::unique_lock guard(invocation.lock);
    invocation.done.wait(guard, [&] { return invocation.finished; });
}
