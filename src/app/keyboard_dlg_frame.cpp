// The main window's frame: its controls, their places, the connection state and the tab
// switching they show.
#include "app/keyboard_dlg.h"

#include <malloc.h>

#include "app/registry_settings.h"
#include "lumoui/controls/battery_ctrl.h"
#include "lumoui/controls/c_image_button.h"
#include "lumoui/controls/m_picture.h"
#include "lumoui/controls/m_tab_ctrl.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/core/c_area.h"
#include "lumoui/core/manager.h"
#include "lumoui/win/win_api.h"

using LumoUI::MControl;
using LumoUI::MControlFont;

namespace {

// Border ids 31 to 34 are each placed by PlaceFrame as a one-pixel strip along one edge of the
// client area.
constexpr UINT kLeftBorderId = 31;
constexpr UINT kTopBorderId = 32;
constexpr UINT kRightBorderId = 33;
constexpr UINT kBottomBorderId = 34;
// Created in BuildFrame but never given a place by PlaceFrame.
constexpr UINT kUnplacedAreaId = 35;
constexpr UINT kLogoId = 37;
constexpr UINT kSecondTitleId = 39;
constexpr UINT kSecondLogoId = 40;
constexpr UINT kBatteryId = 46;
constexpr UINT kModeIconId = 47;
constexpr ARGB kTitleColour = 0xFFFFFFFF;
constexpr ARGB kStatusColour = 0xFFC8C8C8;

// The page layout of each tab item, with the texts of the tab and of the page title and the
// tab's icon (a strip of four states).
struct TabPage {
    // Id under which the tab bar stores the item. It is not the item's index: the settings item
    // has id 5 but is inserted fifth, at index 4, so code that walks indexes maps them through
    // GetItemID.
    int tabItem;
    UINT layoutId;
    // Text ids looked up through LanguageTexts. A titleText of 0 makes SetPageTitle clear and hide
    // the page title, as for the home tab.
    int tabText;
    int titleText;
    // Image set on the page title control, or nullptr to leave its image as it is.
    const wchar_t* icon;
    const wchar_t* tabImage;
};
constexpr TabPage kTabPages[] = {
    {0, 50, 50, 0, nullptr, L"icon/tab_home.png"},
    {1, 51, 51, 51, L"icon/icon_keyboard.png", L"icon/tab_customkey.png"},
    {2, 53, 52, 52, L"icon/icon_macro.png", L"icon/tab_macro.png"},
    {3, 52, 53, 53, L"icon/icon_lightmode.png", L"icon/tab_light.png"},
    {5, 54, 56, 56, L"icon/icon_config.png", L"icon/tab_config.png"},
};
// Must match the tabItem of the settings row in kTabPages, since PinSettingsTab finds the item by
// this id.
constexpr int kSettingsTab = 5;
constexpr ARGB kTabTextColour = 0xFFADADAD;

// Linear search of kTabPages. Ids that have no row, such as 4 or -1, give nullptr, and SelectTab
// and OnTabSwitched then ignore the request.
const TabPage* PageOfTab(int tabItem) {
    for (const TabPage& page : kTabPages) {
        if (page.tabItem == tabItem) {
            return &page;
        }
    }
    return nullptr;
}

// Shows the page layout of `shownTab` (none for -1) and hides the others. A page that goes out
// of sight lets go of its controls' cached images, and the freed memory goes back to the system:
// the pages not shown cost no pixels.
void ShowOnePageLayout(LumoUI::MDialog& window, int shownTab) {
    // Set only when a page actually goes from visible to hidden, so the heap is trimmed just once
    // per call and only when something was released.
    bool released = false;
    for (const TabPage& page : kTabPages) {
        MControl* layout = window.GetControl(page.layoutId);
        if (layout == nullptr) {
            continue;
        }
        // No row has tabItem -1, so a shownTab of -1 hides every layout.
        const bool shown = page.tabItem == shownTab;
        if (!shown && layout->IsVisible() != 0) {
            layout->ReleaseCachedImages();
            released = true;
        }
        layout->SetVisible(shown ? 1 : 0);
    }
    if (released) {
        malloc_trim(0);
    }
}

}  // namespace

// The frame's controls are created first, then each page builds in the order of pages_.
void KeyboardDlg::InitUI(CRect client) {
    MDialog::InitUI(client);
    BuildFrame(client);
    for (const auto& page : pages_) {
        page->Build(*this);
    }
}

// Same order as InitUI: the frame is placed first, then each page gets the full client rectangle.
void KeyboardDlg::UISize(CRect client) {
    MDialog::UISize(client);
    PlaceFrame(client);
    for (const auto& page : pages_) {
        page->Place(client);
    }
}

void KeyboardDlg::BuildFrame(CRect client) {
    const LanguageTexts& texts = LanguageTexts::Instance();
    const int w = client.Width();
    if (auto* background = static_cast<LumoUI::MPicture*>(
            CreateArea(L"MPicture", kBackgroundId, client, L"", 1, 1))) {
        background->SetImage(L"main_bkg.png", 1);
    }
    // The four edge strips are created with empty rectangles here; PlaceFrame gives them their
    // one-pixel places.
    for (const UINT id : {kLeftBorderId, kTopBorderId, kRightBorderId, kBottomBorderId}) {
        if (auto* border =
                static_cast<LumoUI::CArea*>(CreateArea(L"CArea", id, CRect(), L"", 1, 1))) {
            border->SetTransparent(50, 50, 0xC8C8C8);
        }
    }
    // Made but never placed, so never seen: a second transparent area, the logos, a second
    // title, the battery gauge and the connection mode icon.
    if (auto* area = static_cast<LumoUI::CArea*>(
            CreateArea(L"CArea", kUnplacedAreaId, CRect(), L"", 1, 1))) {
        area->SetTransparent(50, 50, 0xC8C8C8);
    }
    if (auto* caption = static_cast<LumoUI::MPicture*>(
            CreateArea(L"MPicture", kCaptionId, CRect(1, 1, w - 1, 50), L"", 1, 1))) {
        caption->SetImage(L"pic_caption.png", 1);
    }
    for (const UINT id : {kLogoId, kSecondLogoId}) {
        if (auto* logo =
                static_cast<LumoUI::MPicture*>(CreateArea(L"MPicture", id, CRect(), L"", 1, 1))) {
            logo->SetImage(L"logo/logo.png", 1);
        }
    }
    if (auto* title = static_cast<LumoUI::MText*>(CreateArea(
            L"MText", kPageTitleId, CRect(w / 2 - 150, 10, w / 2 + 150, 40), L"", 1, 0))) {
        title->SetAlignment(1, 4);
        title->SetTextColor(kTitleColour);
    }
    CreateArea(L"MText", kSecondTitleId, CRect(), L"", 1, 0);
    if (auto* battery = static_cast<LumoUI::BatteryCtrl*>(
            CreateArea(L"BatteryCtrl", kBatteryId, CRect(), L"", 1, 1))) {
        battery->SetImage(L"icon/icon_battery_bkg.png", 1);
        battery->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
    }
    if (auto* mode = static_cast<LumoUI::MPicture*>(
            CreateArea(L"MPicture", kModeIconId, CRect(), L"", 1, 1))) {
        mode->SetImage(L"icon/mode_usb.png", 1);
    }
    // The close button's tooltip depends on the exit_mode registry value. UpdateCloseTooltip
    // repeats this rule when texts are reloaded.
    const int closeTip = ReadRegistryInt(L"exit_mode") == kCloseExits ? 172 : 171;
    const struct {
        UINT id;
        const wchar_t* image;
        int tip;
    } buttons[] = {{kCloseButtonId, L"main_sysbtn_close.png", closeTip},
                   {kMinimiseButtonId, L"main_sysbtn_min.png", 2},
                   {kWebsiteButtonId, L"main_sysbtn_website.png", 5}};
    // Each button is created with an empty rectangle; PlaceFrame lines the three up from the right
    // edge, 50 pixels apart.
    for (const auto& b : buttons) {
        if (auto* button = static_cast<LumoUI::CImageButton*>(
                CreateControl(L"CImageButton", b.id, CRect(), L"", 1, 1))) {
            button->SetImage(b.image, 4);
            button->SetTooltip(texts.GetText(b.tip).c_str());
        }
    }
    if (auto* bar =
            static_cast<LumoUI::CArea*>(CreateArea(L"CArea", kBarAreaId, CRect(), L"", 1, 1))) {
        bar->SetTransparent(50, 50, 0x646464);
    }
    // The tab bar and the page layouts start hidden: the home page shows the device list.
    CreateControl(L"MTabCtrl", kTabBarId, CRect(), L"", 0, 1);
    for (const TabPage& page : kTabPages) {
        // Only the home layout (tabItem 0) starts visible. ShowOnePageLayout decides visibility
        // after that.
        CreateControl(L"MTabLayout", page.layoutId, CRect(), L"", page.tabItem == 0 ? 1 : 0, 1);
    }
    BuildTabBar();
    if (auto* status = static_cast<LumoUI::MText*>(
            CreateControl(L"MText", kStatusTitleId, CRect(),
                          texts.GetText(kKeyboardPresentText).c_str(), 1, 0))) {
        status->SetAlignment(1, 4);
        status->SetFontWidth(18);
        status->SetTextColor(kStatusColour);
    }
    // Kept as a member so ClickedDeviceType can read the pressed row later.
    deviceList_ = static_cast<LumoUI::CDeviceCtrl*>(
        CreateControl(L"CDeviceCtrl", kDeviceListId, CRect(), L"", 1, 1));
    if (deviceList_ != nullptr) {
        deviceList_->SetImage(L"img_device_state.png", 2);
    }
    if (auto* version = static_cast<LumoUI::MText*>(
            CreateControl(L"MText", kVersionTextId, CRect(), L"", 1, 0))) {
        version->SetTextColor(kStatusColour);
        version->SetAlignment(0, 4);
    }
    if (auto* legal = static_cast<LumoUI::MText*>(
            CreateControl(L"MText", kLegalTextId, CRect(), L"", 1, 0))) {
        legal->SetTextColor(kStatusColour);
        legal->SetAlignment(1, 4);
    }
}

void KeyboardDlg::BuildTabBar() {
    // Returns without configuring anything if the tab bar was not created, and then no layout
    // subscription is made either.
    auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(GetControl(kTabBarId));
    if (tabs == nullptr) {
        return;
    }
    tabs->SetTextColor(kTabTextColour);
    tabs->SetTabType(LumoUI::TAB_VERTICAL);
    tabs->SetTabCtrlWidth(80);
    tabs->SetTabCtrlHeight(80);
    tabs->SetLeftRightPading(0, 80);
    tabs->SetTopBottomPading(0, 400);
    const LanguageTexts& texts = LanguageTexts::Instance();
    // Items are inserted in table order, and each carries its layout control, so index and id line
    // up only for the first four.
    for (const TabPage& page : kTabPages) {
        tabs->InsertItem(page.tabItem, texts.GetText(page.tabText).c_str(), page.tabImage,
                         GetControl(page.layoutId), 4, 0);
    }
    tabs->SetItemWidth(80, 80, 1);
    tabs->SetItemHeight(80, 80, 1);
    // Index 0 is the home item, matching the visible home layout set up in BuildFrame.
    tabs->SetSelectItem(0);
    // The subscription is held in layoutSubscription_. Each model the layout store reports then
    // reruns ApplyLayoutTabs.
    layoutSubscription_ =
        layouts_.SubscribeLayoutLoaded([this](const KeyModel& model) { ApplyLayoutTabs(model); });
}

void KeyboardDlg::PinSettingsTab() {
    // The settings tab sits at the bottom of the bar.
    auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(GetControl(kTabBarId));
    if (tabs == nullptr) {
        return;
    }
    // The item is pinned relative to the bar's current bottom, so the bar must be placed first.
    // With a client height of 700 the bar ends at 690, and the item spans 584 to 654, 70 pixels
    // tall.
    const int barBottom = tabs->GetRect().bottom;
    for (int index = 0; index < tabs->GetItemCount(); ++index) {
        LumoUI::TabItemInfo* item = tabs->GetItemInfo(index);
        if (item != nullptr && item->id == kSettingsTab) {
            item->rect.top = barBottom - 106;
            item->rect.bottom = barBottom - 36;
        }
    }
}

// Shows or hides each tab item according to the model's page bits, using the kTabItemPages table
// to map item ids to bits.
void KeyboardDlg::ApplyLayoutTabs(const KeyModel& model) {
    auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(GetControl(kTabBarId));
    if (tabs == nullptr) {
        return;
    }
    for (int index = 0; index < tabs->GetItemCount(); ++index) {
        for (const TabItemPage& page : kTabItemPages) {
            if (tabs->GetItemID(index) == page.tabItem) {
                tabs->SetItemVisible(index, model.HasPage(page.pageBit) ? 1 : 0);
            }
        }
    }
    // Run after the visibility changes, so the settings item keeps its pinned rectangle whatever
    // the other items do.
    PinSettingsTab();
}

void KeyboardDlg::ApplyTabTexts() {
    auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(GetControl(kTabBarId));
    if (tabs == nullptr) {
        return;
    }
    // Items are matched by id, not index, because the table order and the bar's indexes differ
    // once ids skip 4.
    for (int index = 0; index < tabs->GetItemCount(); ++index) {
        for (const TabPage& page : kTabPages) {
            if (tabs->GetItemID(index) == page.tabItem) {
                tabs->SetItemText(index, LanguageTexts::Instance().GetText(page.tabText));
            }
        }
    }
    // Redraws the bar once, after all item texts have been replaced.
    tabs->UpdateControl(1, 0);
}

void KeyboardDlg::ShowHomeFooter() {
    // The keyboard list with its title, the version and the legal text are the home page's:
    // the other pages take their places.
    const bool home = !pagesShown_ || currentTab_ == 0;
    for (const UINT id : {kStatusTitleId, kDeviceListId, kVersionTextId, kLegalTextId}) {
        if (MControl* text = GetControl(id)) {
            text->SetVisible(home ? 1 : 0);
        }
    }
}

void KeyboardDlg::PlaceFrame(CRect client) {
    const int w = client.Width();
    const int h = client.Height();
    // Controls that were never created are skipped silently.
    const auto place = [this](UINT id, CRect rect) {
        if (MControl* control = GetControl(id)) {
            control->SetControlRect(rect);
        }
    };
    place(kBackgroundId, CRect(0, 0, w, h));
    place(kLeftBorderId, CRect(0, 0, 1, h));
    place(kRightBorderId, CRect(w - 1, 0, w, h));
    place(kTopBorderId, CRect(0, 0, w, 1));
    place(kBottomBorderId, CRect(0, h - 1, w, h));
    place(kCaptionId, CRect(1, 1, w - 1, 50));
    place(kPageTitleId, CRect(w / 2 - 150, 10, w / 2 + 150, 40));
    place(kCloseButtonId, CRect(w - 50, 20, w - 20, 50));
    place(kMinimiseButtonId, CRect(w - 100, 20, w - 70, 50));
    place(kWebsiteButtonId, CRect(w - 150, 20, w - 120, 50));
    place(kBarAreaId, CRect(1, 50, 76, h - 1));
    place(kTabBarId, CRect(1, 60, 79, h - 10));
    // Must follow placing the tab bar, which moves the bar's bottom edge.
    PinSettingsTab();
    // Every layout gets the same rectangle to the right of the tab bar and below the caption; only
    // one is visible at a time.
    for (const TabPage& page : kTabPages) {
        place(page.layoutId, CRect(80, 50, w - 1, h - 1));
    }
    // With a width of 1000, statusLeft is 320, and the title and device list span 320 to 692. The
    // 372 width is 12 more than the 360 centred on.
    const int statusLeft = (w - 360) / 2;
    place(kStatusTitleId, CRect(statusLeft, 280, statusLeft + 372, 318));
    place(kDeviceListId, CRect(statusLeft, 318, statusLeft + 372, 580));
    // Right of the tab bar, which reaches down to 10 pixels above the bottom edge.
    place(kVersionTextId, CRect(90, h - 40, 250, h - 5));
    place(kLegalTextId, CRect(w / 2 - 350, h - 40, w / 2 + 350, h - 5));
}

// --- connection state and pages ---

void KeyboardDlg::ShowConnection(const ConnectionView& view) {
    // The text id is kept so ReloadFrameTexts can re-translate the status after a language change.
    statusText_ = view.statusText;
    if (auto* status = dynamic_cast<MControlFont*>(GetControl(kStatusTitleId))) {
        status->SetTitle(LanguageTexts::Instance().GetText(view.statusText).c_str());
    }
    // Order matters. With pages, pagesShown_ is set before SelectTab so the switch shows the
    // chosen layout. Without pages, switching to tab 0 runs first, then everything is hidden.
    if (view.pagesShown) {
        ShowPages(true);
        SelectTab(FirstPageTab(layouts_.Model()->pageMask));
    } else {
        SelectTab(0);
        ShowPages(false);
        SetPageTitle(0, nullptr);
    }
    // Connection changes can change what the lighting engine should run, so the view is
    // recomputed.
    RequestLightingView();
}

void KeyboardDlg::ShowPages(bool shown) {
    if (MControl* bar = GetControl(kTabBarId)) {
        bar->SetVisible(shown ? 1 : 0);
    }
    pagesShown_ = shown;
    // The current tab's layout is shown only while pages are shown; -1 hides them all.
    ShowOnePageLayout(*this, shown ? currentTab_.load() : -1);
    ShowHomeFooter();
}

void KeyboardDlg::SelectTab(int tabItem) {
    if (PageOfTab(tabItem) == nullptr) {
        return;
    }
    // Through the tab bar, which reports the switch back, when it has that tab; directly
    // otherwise.
    if (auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(GetControl(kTabBarId))) {
        for (int index = 0; index < tabs->GetItemCount(); ++index) {
            // If the tab is already selected, or the bar has no item with this id, the loop falls
            // through to calling OnTabSwitched directly.
            if (tabs->GetItemID(index) == tabItem && tabs->GetSelectItem() != index) {
                tabs->SetSelectItem(index);
                return;
            }
        }
    }
    OnTabSwitched(tabItem);
}

// Reached both from SelectTab and from the tab bar's click notification in OnMessage.
void KeyboardDlg::OnTabSwitched(int tabItem) {
    const TabPage* page = PageOfTab(tabItem);
    if (page == nullptr) {
        return;
    }
    currentTab_ = tabItem;
    // The home tab hides the tab bar and every layout as well, through ShowPages(false).
    if (tabItem == 0) {
        ShowPages(false);
        SetPageTitle(0, nullptr);
    } else {
        // Another tab's layout appears only while pages are shown. Otherwise the current tab is
        // recorded, but all layouts stay hidden.
        ShowOnePageLayout(*this, pagesShown_ ? tabItem : -1);
        SetPageTitle(page->titleText, page->icon);
    }
    ShowHomeFooter();
    // Every page is told of the switch, not only the one shown.
    for (const auto& each : pages_) {
        each->OnTabChanged(tabItem);
    }
    RequestLightingView();
}

void KeyboardDlg::SetPageTitle(int text, const wchar_t* icon) {
    // Stored before the control lookup, so ReloadFrameTexts can restore the title even if it had
    // nothing to update at the time.
    pageTitleText_ = text;
    auto* title = dynamic_cast<MControlFont*>(GetControl(kPageTitleId));
    if (title == nullptr) {
        return;
    }
    title->SetTitle(text != 0 ? LanguageTexts::Instance().GetText(text).c_str() : L"");
    if (icon != nullptr) {
        title->SetImage(icon, 1);
    }
    // A picture once set stays with the control, so without a title the control goes away,
    // and the icon of the last page with it.
    title->SetVisible(text != 0 ? 1 : 0);
}

// Re-reads the stored text ids, so statusText_ and pageTitleText_ must already hold the ids
// currently shown.
void KeyboardDlg::ReloadFrameTexts() {
    const LanguageTexts& texts = LanguageTexts::Instance();
    if (auto* status = dynamic_cast<MControlFont*>(GetControl(kStatusTitleId))) {
        status->SetTitle(texts.GetText(statusText_).c_str());
    }
    if (auto* title = dynamic_cast<MControlFont*>(GetControl(kPageTitleId))) {
        title->SetTitle(pageTitleText_ != 0 ? texts.GetText(pageTitleText_).c_str() : L"");
    }
    UpdateCloseTooltip();
    ApplyTabTexts();
    for (const auto& [id, tip] :
         {std::pair{kMinimiseButtonId, 2}, std::pair{kWebsiteButtonId, 5}}) {
        if (MControl* button = GetControl(id)) {
            button->SetTooltip(texts.GetText(tip).c_str());
        }
    }
    // The tray menu is rebuilt with both entries in the current language.
    tray_.SetMenu({{kTrayMenuSettings, texts.GetText(10)}, {kTrayMenuExit, texts.GetText(11)}});
}

void KeyboardDlg::UpdateCloseTooltip() {
    const int tip = ReadRegistryInt(L"exit_mode") == kCloseExits ? 172 : 171;
    if (MControl* button = GetControl(kCloseButtonId)) {
        button->SetTooltip(LanguageTexts::Instance().GetText(tip).c_str());
    }
}

// --- notifications of the frame's controls ---

LRESULT KeyboardDlg::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Ids handled here return at once and never reach the pages. Every path returns 0.
    switch (id) {
        case kCloseButtonId:
            if (code == MN_CLICKED) {
                OnCloseButton();
            }
            return 0;
        case kMinimiseButtonId:
            if (code == MN_CLICKED) {
                OnMinimize();
            }
            return 0;
        case kWebsiteButtonId:
            if (code == MN_CLICKED) {
                OpenWebAddress(catalogue_.facts.websiteUrl);
            }
            return 0;
        case kStoreButtonId:
            if (code == MN_CLICKED) {
                OpenWebAddress(catalogue_.facts.storeUrl);
            }
            return 0;
        case kTabBarId:
            if (code == MN_CLICKED) {
                auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(GetControl(kTabBarId));
                // The tab bar reports the clicked index in wparam, which is turned into the item
                // id. Without the bar, wparam is taken as the id itself.
                OnTabSwitched(tabs != nullptr ? tabs->GetItemID(static_cast<int>(wparam))
                                              : static_cast<int>(wparam));
            }
            return 0;
        case kDeviceListId:
            if (code == MN_PRESSED) {
                OnDeviceListClicked();
            }
            return 0;
        default:
            break;
    }
    // Other ids are offered to the pages in order until one reports it handled the message.
    for (const auto& page : pages_) {
        if (page->OnControlMessage(id, code, wparam, lparam)) {
            break;
        }
    }
    return 0;
}

void KeyboardDlg::OnDeviceListClicked() {
    ShowPages(true);
    // Device types 201 to 299 in connection modes 1 or 2 open tab 3. For example, type 250 in mode
    // 2 goes to tab 3, while type 250 in mode 0 goes to tab 1.
    const int type = deviceType_;
    const bool wireless = connectionMode_ == 1 || connectionMode_ == 2;
    SelectTab(type > 200 && type <= 299 && wireless ? 3 : 1);
    SelectKeyboard(ClickedDeviceType());
}

void KeyboardDlg::SelectKeyboard(int deviceType) {
    // A zero type, as ClickedDeviceType returns without a device list, or the type already in use,
    // queues nothing.
    if (deviceType == 0 || deviceType == deviceType_) {
        return;
    }
    selectedType_ = deviceType;
    QueueCommand(CMD_SELECT_DEVICE);
}

void KeyboardDlg::OpenWebAddress(const CString& address) {
    // Nothing is opened when WebAddressToOpen gives no target.
    if (const std::optional<std::string> target = WebAddressToOpen(address, false)) {
        opener_->Open(*target);
    }
}

// --- what the lighting engines run ---

void KeyboardDlg::RequestLightingView() {
    // Posts to this window's queue and returns at once. Each call posts another message.
    PostMessageW(kLightingViewMessage, 0, 0);
}

void KeyboardDlg::ApplyLightingView() {
    // Nothing is recomputed once teardown has begun.
    if (inTeardown_) {
        return;
    }
    const HWND hwnd = GetSafeHwnd();
    // A minimised window counts as not shown even though it is visible.
    windowShown_ = ::IsWindowVisible(hwnd) != 0 && ::IsIconic(hwnd) == 0;
    const std::shared_ptr<const KeyModel> model = layouts_.Model();
    LightingView view;
    // The lighting page counts as shown only when pages are shown and tab 3 is current.
    view.lightPageShown = pagesShown_ && currentTab_ == 3;
    view.configFunc = lightConfig_;
    view.windowVisible = windowShown_;
    view.devicePresent = devicePresent_;
    view.deviceType = deviceType_;
    view.gridColumns = model->grid.ColumnCount();
    view.gridRows = model->grid.RowCount();
    // The engine is called only when the view differs from the last one stored. The new view is
    // stored either way.
    if (lighting_ != nullptr && !(view == lightingView_)) {
        lighting_->Apply(view);
    }
    lightingView_ = view;
    // Checked on every call, even when the view did not change.
    if (ShouldStream()) {
        Wake();
    }
}

int KeyboardDlg::ClickedDeviceType() const {
    // The row pressed is the list's current one.
    return deviceList_ != nullptr ? deviceList_->GetCurDeviceType() : 0;
}
