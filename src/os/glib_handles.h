// GLib and GIO objects held by unique_ptr: each drops its reference (or frees itself) when its
// owner goes.
#pragma once

#include <gio/gio.h>

#include <memory>

struct GlibDeleter {
    void operator()(GDBusConnection* connection) const { g_object_unref(connection); }
    void operator()(GCancellable* cancellable) const { g_object_unref(cancellable); }
    void operator()(GMainContext* context) const { g_main_context_unref(context); }
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
    void operator()(GError* error) const { g_error_free(error); }
    void operator()(gchar* text) const { g_free(text); }
};

using GDBusConnectionPtr = std::unique_ptr<GDBusConnection, GlibDeleter>;
using GCancellablePtr = std::unique_ptr<GCancellable, GlibDeleter>;
using GMainContextPtr = std::unique_ptr<GMainContext, GlibDeleter>;
using GMainLoopPtr = std::unique_ptr<GMainLoop, GlibDeleter>;
using GVariantPtr = std::unique_ptr<GVariant, GlibDeleter>;
using GErrorPtr = std::unique_ptr<GError, GlibDeleter>;
using GCharPtr = std::unique_ptr<gchar, GlibDeleter>;

// Makes a context the calling thread's default for the life of the object, so that the
// callbacks of what is set up meanwhile run where the thread iterates it.
class ThreadDefaultContext {
public:
    explicit ThreadDefaultContext(GMainContext* context) : context_(context) {
        g_main_context_push_thread_default(context_);
    }
    ~ThreadDefaultContext() { g_main_context_pop_thread_default(context_); }
    ThreadDefaultContext(const ThreadDefaultContext&) = delete;
    ThreadDefaultContext& operator=(const ThreadDefaultContext&) = delete;

private:
    GMainContext* context_;
};
