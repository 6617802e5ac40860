#pragma once

#include "tulmar/core/String.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

#include <string>

namespace Tulmar {

/// The colour or value of a node's user property at the shading point: the attribute that the scene export wrote
/// for the property "name" (lower case), or the defaults where the object has no such property.
class UserPropertyMap : public IMap {
public:
    /// The group keeps the name it has in saved render-core scenes.
    struct UvwRandomizerData : DataObjects::Group<UvwRandomizerData> {
        DataObjects::PropertyLocator<String> name{*this, u"name"};
        DataObjects::PropertyLocator<ColorOrMap> defaultColor{
            *this, u"defaultColor", DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 0.f, 0.f)))};
        DataObjects::PropertyLocator<ColorOrMap> defaultMono{*this, u"defaultMono"};
    };

    UvwRandomizerData& data() { return mData; }
    const UvwRandomizerData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The attribute key's text as prepared: the user-property prefix and the name in ASCII.
    const std::string& key() const { return mKey; }

    /// The property's colour with alpha 1, else the default colour.
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    /// The mean of the property's colour, else the default value.
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    /// The default colour's bump: properties have none.
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    /// The property's four floats at the point, or null.
    const f32* lookUp(const IShadeContext& context) const;

    UvwRandomizerData mData;
    mutable std::string mKey;
    // The key's constant prefix is hashed once; the name's bytes at every evaluation.
    mutable u64 mPrefixState = 0;
    mutable PreparedColorOrMap mDefaultColor;
    mutable PreparedColorOrMap mDefaultMono;
};

} // namespace Tulmar
