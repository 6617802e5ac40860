#pragma once

// The Windows API stand-in's public header, as code written for Windows expects.

#include "winapi/Base.h"
#include "winapi/CRuntime.h"
#include "winapi/Com.h"
#include "winapi/Console.h"
#include "winapi/Files.h"
#include "winapi/Keyboard.h"
#include "winapi/KnownFolders.h"
#include "winapi/Machine.h"
#include "winapi/MessageBox.h"
#include "winapi/Process.h"
#include "winapi/Security.h"
#include "winapi/System.h"
#include "winapi/Ui.h"
