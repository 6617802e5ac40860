#pragma once

#include "tulmar/core/Stack.h"

namespace Tulmar::Vantor::PropertyGroups {

/// Fills the lists once; later calls change nothing. Call before any list is read.
void build();

const Stack<i32>& denoise();
const Stack<i32>& lightMix();
const Stack<i32>& bloomGlare();
const Stack<i32>& toneMapping();
const Stack<i32>& sharpenBlur();
/// denoise, bloomGlare, toneMapping and sharpenBlur, in this order.
const Stack<i32>& postProcess();
/// postProcess, then lightMix: every setting that travels with an image.
const Stack<i32>& all();

} // namespace Tulmar::Vantor::PropertyGroups
