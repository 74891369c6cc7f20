/*
 * Runs one ScreenCastPortal session and one PipeWire stream. Open either wakes a paused stream or
 * asks the portal for a grant, stores the new restore token and connects the stream, and Capture
 * reads pictures from that stream. Pause stops the pictures but keeps the session, and Close ends
 * both. refused_ and paused_ decide whether Open asks the portal at all.
 */
#include "os/portal_screen_capture.h"

#include <utility>

PortalScreenCapture::PortalScreenCapture(ScreenCastTokenStore tokens, std::string busAddress)
    : tokens_(std::move(tokens)), portal_(std::move(busAddress)) {}

bool PortalScreenCapture::Open() {
    // A paused stream that is still healthy resumes without a new question to the portal, because
    // its session was never closed.
    if (paused_ && stream_.IsConnected() && stream_.IsHealthy()) {
        paused_ = false;
        stream_.SetActive(true, kResumeLimit);
        return true;
    }
    paused_ = false;
    if (refused_) {
        return false;
    }
    // Any leftover stream is dropped before a new grant is asked for, so that only one stream is
    // ever connected.
    stream_.Disconnect();
    ScreenCastGrant grant = portal_.Start(tokens_.load ? tokens_.load() : std::string());
    switch (grant.outcome) {
        case ScreenCastOutcome::kStarted:
            break;
        case ScreenCastOutcome::kNoPortal:
        case ScreenCastOutcome::kDeclined:
            // Asking again at once would put the question back on the screen every second.
            refused_ = true;
            access_ = grant.outcome == ScreenCastOutcome::kNoPortal ? ScreenAccess::kNoSharing
                                                                    : ScreenAccess::kDeclined;
            portal_.Close();
            return false;
        // These outcomes leave refused_ and access_ unchanged, so the next Open asks again.
        case ScreenCastOutcome::kFailed:
        case ScreenCastOutcome::kInterrupted:
            portal_.Close();
            return false;
    }
    access_ = ScreenAccess::kAllowed;
    if (!grant.restoreToken.empty() && tokens_.save) {
        tokens_.save(grant.restoreToken);
    }
    // The stream takes over the PipeWire file descriptor; if Connect fails, the session is ended
    // as well.
    if (!stream_.Connect(grant.remote.Release(), grant.node, kFirstFrameLimit)) {
        portal_.Close();
        return false;
    }
    return true;
}

bool PortalScreenCapture::Capture(ScreenImage& image) {
    return stream_.TakePicture(image);
}

void PortalScreenCapture::Close() {
    stream_.Disconnect();
    portal_.Close();
    paused_ = false;
}

void PortalScreenCapture::Pause() {
    if (stream_.IsConnected()) {
        stream_.SetActive(false);
        paused_ = true;
    }
    // Clearing both here is what lets the next Open ask the portal again after a refusal or an
    // Interrupt.
    refused_ = false;
    portal_.ClearInterrupt();
}

void PortalScreenCapture::Interrupt() {
    portal_.Interrupt();
}
