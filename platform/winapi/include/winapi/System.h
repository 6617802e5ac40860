#pragma once

// Environment, registry, modules, resources, known folders and files.

#include "winapi/Base.h"
