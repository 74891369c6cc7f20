// What the key filter costs per keyboard event: events read from the keyboard source, the
// decision whether a key is carried out or passed on, and the write to the virtual device,
// on the monitor thread as the program runs it, with the kernel's side replaced by fakes.
// Each round hands the monitor a batch of frames and waits until all of it was written; the
// counter gives the seconds per event (the goal is under 20 microseconds).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "softkeys/hid_usb_filter.h"
#include "support/input_fakes.h"

namespace {

using inputfakes::FakePassThrough;

// Hands out the same batch whenever the benchmark asks for a round.
class RoundSource : public KeyEventSource {
public:
    explicit RoundSource(std::vector<SourceEvent> events) : events_(std::move(events)) {}

    bool Grab() override { return true; }
    void Release() override {}
    void Wait(SourceBatch& batch, int) override {
        std::unique_lock lock(lock_);
        asked_.wait(lock, [&] { return rounds_ > 0 || woken_; });
        woken_ = false;
        if (rounds_ > 0) {
            --rounds_;
            batch.events = events_;
        }
    }
    void Wake() override {
        std::lock_guard guard(lock_);
        woken_ = true;
        asked_.notify_all();
    }
    void WriteToGrabbed(std::span<const InputEvent>) override {}

    void AskRound() {
        std::lock_guard guard(lock_);
        ++rounds_;
        asked_.notify_all();
    }

private:
    const std::vector<SourceEvent> events_;
    std::mutex lock_;
    std::condition_variable asked_;
    int rounds_ = 0;
    bool woken_ = false;
};

// Typing: each key a frame of scan code, key and report, pressed then released; one key in
// ten is a table key, carried out instead of passed on (`tableShare` of 0 passes all on).
std::vector<SourceEvent> Typing(int keys, int tableShare) {
    std::vector<SourceEvent> events;
    for (int i = 0; i < keys; ++i) {
        const bool table = tableShare > 0 && i % tableShare == 0;
        const int code = table ? KEY_F : KEY_A + (i % 3);
        for (int value : {1, 0}) {
            events.push_back({1, {EV_MSC, MSC_SCAN, 0x70004}});
            events.push_back({1, {EV_KEY, static_cast<std::uint16_t>(code), value}});
            events.push_back({1, {EV_SYN, SYN_REPORT, 0}});
        }
    }
    return events;
}

void PassThrough(benchmark::State& state) {
    constexpr int kKeys = 1000;
    const int tableShare = static_cast<int>(state.range(0));
    const std::vector<SourceEvent> events = Typing(kKeys, tableShare);
    auto source = std::make_unique<RoundSource>(events);
    RoundSource* rounds = source.get();
    auto sink = std::make_shared<FakePassThrough>();
    sink->KeepNothing();
    HidUsbFilter filter(std::move(source), sink);
    std::atomic<long> carriedOut{0};
    filter.AddCallback(&carriedOut, [&](int, int, bool) {
        carriedOut.fetch_add(1, std::memory_order_relaxed);
        return 1;
    });
    const int tableKey = 9;  // the F key
    filter.SetKeyTable(BuildKeyTable(std::vector<int>{tableKey}));

    // What one round passes on: every frame but those of table keys, scan codes included.
    std::size_t passedPerRound = 0;
    for (int i = 0; i < kKeys; ++i) {
        passedPerRound += tableShare > 0 && i % tableShare == 0 ? 0 : 6;
    }
    std::size_t expected = 0;
    for (auto _ : state) {
        rounds->AskRound();
        expected += passedPerRound;
        if (!sink->WaitForCount(expected)) {
            state.SkipWithError("the monitor did not pass the events on");
            break;
        }
    }
    state.counters["time_per_event"] = benchmark::Counter(
        static_cast<double>(events.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * events.size()));
}

}  // namespace

BENCHMARK(PassThrough)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond)->UseRealTime();
