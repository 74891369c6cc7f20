// What the update jobs need from the main window. Every call comes on the update thread.
#pragma once

#include "update/update_result.h"

class UpdateHost {
public:
    virtual ~UpdateHost() = default;

    // A newer version is known: the update status of the program button (244) or the firmware
    // button (245) becomes 1.
    virtual void ShowProgramUpdate() = 0;
    virtual void ShowFirmwareUpdate() = 0;
    // A progress value of a package download (posted to the main window as message 1690).
    virtual void PostProgress(int progress) = 0;

    // An installer or firmware updater is about to start: release every injected key, the
    // keyboard grab and the virtual device, close the keyboards and the database, the ordinary
    // way, and return once nothing is held any more.
    virtual void ReleaseForInstaller() = 0;
    // The installer runs: end the program (exit code 0). What was released stays released.
    virtual void EndForInstaller() = 0;
    // The installer did not start after the release and the 2-second pause: refresh the
    // devices, update the connection state (which reopens the keyboard) and take back what
    // was released; the program goes on.
    virtual void ResumeAfterFailedStart() = 0;

    // A job has ended.
    virtual void UpdateFinished(UpdateJob /*job*/, UpdateResult /*result*/) {}
};
