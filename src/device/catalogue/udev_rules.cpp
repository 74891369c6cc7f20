/*
 * Builds the rules text: the header, one uinput rule, then two rules for each distinct in-range id
 * pair, one for the hidraw node and one for the input event nodes.
 */
#include "device/catalogue/udev_rules.h"

#include <cstdio>
#include <set>
#include <utility>

std::string FormatUdevRules(const std::vector<MatchEntry>& entries) {
    std::string rules = std::string(kUdevRulesHeader) +
                        "\n# Lets the user logged in at the seat open the catalogued keyboards "
                        "through hidraw,\n# take their keys from their input nodes for the key "
                        "functions carried out on the\n# computer, and type through a virtual "
                        "input device.\n"
                        "KERNEL==\"uinput\", SUBSYSTEM==\"misc\", "
                        "OPTIONS+=\"static_node=uinput\", TAG+=\"uaccess\"\n";
    std::set<std::pair<int, int>> written;
    for (const MatchEntry& entry : entries) {
        if (entry.vendorId < 0 || entry.vendorId > 0xFFFF || entry.productId < 0 ||
            entry.productId > 0xFFFF || !written.insert({entry.vendorId, entry.productId}).second) {
            continue;
        }
        char rule[256];
        // The hidraw match uses upper-case hex as in the kernel name, the input attributes
        // lower-case: 0x1A2B and 0x3C4D give *:1A2B:3C4D.* and 1a2b, 3c4d.
        std::snprintf(rule, sizeof rule,
                      "SUBSYSTEM==\"hidraw\", KERNELS==\"*:%04X:%04X.*\", TAG+=\"uaccess\"\n"
                      "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{id/vendor}==\"%04x\", "
                      "ATTRS{id/product}==\"%04x\", TAG+=\"uaccess\"\n",
                      entry.vendorId, entry.productId, entry.vendorId, entry.productId);
        rules += rule;
    }
    return rules;
}
