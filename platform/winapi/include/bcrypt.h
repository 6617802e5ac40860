#pragma once

// Cryptographic primitives, as code written for Windows expects.

#include "winapi/Random.h"
