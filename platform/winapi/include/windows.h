#pragma once

// The Windows API stand-in's public header, as code written for Windows expects.

#include "winapi/Base.h"
#include "winapi/System.h"
#include "winapi/Ui.h"
