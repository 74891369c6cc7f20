// The visualizer's colour patterns (modes 0 to 20): plain colours, vertical gradients, moving
// rainbows and colour wheels, drawn at a brightness into a spectrum image. Patterns that move
// take the hue phase in degrees; unknown modes draw black.
#pragma once

#include "lighting/spectrum_image.h"

inline constexpr int kPatternModes = 21;

// Brightness is 0 to 100 (held to that range).
void RenderPattern(int mode, int brightness, float phase, SpectrumImage& image);

// True for the patterns whose picture changes with the phase.
bool PatternMoves(int mode);
