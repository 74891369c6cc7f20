// A list of callbacks that are told when something changed program-wide (the language, the
// keyboard layout). A subscription ends when the object Subscribe returned is destroyed, so a
// page that goes away is never called afterwards; the notifier may go first.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <typename... Args>
class Notifier {
    struct Entry {
        std::function<void(Args...)> callback;
        std::atomic<bool> active{true};
    };
    struct Shared {
        std::mutex lock;
        std::vector<std::shared_ptr<Entry>> entries;
    };

public:
    // Ends its subscription when destroyed or reset. Move-only.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept
            : shared_(std::move(other.shared_)), entry_(std::move(other.entry_)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                shared_ = std::move(other.shared_);
                entry_ = std::move(other.entry_);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }

        // After this the callback is not called again, also not later in a notification that
        // is running on this thread.
        void Reset() {
            if (entry_ == nullptr) {
                return;
            }
            entry_->active = false;
            if (const std::shared_ptr<Shared> shared = shared_.lock()) {
                const std::lock_guard guard(shared->lock);
                std::erase(shared->entries, entry_);
            }
            entry_.reset();
            shared_.reset();
        }
        bool Active() const { return entry_ != nullptr; }

    private:
        friend class Notifier;
        Subscription(std::weak_ptr<Shared> shared, std::shared_ptr<Entry> entry)
            : shared_(std::move(shared)), entry_(std::move(entry)) {}

        std::weak_ptr<Shared> shared_;
        std::shared_ptr<Entry> entry_;
    };

    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> callback) {
        auto entry = std::make_shared<Entry>();
        entry->callback = std::move(callback);
        const std::lock_guard guard(shared_->lock);
        shared_->entries.push_back(entry);
        return Subscription(shared_, std::move(entry));
    }

    // Calls every subscriber once, in the order they subscribed, on the calling thread. The
    // list is not locked while they run, so a callback may subscribe or unsubscribe; one that
    // subscribes during a notification is first called by the next.
    void Notify(Args... args) const {
        std::vector<std::shared_ptr<Entry>> entries;
        {
            const std::lock_guard guard(shared_->lock);
            entries = shared_->entries;
        }
        for (const std::shared_ptr<Entry>& entry : entries) {
            if (entry->active) {
                entry->callback(args...);
            }
        }
    }

    size_t SubscriberCount() const {
        const std::lock_guard guard(shared_->lock);
        return shared_->entries.size();
    }

private:
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
