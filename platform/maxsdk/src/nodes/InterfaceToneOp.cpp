#include "maxsdk/InterfaceToneOp.h"

#include "maxsdk/Effects.h"

namespace {

/// Holds the exposure control as reference 0.
class ToneOperatorHolder : public ToneOperatorInterface, public ReferenceMaker {
public:
    ToneOperatorHolder()
        : ToneOperatorInterface(TONE_OPERATOR_INTERFACE, L"ToneOperatorInterface", 0, nullptr, 0) {
        RegisterCOREInterface(this);
    }
    ~ToneOperatorHolder() override { UnRegisterCOREInterface(this); }

    using ToneOperatorInterface::GetInterface;
    ToneOperator* GetToneOperator() override { return mOp; }
    void SetToneOperator(ToneOperator* op) override { ReplaceReference(0, op); }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? mOp : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        // Only what SetToneOperator passed arrives here; the super class guards the downcast, which
        // cannot ask for the type's run-time information from this part of the library.
        if (i == 0) {
            mOp = target && target->SuperClassID() == TONE_OPERATOR_CLASS_ID ? static_cast<ToneOperator*>(target)
                                                                             : nullptr;
        }
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }

private:
    ToneOperator* mOp = nullptr;
};

// Listed with the core interfaces from the start, as the host's own interfaces are. Never destroyed:
// the exposure control it may hold must not outlive the reference system's own statics.
[[maybe_unused]] ToneOperatorHolder* const holder = new ToneOperatorHolder();

} // namespace
