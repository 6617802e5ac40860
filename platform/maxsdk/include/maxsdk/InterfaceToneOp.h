#pragma once

// The exposure control the scene uses, as a core interface.

#include "maxsdk/CoreInterfaces.h"

class ToneOperator;

#define TONE_OPERATOR_INTERFACE Interface_ID(0x1563269c, 0x7ec41d84)

/// Reached through GetCOREInterface(TONE_OPERATOR_INTERFACE). The scene has at most one exposure
/// control; the interface holds it as a reference, so a deleted one reads as null.
class ToneOperatorInterface : public FPStaticInterface {
public:
    /// Null when the scene has no exposure control.
    virtual ToneOperator* GetToneOperator() = 0;
    /// Installs `op` (taken over; null removes it); the former one is deleted unless something else
    /// holds it.
    virtual void SetToneOperator(ToneOperator* op) = 0;

protected:
    using FPStaticInterface::FPStaticInterface;
};
