#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Shadows/ShadowSampling.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "VantorShadowsPb".
namespace ShadowsParam {
enum : ParamID {
    areaRadius = 100,
    areaShadows = 101,
    samples = 102,
};
} // namespace ShadowsParam

class Shadows;

struct ShadowsTraits {
    using Class = Shadows;
    using Base = ShadowType;
    static constexpr SClass_ID SUPER_CLASS_ID = SHADOW_TYPE_CLASS_ID;
};

/// The shadow type "VantorShadows" for 3ds Max's own standard and photometric lights: its
/// generator traces the shadow rays through the render core, optionally as the soft shadows of a
/// spherical emitter.
class Shadows : public PluginTemplate<ShadowsTraits> {
public:
    using PluginTemplate::PluginTemplate;

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }

    /// The rollout of the block in the light's shadow panel.
    ShadowParamDlg* CreateShadowParamDlg(Interface* ip) override;
    ShadowGenerator* CreateShadowGenerator(LightObject* light, ObjLightDesc* desc, ULONG flags) override;
    BOOL SupportStdMapInterface() override { return FALSE; }
    BOOL CanDoOmni() override { return TRUE; }
    int MapSize(TimeValue) override { return 512; }

    /// The generator of one light for one render. It keeps what its last update read, so that the
    /// render threads sample it at once without touching the block.
    class VantorShadowsGen : public ShadowGenerator {
    public:
        VantorShadowsGen(IParamBlock2* pb, ObjLightDesc* desc)
            : mBlock(pb)
            , mLightDesc(desc) {}

        int Update(TimeValue t, const RendContext& rc, RenderGlobalContext* rgc, Matrix3& lightToWorld, float aspect,
                   float param, float clipDist) override;
        /// The shadow transmission of a light-adapter context, kept in that context; every other
        /// context sees no shadowing.
        float Sample(ShadeContext& sc, Point3& normal, Color& color) override;
        const ShadowLight& light() const { return mLight; }

    private:
        IParamBlock2* mBlock;
        ObjLightDesc* mLightDesc;
        ShadowLight mLight;
    };
};

} // namespace Tulmar::Vantor
