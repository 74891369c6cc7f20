/*
 * Builds the identities of the simulated keyboard models. Each starts from the identity's field
 * defaults, overrides only its product id, product string and, for one model, the device type, and
 * shares the same three standard interfaces.
 */
#include "device/sim/simulated_keyboard_identity.h"

std::vector<SimulatedInterface> StandardKeyboardInterfaces() {
    return {
        {0, 0x0001, 0x0006, SimulatedInterfaceRole::SystemKeyboard, false},
        {2, 0xFF01, 0x0001, SimulatedInterfaceRole::Vendor, true},
        {3, 0xFF01, 0x0001, SimulatedInterfaceRole::Auxiliary, true},
    };
}

SimulatedKeyboardIdentity SimulatedK201(int connectionMode) {
    SimulatedKeyboardIdentity identity;
    // Mode 0 keeps the default product id and string; any other mode switches both.
    if (connectionMode != 0) {
        identity.productId = 0x3C4E;
        identity.product = L"Brimlow K201 Wireless";
    }
    identity.interfaces = StandardKeyboardInterfaces();
    return identity;
}

SimulatedKeyboardIdentity SimulatedK102() {
    SimulatedKeyboardIdentity identity;
    identity.productId = 0x3C5A;
    identity.product = L"Brimlow K102";
    identity.deviceType = 102;
    identity.interfaces = StandardKeyboardInterfaces();
    return identity;
}
