// The main window's lifecycle with simulated keyboards: what the user sees after each device
// refresh, what reaches the keyboard, and how the window behaves while the worker writes.
#include "app/language.h"
#include "app/main_window_fixture.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "keys/key_function_plan.h"
#include "lighting/lighting_doubles.h"

namespace mainwindow {
namespace {

// The limit for waiting on the update-check request.
constexpr auto kWait = std::chrono::seconds(10);

// With no keyboard the status shows text 61, the home tab stays selected and the page title is
// empty, yet the version request still reaches the test server.
TEST_F(MainWindowTest, WithoutAKeyboardTheHomePageSaysSoAndTheUpdateCheckStillRuns) {
    Open();
    EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(61));
    EXPECT_FALSE(window->IsDevicePresent());
    EXPECT_EQ(window->CurrentTab(), 0);
    EXPECT_EQ(Text(KeyboardDlg::kPageTitleId), L"");
    EXPECT_TRUE(server.WaitForRequest("/program/version", kWait));
    // Only the refresh ran: nothing was queued for a keyboard.
    EXPECT_TRUE(window->IsQueueEmpty());
}

TEST_F(MainWindowTest, AKeyboardPluggedInLaterIsOpenedShownAndWrittenFromItsDatabase) {
    // The second argument false adds the keyboard unplugged, so the window first opens in its
    // no-keyboard state.
    const auto keyboard = backend->AddKeyboard(SimulatedK201(0), false);
    Open();
    ASSERT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(61));

    keyboard->PlugIn();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(window->IsDevicePresent());
    EXPECT_EQ(window->ConnectionMode(), 0);
    EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(60));
    EXPECT_EQ(window->CurrentTab(), 1);
    EXPECT_EQ(Text(KeyboardDlg::kPageTitleId), Language(51));
    // The firmware check asked the keyboard for its version; the full write read its slot
    // table and wrote its light.
    const SimulatedKeyboardState state = keyboard->State();
    // Exactly one version request and one slot-table read; Applied holding only 1 means the
    // software keys were armed once, for profile 1.
    EXPECT_EQ(state.firmwareVersionRequests, 1);
    EXPECT_EQ(state.slotTableRequests, 1);
    EXPECT_EQ(keys->Applied(), std::vector<int>{1});
}

// The new entry is inserted before the K201 entry; the simulated keyboard's product string matches
// neither product name, so it fits mode 2, while the window reports connection mode 1. The
// keyboard then counts as present but not catalogued, and nothing is written.
TEST_F(MainWindowTest, AWirelessLinkWithoutACataloguedRecordCountsAsNoKeyboard) {
    // Two modes share the ids: the keyboard's product string matches only the one without a
    // product name, and that one is the other wireless link.
    std::string config = ReadText(program / "config.xml");
    const std::string k201 = "<keyboard name=\"Brimlow K201\"";
    config.insert(config.find(k201),
                  "<keyboard name=\"Odd\" device_type=\"201\" device_info=\"brimlow_k201\">"
                  "<mode value=\"1\" vid=\"1A2B\" pid=\"3C77\" product_name=\"Odd One\"/>"
                  "<mode value=\"2\" vid=\"1A2B\" pid=\"3C77\"/></keyboard>");
    program.WriteFile("config.xml", config);
    SimulatedKeyboardIdentity odd = SimulatedK201(1);
    odd.productId = 0x3C77;
    odd.product = L"Odd Two";
    const auto keyboard = backend->AddKeyboard(odd);
    Open();
    EXPECT_TRUE(window->IsDevicePresent());
    EXPECT_FALSE(window->IsCatalogueDeviceConnected());
    EXPECT_EQ(window->ConnectionMode(), 1);
    EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(61));
    EXPECT_EQ(window->CurrentTab(), 0);
    EXPECT_EQ(keyboard->State().slotTableRequests, 0) << "nothing is written";
}

// The gated manager's worker can be stopped in its pause, so the test can look at the window while
// a write is running.
TEST_F(MainWindowTest, TheWindowTakesNoClickWhileTheWorkerWrites) {
    auto gate = std::make_shared<GateSleeper>(sleeper);
    HidDeviceManager gated(backend, gate);
    // The window goes before the manager it uses, with the worker let go.
    const std::shared_ptr<void> release(nullptr, [&](void*) {
        gate->Open();
        window.reset();
    });
    backend->AddKeyboard(SimulatedK201(0));
    MainWindowEnvironment environment = Environment();
    environment.devices = &gated;
    Open(std::move(environment));
    ASSERT_TRUE(window->IsDevicePresent());

    // The light write holds in its pause after the report.
    gate->Close(std::chrono::milliseconds(100));
    // The queued command wakes the worker at once; advancing time would wait for it.
    window->QueueCommand(CMD_WRITE_LIGHT);
    // Returns once the worker sits in the closed gate; only then is the disabled window checked.
    ASSERT_TRUE(gate->WaitUntilHeld());
    EXPECT_FALSE(window->IsWindowEnabled());
    // The screen point at client x 1145, y 35 lies inside the website button (1130 to 1160 by 20
    // to 50); it is sent without waiting for the window, which must drop it.
    ClickScreenAsIs(Screen(1280 - 135, 35));  // the website button
    EXPECT_TRUE(opener->Opened().empty());

    gate->Open();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(window->IsWindowEnabled());
    // The same point, now sent as a client click, reaches the enabled window and opens the
    // catalogue address.
    ClickClient(1280 - 135, 35);
    EXPECT_EQ(opener->Opened(), std::vector<std::string>{"https://brimlow.example/"});
}

TEST_F(MainWindowTest, ARemovalOfAKeyboardThatWasNotConnectedChangesNothing) {
    backend->AddKeyboard(SimulatedK201(0));
    Open();
    // The step count taken before the removal; an unchanged count afterwards means no refresh ran.
    const uint64_t steps = window->Steps();
    // The K102 was never marked connected.
    watch->Send(DeviceChange::Removal, LR"(\\?\HID#VID_1A2B&PID_3C5A&MI_02#7&1&0000)");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->Steps(), steps) << "no refresh";
    EXPECT_EQ(window->DeviceType(), 201);
    EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(60));
}

// The database file is named after the keyboard and switches with it, and the layout follows the
// report family.
TEST_F(MainWindowTest, TheDeviceFollowsTheKeyboardFromOneReportFamilyToTheOther) {
    const auto k201 = backend->AddKeyboard(SimulatedK201(0));
    const auto k102 = backend->AddKeyboard(SimulatedK102(), false);
    Open();
    EXPECT_EQ(window->DeviceType(), 201);
    EXPECT_EQ(window->Layouts().Model()->layoutName, L"brimlow_k201");
    EXPECT_NE(database.Path().find("Brimlow K201_data_v1.db"), std::string::npos);
    EXPECT_EQ(k201->State().slotTableRequests, 1) << "second-family key write";

    k201->Unplug();
    k102->PlugIn();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->DeviceType(), 102);
    EXPECT_EQ(window->Layouts().Model()->layoutName, L"brimlow_k102");
    EXPECT_NE(database.Path().find("Brimlow K102_data_v1.db"), std::string::npos);
    EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(60));
    const SimulatedKeyboardState state = k102->State();
    // The K102 receives key-table reports and no slot-table requests, and none of its reports are
    // unknown.
    EXPECT_EQ(state.keyTableReports, 4) << "one first-family key table for both notifications";
    EXPECT_EQ(state.slotTableRequests, 0);
    EXPECT_EQ(state.unknownReports, 0);

    // Back to the K201: its own layout and database again.
    k102->Unplug();
    k201->PlugIn();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->DeviceType(), 201);
    EXPECT_NE(database.Path().find("Brimlow K201_data_v1.db"), std::string::npos);
    // The count keeps growing on the same simulated K201: one full write at the start and one
    // after it comes back.
    EXPECT_EQ(k201->State().slotTableRequests, 2);
}

TEST_F(MainWindowTest, ChoosingTheOtherConnectedKeyboardSwitchesToIt) {
    const auto k201 = backend->AddKeyboard(SimulatedK201(0));
    const auto k102 = backend->AddKeyboard(SimulatedK102());
    Open();
    EXPECT_EQ(window->DeviceType(), 201) << "the default type while it is connected";
    EXPECT_EQ(k102->State().keyTableReports, 0);

    // Both keyboards are connected, so the choice switches at once, and the K201 gets no new
    // write.
    window->SelectKeyboard(102);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->DeviceType(), 102);
    EXPECT_EQ(window->ConnectionMode(), 0);
    EXPECT_NE(database.Path().find("Brimlow K102_data_v1.db"), std::string::npos);
    EXPECT_EQ(k102->State().keyTableReports, 4) << "the K102 is written from its database";
    EXPECT_EQ(k201->State().slotTableRequests, 1) << "the K201 is left alone";

    // The device list shows both and takes the user back to the K201.
    auto* list = dynamic_cast<LumoUI::CDeviceCtrl*>(window->GetControl(KeyboardDlg::kDeviceListId));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetConnectedCount(), 2);
    // The home tab is selected so the device list can take the click.
    window->SelectTab(0);
    for (int row = 0; row < list->GetDeviceCount(); ++row) {
        LumoUI::CDeviceCtrl::Device device;
        ASSERT_TRUE(list->GetDevice(row, &device));
        if (device.deviceType == 201) {
            // Device rectangles are relative to the list, so the list's left and top are added to
            // get a client point.
            const CPoint centre = device.rect.CenterPoint();
            ClickClient(list->GetRect().left + centre.x, list->GetRect().top + centre.y);
        }
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->DeviceType(), 201);
    EXPECT_EQ(window->CurrentTab(), 1);
    EXPECT_NE(database.Path().find("Brimlow K201_data_v1.db"), std::string::npos);

    // Choosing the type in force does nothing.
    const uint64_t steps = window->Steps();
    window->SelectKeyboard(201);
    ASSERT_TRUE(Settle());
    // A choice of the type already in force runs no step.
    EXPECT_EQ(window->Steps(), steps);
}

TEST_F(MainWindowTest, TheFrameIsPlacedForTheWindowSize) {
    Open();
    RECT placed{};
    GetWindowRect(Hwnd(), &placed);
    EXPECT_EQ(CRect(placed).Width(), 1280);
    EXPECT_EQ(CRect(placed).Height(), 720);
    // Client rectangles of the frame controls for a 1280 by 720 window.
    const struct {
        UINT id;
        CRect rect;
    } frame[] = {
        {KeyboardDlg::kBackgroundId, CRect(0, 0, 1280, 720)},
        {KeyboardDlg::kCaptionId, CRect(1, 1, 1279, 50)},
        {KeyboardDlg::kPageTitleId, CRect(490, 10, 790, 40)},
        {KeyboardDlg::kCloseButtonId, CRect(1230, 20, 1260, 50)},
        {KeyboardDlg::kMinimiseButtonId, CRect(1180, 20, 1210, 50)},
        {KeyboardDlg::kWebsiteButtonId, CRect(1130, 20, 1160, 50)},
        {KeyboardDlg::kBarAreaId, CRect(1, 50, 76, 719)},
        {KeyboardDlg::kTabBarId, CRect(1, 60, 79, 710)},
        {KeyboardDlg::kStatusTitleId, CRect(460, 280, 832, 318)},
        {KeyboardDlg::kVersionTextId, CRect(90, 680, 250, 715)},
        {KeyboardDlg::kLegalTextId, CRect(290, 680, 990, 715)},
    };
    for (const auto& f : frame) {
        LumoUI::MControl* control = window->GetControl(f.id);
        ASSERT_NE(control, nullptr) << f.id;
        EXPECT_EQ(control->GetRect(), f.rect) << f.id;
    }
    EXPECT_EQ(Text(KeyboardDlg::kVersionTextId), L"Ver: 1.0.0");

    // Any free place of the window drags it, as a caption would.
    const CPoint from = Screen(600, 200);
    // Each event is pumped before the next one, so press, move and release are handled in order;
    // the window moves by the same 30 and 20 as the mouse.
    display->PressButton(from);
    LumoUI::HeadlessBackend::Pump();
    display->MoveMouse(CPoint(from.x + 30, from.y + 20));
    LumoUI::HeadlessBackend::Pump();
    display->ReleaseButton(CPoint(from.x + 30, from.y + 20));
    LumoUI::HeadlessBackend::Pump();
    RECT moved{};
    GetWindowRect(Hwnd(), &moved);
    EXPECT_EQ(moved.left, placed.left + 30);
    EXPECT_EQ(moved.top, placed.top + 20);
}

// The website button opens the catalogue's address with the desktop's opener, and only an
// address of the web.
TEST_F(MainWindowTest, TheWebsiteButtonOpensOnlyWebAddresses) {
    const std::string shipped = "https://brimlow.example/";
    const std::string config = ReadText(program / "config.xml");
    const struct {
        std::string address;
        std::vector<std::string> opened;
    } cases[] = {{shipped, {shipped}},
                 {"http://brimlow.example/help", {"http://brimlow.example/help"}},
                 {"file:///etc/passwd", {}},
                 {"--help", {}}};
    // Each case rewrites the config's address, takes a fresh opener so only its own openings are
    // recorded, and destroys the window so the next Open reads the new config.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        std::string changed = config;
        changed.replace(changed.find(shipped), shipped.size(), c.address);
        program.WriteFile("config.xml", changed);
        opener = std::make_shared<RecordingOpener>();
        Open();
        ClickClient(1280 - 135, 35);
        // Only http and https addresses reach the opener; a file address and an option-like string
        // open nothing.
        EXPECT_EQ(opener->Opened(), c.opened);
        window.reset();
    }
}

// A change of language re-titles what the frame shows.
TEST_F(MainWindowTest, TheFrameFollowsTheLanguage) {
    // With exit_mode 2 the close button's tooltip is text 172, as the tray settings test also
    // shows.
    WriteRegistryString(L"exit_mode", L"2");
    Open();
    LanguageTexts& texts = LanguageTexts::Instance();
    const int before = CurrentLanguage;
    // The deleter restores the earlier language even when an assertion ends the test early.
    const std::shared_ptr<void> restore(nullptr, [&](void*) { texts.SetLanguage(before); });
    const CString englishStatus = Language(61);
    texts.SetLanguage(kFrenchLanguage);
    EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), Language(61));
    EXPECT_NE(Language(61), englishStatus);
    EXPECT_EQ(window->GetControl(KeyboardDlg::kCloseButtonId)->GetTooltip(), Language(172));
    EXPECT_EQ(window->GetControl(KeyboardDlg::kMinimiseButtonId)->GetTooltip(), Language(2));

    // The reload the settings page asks for applies the current language again.
    CurrentLanguage = kEnglishLanguage;
    PostMessageW(Hwnd(), KeyboardDlg::kReloadTextsMessage, 0, 0);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_EQ(Text(KeyboardDlg::kStatusTitleId), englishStatus);
}

// While the light page shows the screen light on a first-family keyboard, the worker streams a
// frame every 16 ms; on any other page it sleeps again.
TEST_F(MainWindowTest, TheWorkerStreamsOnlyWhileAStreamingModeIsShown) {
    FakeScreenCapture* screen = nullptr;
    MainWindowEnvironment environment = Environment();
    // The factory puts in a 64 by 32 white fake screen, so the screen light has something to
    // sample.
    environment.makeLighting = [&screen](MusicLevelTarget& levels) {
        auto capture = std::make_unique<FakeScreenCapture>(64, 32, 0xFFFFFF);
        screen = capture.get();
        return std::make_unique<LightingEngines>(std::make_unique<FakeAudioCapture>(),
                                                 std::move(capture), levels);
    };
    const auto keyboard = backend->AddKeyboard(SimulatedK102());
    Open(std::move(environment));
    window->SelectTab(3);
    window->SetCurrentLightMode(9, kScreenLightFeature);
    LumoUI::HeadlessBackend::Pump();
    ASSERT_TRUE(window->Lighting()->Plan().screenLight);
    // The screen light samples on real time; streaming sends once a key is lit.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames arrive only after the screen light has lit a key, so the loop waits up to ten real
    // seconds for the first one.
    while (keyboard->State().framesCompleted == 0 && std::chrono::steady_clock::now() < limit) {
        display->AdvanceTime(KeyboardDlg::kIntervalMs);
    }
    const int frames = keyboard->State().framesCompleted;
    ASSERT_GT(frames, 0);
    display->AdvanceTime(160);
    // 160 ms at one frame per 16 ms gives exactly 10 more frames.
    EXPECT_EQ(keyboard->State().framesCompleted, frames + 10) << "one frame per 16 ms";

    window->SelectTab(1);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_FALSE(window->Lighting()->Plan().screenLight);
    // One more interval lets the worker finish the pass in which streaming stopped before its
    // wake-ups are counted.
    display->AdvanceTime(KeyboardDlg::kIntervalMs);
    const uint64_t wakeups = window->Wakeups();
    display->AdvanceTime(1000);
    EXPECT_EQ(window->Wakeups(), wakeups);
    // Marks the captured pointer as used.
    static_cast<void>(screen);
}

TEST_F(MainWindowTest, CommandsWithoutAKeyboardAreDroppedUnrun) {
    Open();
    // Each of these commands is queued with no keyboard present; none may run or leave the window
    // disabled.
    for (const int command : {CMD_WRITE_KEYS, CMD_WRITE_LIGHT, CMD_FACTORY_RESET, CMD_WRITE_ALL}) {
        window->QueueCommand(command);
    }
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(keys->Applied().empty()) << "the full write never ran";
    EXPECT_TRUE(window->IsWindowEnabled());
}

// The second profile has A remapped to B and stored light mode 3 made active.
TEST_F(MainWindowTest, SwitchingProfilesWritesTheKeyboardAndArmsTheKeys) {
    const auto keyboard = backend->AddKeyboard(SimulatedK201(0));
    Open();
    const int second = database.InsertProfile({0, L"Second", 0, L"", 0});
    ASSERT_GT(second, 0);
    KeyAssignment remap;
    remap.profile = second;
    remap.key_code = 0x04;
    remap.macro_type = 2;
    remap.macro_value = 0x05;
    ASSERT_GT(database.SaveKeyAssignment(remap), 0);
    LightModeRecord light;
    light.profile = second;
    light.mode = 3;
    light.brightness = 4;
    light.speed = 2;
    ASSERT_GT(database.InsertLightMode(light), 0);
    ASSERT_TRUE(database.SetActiveLightMode(second, 3));

    const int lightWrites = keyboard->State().lightEffectReports;
    EXPECT_FALSE(window->SwitchProfile(9999)) << "no such profile";
    ASSERT_TRUE(window->SwitchProfile(second));
    EXPECT_EQ(window->CurrentProfile(), second);
    EXPECT_EQ(database.GetActiveProfile(), second);
    EXPECT_EQ(keys->Applied().back(), second);
    ASSERT_TRUE(Settle());
    const SimulatedKeyboardState state = keyboard->State();
    EXPECT_EQ(state.slotTableRequests, 2) << "the key write of the new profile";
    EXPECT_EQ(state.lightEffectReports, lightWrites + 1);
    ASSERT_TRUE(state.lightEffect.has_value());
    // Stored mode 3 reaches the keyboard as mode index 2.
    EXPECT_EQ(state.lightEffect->modeIndex, 2);
    // Function slot 1 carries the remap: key code 0x04 with usage 0x05.
    ASSERT_EQ(state.functionSlots.count(1), 1u);
    EXPECT_EQ(state.functionSlots.at(1).keyCode, 0x04);
    EXPECT_EQ(state.functionSlots.at(1).usage, 0x05);
}

TEST_F(MainWindowTest, KeyFunctionsOfTheWindowOpenTypeAndSwitch) {
    backend->AddKeyboard(SimulatedK201(0));
    Open();
    const int second = database.InsertProfile({0, L"Second", 0, L"", 0});
    const std::wstring secondId = std::to_wstring(second);
    const struct {
        int type;
        const wchar_t* parameter;
    } functions[] = {{8, L"/usr/share/doc"},
                     {8, L"relative/path"},
                     {9, L"example.org/page"},
                     {9, L"https://www.example.org/"},
                     {9, L"javascript:alert(1)"},
                     {10, L"Hello"},
                     {11, L"999"},
                     {11, secondId.c_str()}};
    std::vector<int> ids;
    std::vector<CString> texts;
    for (const auto& f : functions) {
        texts.emplace_back(f.parameter);
        ids.push_back(database.InsertKeyParameter(L"", texts.back(), f.type));
        ASSERT_GT(ids.back(), 0);
    }
    for (const int id : ids) {
        // The row id travels in lParam; each row's type decides whether the text is opened, typed
        // or taken as a profile id.
        PostMessageW(Hwnd(), kKeyFunctionMessage, 0, id);
    }
    PostMessageW(Hwnd(), kKeyFunctionMessage, 0, 77777);  // no such row: nothing
    LumoUI::HeadlessBackend::Pump();
    EXPECT_EQ(opener->Opened(),
              (std::vector<std::string>{"/usr/share/doc", "http://www.example.org/page",
                                        "https://www.example.org/"}));
    EXPECT_EQ(keys->typed, std::vector<CString>{L"Hello"});
    // The profile id 999 matches no profile, so the last function, the second profile's id, is the
    // one that switches.
    EXPECT_EQ(window->CurrentProfile(), second);
}

TEST_F(MainWindowTest, AQueuedMacroWakesTheWorkerAndPlays) {
    Open();
    const uint64_t steps = window->Steps();
    keys->QueueMacro(7);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(keys->played, std::vector<int>{7});
    // Exactly one worker step ran, and it played macro 7.
    EXPECT_EQ(window->Steps(), steps + 1);
}

TEST_F(MainWindowTest, AnIdleWorkerDoesNotWake) {
    for (const bool keyboard : {false, true}) {
        if (keyboard) {
            backend->AddKeyboard(SimulatedK201(0));
        }
        Open();
        const uint64_t wakeups = window->Wakeups();
        // Sixty seconds of fake time pass without a single wake-up, with or without a keyboard.
        display->AdvanceTime(60000);
        EXPECT_EQ(window->Wakeups(), wakeups) << "keyboard " << keyboard;
        window.reset();
    }
}

// The close button by the stored close behaviour; without a tray host, hiding minimises, or
// the user could not get the window back.
TEST_F(MainWindowTest, TheCloseButtonAsksHidesOrExits) {
    // Dialog client points: the exit option, the hide option and the confirm button.
    const CPoint exitOption(60, 110);
    const CPoint hideOption(60, 75);
    const CPoint confirm(300, 165);
    const struct {
        const wchar_t* stored;
        std::vector<CPoint> dialogClicks;  // none: no dialog
        bool exits;
    } cases[] = {{L"1", {}, false},
                 {L"2", {}, true},
                 {L"0", {exitOption, confirm}, true},
                 {L"0", {hideOption, confirm}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.stored) + " " + std::to_string(c.dialogClicks.size()));
        WriteRegistryString(L"exit_mode", c.stored);
        exits.clear();
        keys->releases = 0;
        Open();
        std::unique_ptr<ModalClicker> clicker;
        // The clicker is started before the click so that it is already waiting when the modal
        // dialog opens.
        if (!c.dialogClicks.empty()) {
            clicker = std::make_unique<ModalClicker>(L"CloseWindowTipDlg", c.dialogClicks);
        }
        // Client x 1245 lies inside the close button (1230 to 1260).
        ClickClient(1280 - 35, 35);
        if (clicker != nullptr) {
            EXPECT_TRUE(clicker->Join()) << "the dialog came";
        }
        EXPECT_EQ(exits, c.exits ? std::vector<int>{0} : std::vector<int>{});
        // The injected keys are released only on the way out.
        EXPECT_EQ(keys->releases > 0, c.exits) << "every injected key released on the way out";
        EXPECT_EQ(window->IsIconic() != 0, !c.exits) << "minimised, not hidden";
        window.reset();
    }
}

TEST_F(MainWindowTest, TheTrayMenuAndTheOutsideRequestEndTheProgramCleanly) {
    Open();
    // A wParam other than kExitRequestCode is ignored.
    PostMessageW(Hwnd(), KeyboardDlg::kExitRequestMessage, 611, 0);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_TRUE(exits.empty()) << "only the request with 610 counts";

    // A key marked as held must be let go by each way of exiting.
    keys->keyHeld = true;
    PostMessageW(Hwnd(), KeyboardDlg::kExitRequestMessage, KeyboardDlg::kExitRequestCode, 0);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_FALSE(keys->keyHeld);

    keys->keyHeld = true;
    PostMessageW(Hwnd(), WM_COMMAND, KeyboardDlg::kTrayMenuExit, 0);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_EQ(exits, (std::vector<int>{0, 0}));
    EXPECT_FALSE(keys->keyHeld);
}

TEST_F(MainWindowTest, TheTrayMenuSettingsEntryAsksAndRenamesTheCloseButton) {
    WriteRegistryString(L"exit_mode", L"1");
    Open();
    EXPECT_EQ(window->GetControl(KeyboardDlg::kCloseButtonId)->GetTooltip(), Language(171));
    // Chooses the exit option and confirms, which stores exit_mode 2.
    ModalClicker clicker(L"CloseWindowTipDlg", {CPoint(60, 110), CPoint(300, 165)});
    PostMessageW(Hwnd(), WM_COMMAND, KeyboardDlg::kTrayMenuSettings, 0);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_TRUE(clicker.Join());
    EXPECT_EQ(ReadRegistryInt(L"exit_mode"), 2);
    EXPECT_EQ(window->GetControl(KeyboardDlg::kCloseButtonId)->GetTooltip(), Language(172));
    EXPECT_TRUE(exits.empty()) << "choosing is not closing";
}

}  // namespace
}  // namespace mainwindow
