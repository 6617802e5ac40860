#pragma once

// The host SDK stand-in's umbrella header.

#include "maxsdk/Animatable.h"
#include "maxsdk/ClassDesc.h"
#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/DllDir.h"
#include "maxsdk/Exceptions.h"
#include "maxsdk/FPValue.h"
#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Ids.h"
#include "maxsdk/MaterialBrowser.h"
#include "maxsdk/Matrix3.h"
#include "maxsdk/MaxScript.h"
#include "maxsdk/MaxScriptValues.h"
#include "maxsdk/Point.h"
#include "maxsdk/Reference.h"
#include "maxsdk/Scene.h"
#include "maxsdk/Strings.h"
#include "maxsdk/Tab.h"
#include "maxsdk/Time.h"
#include "maxsdk/Types.h"

#include "iparamb2.h"
