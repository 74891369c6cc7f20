// The virtual input device: its reports byte by byte, the steps of a Windows function, two
// threads injecting at once, and a device made once and again only after a failed write.
#include "softkeys/vhidev.h"

#include <gtest/gtest.h>

#include <bitset>
#include <thread>

#include "device/hid/virtual_sleeper.h"
#include "support/input_fakes.h"

namespace {

using inputfakes::FakeVirtualSink;
using inputfakes::Report;

// A report as expected: id 5, the sub-report id, its data bytes, zeros after.
Report Expected(std::uint8_t subReport, std::initializer_list<std::uint8_t> data) {
    // Value-initialised, so every byte past the given data is zero, which is how a report with
    // nothing else held reads.
    Report report{};
    report[0] = 5;
    report[1] = subReport;
    // The data starts at index 2, after the report id and the sub-report id.
    std::copy(data.begin(), data.end(), report.begin() + 2);
    return report;
}

class VHidevTest : public ::testing::Test {
protected:
    // Every test starts with the device already created once, so the sink's creation count begins
    // at 1.
    void SetUp() override { ASSERT_TRUE(device_.Open()); }

    std::shared_ptr<FakeVirtualSink> sink_ = std::make_shared<FakeVirtualSink>();
    std::shared_ptr<VirtualSleeper> sleeper_ = std::make_shared<VirtualSleeper>();
    // Built on the virtual sleeper, so the waits of a Windows function are recorded instead of
    // slept.
    VHidev device_{sink_, sleeper_};
};

TEST_F(VHidevTest, EachChangeWritesItsReport) {
    struct Case {
        const char* what;
        std::function<void(VHidev&)> act;
        std::vector<Report> reports;
    };
    // Keyboard usage n sets bit n % 8 of data byte n / 8: usage 4 is byte 0, bit 4, giving 0x10,
    // and usage 228 is byte 28, bit 4.
    const Case cases[] = {
        {"key code 4 pressed and released",
         [](VHidev& d) {
             d.InjectKey(InputPage::kKeyboard, 4, true);
             d.InjectKey(InputPage::kKeyboard, 4, false);
         },
         {Expected(1, {0x10}), Expected(1, {})}},
        {"right Ctrl (224 + 4) is bit 4 of byte 28",
         [](VHidev& d) { d.InjectKey(InputPage::kKeyboard, 228, true); },
         {[] {
             Report r = Expected(1, {});
             r[2 + 28] = 0x10;
             return r;
         }()}},
        {"media 238 is consumer usage 0xCD, then 0",
         [](VHidev& d) {
             // The consumer report carries the 16-bit usage low byte first: 0xCD becomes 0xCD,
             // 0x00, and the release writes both bytes as zero.
             d.InjectConsumer(238, true);
             d.InjectConsumer(238, false);
         },
         {Expected(3, {0xCD, 0x00}), Expected(3, {})}},
        {"media 232 is usage 0x183, low byte first",
         [](VHidev& d) { d.InjectConsumer(232, true); },
         {Expected(3, {0x83, 0x01})}},
        {"a code outside the media codes sends nothing",
         [](VHidev& d) { d.InjectConsumer(231, true); },
         {}},
        {"the right button is bit 1, held until released",
         [](VHidev& d) {
             // Mouse button n is bit n of the first data byte: button 1 gives 0x02, and the
             // release clears it again.
             d.InjectKey(InputPage::kMouse, 1, true);
             d.InjectKey(InputPage::kMouse, 1, false);
         },
         {Expected(2, {0x02}), Expected(2, {})}},
        {"a button bit of 8 or more writes the report unchanged",
         [](VHidev& d) { d.InjectKey(InputPage::kMouse, 9, true); },
         {Expected(2, {})}},
        {"another page does nothing",
         [](VHidev& d) { d.InjectKey(InputPage::kNone, 4, true); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with nothing held. The reports that ReleaseAll writes are cleared next,
        // so only the case's own reports are compared.
        device_.ReleaseAll();
        sink_->ClearReports();
        c.act(device_);
        EXPECT_EQ(sink_->Reports(), c.reports);
    }
}

TEST_F(VHidevTest, ReleaseAllWritesFourZeroReports) {
    device_.InjectKey(InputPage::kKeyboard, 4, true);
    device_.InjectKey(InputPage::kMouse, 0, true);
    device_.InjectConsumer(233, true);
    sink_->ClearReports();
    device_.ReleaseAll();
    // One zero report for each sub-report id from 1 to 4, whatever was held before, and afterwards
    // the sink holds nothing.
    EXPECT_EQ(sink_->Reports(), (std::vector<Report>{Expected(1, {}), Expected(2, {}),
                                                     Expected(3, {}), Expected(4, {})}));
    EXPECT_TRUE(sink_->Held().empty());
}

TEST_F(VHidevTest, WindowsFunctionPlaysItsStepsTenMillisecondsApart) {
    device_.PlayShortcut(8);  // Win + L
    Report win = Expected(1, {});
    win[2 + 28] = 0x08;  // usage 227
    Report winL = win;
    winL[2 + 1] = 0x80;  // usage 15
    // Press Win, add L, drop L, then an empty keyboard report, then the same four zero reports
    // that ReleaseAll writes. Three step waits are recorded.
    EXPECT_EQ(sink_->Reports(),
              (std::vector<Report>{win, winL, win, Expected(1, {}), Expected(1, {}),
                                   Expected(2, {}), Expected(3, {}), Expected(4, {})}));
    EXPECT_EQ(sleeper_->Waits(), (std::vector<std::chrono::milliseconds>(3, kShortcutStepWait)));
}

// Every keyboard report differs from the one before by one key: a change and its write are
// one step, so a release is never overtaken by an older state.
TEST_F(VHidevTest, TwoThreadsInjectingAtOnceLoseNoRelease) {
    constexpr int kRounds = 2000;
    // Usages 4 and 5 are bits 4 and 5 of data byte 0, so report[2] alone shows the state of both
    // keys.
    const auto typeKey = [&](int code) {
        for (int i = 0; i < kRounds; ++i) {
            device_.InjectKey(InputPage::kKeyboard, code, true);
            device_.InjectKey(InputPage::kKeyboard, code, false);
        }
    };
    std::thread a(typeKey, 4);
    std::thread b(typeKey, 5);
    a.join();
    b.join();
    const std::vector<Report> reports = sink_->Reports();
    // Two threads each write a press and a release per round: 2 × 2 × 2000 = 8000 reports.
    ASSERT_EQ(reports.size(), 4u * kRounds);
    std::bitset<8> previous;
    for (const Report& report : reports) {
        const std::bitset<8> keys(report[2]);
        // A report equal to the one before, or one differing in both bits, would show a state and
        // its write split apart by the other thread.
        EXPECT_EQ((keys ^ previous).count(), 1u);
        previous = keys;
    }
    // Every press was followed by its release, so the last report has both bits clear.
    EXPECT_EQ(previous.count(), 0u);
    EXPECT_TRUE(sink_->Held().empty());
}

TEST_F(VHidevTest, TheDeviceIsMadeOnceAndAgainOnlyAfterAFailedWrite) {
    device_.InjectKey(InputPage::kKeyboard, 4, true);
    for (int i = 0; i < 6; ++i) {
        // Opening an open device creates nothing new. Key 4 stays held while key 5 alternates, and
        // key 5 ends released because the last i, 5, is odd.
        ASSERT_TRUE(device_.Open());
        device_.InjectKey(InputPage::kKeyboard, 5, i % 2 == 0);
    }
    EXPECT_EQ(sink_->Creations(), 1);
    EXPECT_EQ(sink_->Held(), (std::set<int>{KEY_A}));  // key code 4 stays down throughout

    // After one failed write the sink is no longer open, and only then does Open create the device
    // a second time.
    sink_->FailNextWrite();
    device_.InjectKey(InputPage::kKeyboard, 6, true);
    EXPECT_FALSE(sink_->IsOpen());
    EXPECT_TRUE(device_.Open());
    EXPECT_EQ(sink_->Creations(), 2);
}

TEST_F(VHidevTest, InjectionsWithoutADeviceAreSkipped) {
    // With the device closed and creation refused, Open fails, and the injection is dropped before
    // it reaches the sink.
    device_.Close();
    sink_->SetOpenable(false);
    EXPECT_FALSE(device_.Open());
    device_.InjectKey(InputPage::kKeyboard, 4, true);
    EXPECT_TRUE(sink_->Reports().empty());
}

}  // namespace
