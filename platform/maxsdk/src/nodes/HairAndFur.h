#pragma once

// 3ds Max's Hair and Fur modifier as the host offers it (see HairAndFur.cpp).

#include "maxsdk/ClassDesc.h"

ClassDesc* GetHairAndFurModDesc();
