// Joins the two pattern pictures into the visualizer's output: a bar per column, grown from
// the bottom row to the height of the display spectrum, in the foreground pattern over the
// background pattern.
#pragma once

#include "lighting/spectrum_analyser.h"
#include "lighting/spectrum_image.h"

// Pixel (a, r) is the foreground's when display[a] > (64 - r) / 64, else the background's.
void ComposeSpectrum(const Spectrum& display, const SpectrumImage& foreground,
                     const SpectrumImage& background, SpectrumImage& out);
