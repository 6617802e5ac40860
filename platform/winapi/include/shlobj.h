#pragma once

// The shell's folder functions, as code written for Windows expects.

#include "winapi/KnownFolders.h"
