// The shape a macro takes in exchange files, shared by macro and profile files: its options as
// attributes of a `macroinfo` element and its events as `item` elements.
#pragma once

#include <span>
#include <vector>

#include "storage/macro_record.h"
#include "xml/xml_document.h"

// Adds one `item` per event (desc, type, value, delay_time) after the current element, or as
// the first children when there is none.
void WriteMacroItems(XmlDocument& document, std::span<const MacroEvent> events);

// The options an imported macro takes from the current element's `times`, `type` and
// `delaytime`, or from nothing when `present` is false: the play count held to 1 to 99, a
// delay mode other than 1, 2 or 3 read as 1 (recorded delays), the fixed delay held to 0 to
// 31,000 ms. Link count and loop type are 0, the name is left empty.
MacroRecord ReadMacroOptions(const XmlDocument& document, bool present);

// The events of the `item` elements among the siblings after the current position, in file
// order: events of a type other than 2 (pressed) or 3 (released), and events whose virtual
// key is outside 1 to 255, are left out; delays are held to 0 to 31,000 ms and key names kept
// as exchange texts. Record indexes and macro ids are left 0.
std::vector<MacroEvent> ReadMacroItems(XmlDocument& document);
