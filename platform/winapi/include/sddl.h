#pragma once

// Security descriptors from their text form, as code written for Windows expects.

#include "winapi/Security.h"
