// The key filter's view of the catalogued keyboards' input nodes: grabbed so that their events
// reach nobody else, then read. On Linux the evdev nodes (os/evdev_keyboard_source.h); a fake
// in tests.
#pragma once

#include <span>
#include <vector>

#include "softkeys/input_event.h"

struct SourceEvent {
    int node = 0;  // which input node reported it; frames of one node stay in order
    InputEvent event;

    bool operator==(const SourceEvent&) const = default;
};

// What one wait brought.
struct SourceBatch {
    std::vector<SourceEvent> events;
    // Nodes that went (the keyboard was unplugged): whatever they held is released.
    std::vector<int> removedNodes;
    // The extra descriptor given to Wait turned readable.
    bool extraReady = false;

    void Clear() {
        events.clear();
        removedNodes.clear();
        extraReady = false;
    }
};

class KeyEventSource {
public:
    virtual ~KeyEventSource() = default;

    // Opens and grabs the keyboards' nodes, and the nodes of keyboards plugged in later, until
    // Release. A node with keys held down is grabbed once they are all up: a grab in between
    // would leave the desktop seeing them held. False when the nodes cannot be watched at all.
    virtual bool Grab() = 0;
    // Ends every grab and closes the nodes. Safe to call twice.
    virtual void Release() = 0;
    // Blocks until events come, a node goes, `extraFd` (unless -1) turns readable, or Wake
    // is called; adds what happened to `batch`.
    virtual void Wait(SourceBatch& batch, int extraFd) = 0;
    // Ends a Wait from any thread. The other calls come from one thread at a time.
    virtual void Wake() = 0;
    // Writes `events` (keyboard lights) to every grabbed node.
    virtual void WriteToGrabbed(std::span<const InputEvent> events) = 0;
    // Whether the keyboards' nodes present now can be opened (none present counts as yes).
    virtual bool CanOpen() const { return true; }
};
