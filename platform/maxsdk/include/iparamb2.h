#pragma once

// Parameter blocks: descriptors, definitions, values, accessors, validators and controllers.

#include "maxsdk/Controller.h"
#include "maxsdk/PBAccessor.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/ParamBlockDesc.h"
#include "maxsdk/ParamBlockPostLoadInfo.h"
#include "maxsdk/ParamDef.h"
#include "maxsdk/ParamDimension.h"
#include "maxsdk/ParamTypes.h"
