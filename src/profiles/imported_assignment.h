// The rules a key assignment read from a profile file must meet before it is stored: a key of
// the keyboard on a layer the program knows, a function type with values in their ranges.
#pragma once

#include "device/protocol/key_position_map.h"
#include "storage/key_assignment.h"

// Brings `assignment` into the form it is stored in, or says it is left out (false):
// - the layer must be 0 or 1, the key one of `layoutKeys` (any of 1 to 255 when the map is
//   empty), and never the Fn key, which cannot be reassigned;
// - type 1 (disabled) stores value 1; type 2 needs a key or media code of 4 to 249 and keeps
//   modifier bits 0 to 15 only; type 3 needs a macro id above 0 (mapped by the import);
//   types 5, 6 and 7 need a value that names a mouse button, media function or Windows
//   function; types 8 to 11 need a parameter id above 0; type 12 needs a picker code of 500
//   or more and keeps its other two values; every other type is left out;
// - values a type does not use become 0.
// Layout value and texts are not looked at.
bool NormalizeImportedAssignment(KeyAssignment& assignment, const KeyPositionMap& layoutKeys);
