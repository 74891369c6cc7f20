// The main window with its pages, as the program composes it, on the headless display.
#pragma once

#include <memory>

#include "app/main_window_fixture.h"
#include "pages/custom_key_page.h"
#include "pages/light_page.h"
#include "pages/macro_page.h"
#include "pages/settings_page.h"

namespace mainwindow {

class ComposedWindowTest : public MainWindowTest {
protected:
    void TearDown() override {
        MainWindowTest::TearDown();
        LanguageTexts::Instance().SetLanguage(kEnglishLanguage);
    }

    void OpenComposed() {
        // Start-up has chosen the language before the window is made: English here.
        LanguageTexts::Instance().SetLanguage(kEnglishLanguage);
        MainWindowEnvironment environment = Environment();
        window = std::make_unique<KeyboardDlg>(std::move(environment));
        window->AddPage(std::make_unique<CustomKeyPage>());
        auto light = std::make_unique<LightPage>();
        lightPage = light.get();
        window->AddPage(std::move(light));
        auto settings = std::make_unique<SettingsPage>();
        settingsPage = settings.get();
        window->AddPage(std::move(settings));
        window->AddPage(std::make_unique<MacroPage>());
        ASSERT_NE(window->CreateMainWindow(), nullptr);
        ASSERT_TRUE(Settle());
    }

    LightPage* lightPage = nullptr;
    SettingsPage* settingsPage = nullptr;
};

}  // namespace mainwindow
