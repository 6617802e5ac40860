#pragma once

// Windows, messages, dialogs, standard controls and GDI: an in-memory window model.

#include "winapi/Base.h"
