#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Keeps chosen steps of the render's colour mapping off an input. This library holds the data and the undoing of
/// the steps (unmapIfNotAffected); the evaluation, preparation and registration are the plug-in's, which defines
/// the members declared here.
class TonemapControlMap : public IMap {
public:
    struct TonemapControlMapData : DataObjects::Group<TonemapControlMapData> {
        DataObjects::PropertyLocator<ColorOrMap> inputMap{*this, u"inputMap"};
        DataObjects::PropertyLocator<bool> exposureAffected{*this, u"exposureAffected",
                                                            DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<bool> lutAffected{*this, u"lutAffected", DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<bool> toneMappingAffected{*this, u"toneMappingAffected",
                                                               DataObjects::DefaultValue(true)};
    };

    TonemapControlMapData& data() { return mData; }
    const TonemapControlMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// The colour that the unaffected mapping steps will turn back into `color`. The shading point carries no
    /// colour-mapping settings, so every step counts as the identity and the colour is returned unchanged.
    Rgb unmapIfNotAffected(const Rgb& color, const IShadeContext& context) const;

private:
    TonemapControlMapData mData;
    mutable PreparedColorOrMap mInput;
    mutable bool mExposureAffected = true;
    mutable bool mLutAffected = true;
    mutable bool mToneMappingAffected = true;
};

} // namespace Tulmar
