// Carries out the commands of the command line on the main window, with the modules its pages
// use, on the keyboard it has connected: listing the profiles and light modes, applying,
// exporting and importing a profile, choosing a light mode, the factory reset. The same
// runner serves a command handed over by a second start and one run without a window.
#pragma once

#include <chrono>

#include "app/program_command.h"
#include "lumoui/base/cstring.h"

class KeyboardDlg;

class CommandRunner {
public:
    // How long a command may wait for the work queued before it, and for its own writes.
    static constexpr std::chrono::seconds kWorkLimit{60};

    explicit CommandRunner(KeyboardDlg& window) : window_(window) {}

    // From a thread other than the window's: waits until the worker has done what was queued
    // before (the first connect with its writes), carries the command out on the window
    // thread, then waits until the keyboard has been written as it asked.
    CommandReply Run(const ProgramCommand& command);
    // On the window thread: the command's own step. The writes it queues are left to the
    // worker.
    CommandReply Apply(const ProgramCommand& command);

private:
    CommandReply List();
    CommandReply ApplyProfile(const CString& name);
    CommandReply ExportProfile(const CString& name, const std::string& file);
    CommandReply ImportProfile(const std::string& file);
    CommandReply SetLight(const CString& mode);
    CommandReply FactoryReset();
    // The profile of the database named `name`, as stored or as the list shows it; 0 when
    // there is none.
    int FindProfile(const CString& name, CString& shownName);

    KeyboardDlg& window_;
};
