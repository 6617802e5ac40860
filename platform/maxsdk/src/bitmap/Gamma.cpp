/*
 * Defines the global gammaMgr object, built with its default constructor.
 */
#include "maxsdk/Gamma.h"

GammaMgr gammaMgr;
