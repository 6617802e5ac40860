#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Passes one of its inputs through unchanged: the one at "index".
class SelectMap : public IMap {
public:
    struct SelectMapData : DataObjects::Group<SelectMapData> {
        DataObjects::ListPropertyLocator<ColorOrMap> inputMaps{*this, u"inputMaps"};
        DataObjects::PropertyLocator<i32> index{*this, u"index"};
    };

    SelectMapData& data() { return mData; }
    const SelectMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    /// The selected input prepared; an index outside the inputs (which the texmap never builds) selects black.
    void prepareForRendering() const override;

private:
    SelectMapData mData;
    mutable PreparedColorOrMap mSelected;
};

} // namespace Tulmar
