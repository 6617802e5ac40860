#pragma once

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/data/EntityHolder.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Pixel.h"

namespace Tulmar {
class IMap;
}

namespace Tulmar::Vantor {

/// Its registration makes a render-core map handle known as a property type.
struct DummyIMapHolderUser : DataObjects::Group<DummyIMapHolderUser> {
    DataObjects::PropertyLocator<EntityHolder<IMap>> forceRegistration{*this, u"forceRegistration"};
};

/// A 3ds Max bitmap as a property value: its file, size and gamma.
struct MaxBitmapInfo : DataObjects::Group<MaxBitmapInfo> {
    DataObjects::PropertyLocator<Io::Path> fileName{*this, u"fileName"};
    /// Each component is kept at 0 or above.
    DataObjects::PropertyLocator<Pixel> resolution{*this, u"resolution", DataObjects::MinimumValue<Pixel>(Pixel{0, 0})};
    DataObjects::PropertyLocator<f32> gamma{*this, u"gamma", DataObjects::DefaultValue<f32>(1.f)};
};

/// A scene node as a property value: the class it reports and its name.
struct MaxINodeInfo : DataObjects::Group<MaxINodeInfo> {
    DataObjects::PropertyLocator<String> nodeClass{*this, u"nodeClass"};
    DataObjects::PropertyLocator<String> nodeName{*this, u"nodeName"};
};

/// How a snapshot turns a texmap into a render-core map: the texmap converter's conversion (with the
/// caller's options). An empty result for a null texmap.
using TexmapConversion = Function<SharedPtr<IMap>(Texmap*)>;

/// The group type of the layout of `block` ("Darvo.MaxParamBlock<class.block>", versioned by the
/// block description's version, else by its parameter count), made on first use and shared by every
/// block of that name and version. Null when no parameter has a supported type.
const DataObjects::GroupTypeDefinition* maxParamBlockGroupDefinition(IParamBlock2* block);

/// A snapshot of `block` at t as a value of its group type; texmaps are converted with `convert`.
/// Empty for a null block or one without a group type.
Optional<DataObjects::GroupObject> storeMaxParamBlockValue(IParamBlock2* block, TimeValue t,
                                                           const TexmapConversion& convert);

/// What the property names of parameter-block groups begin with, before the parameter's id.
const String& paramIdPropertyPrefix();

/// The ParamID a property of a parameter-block group stands for: the number after "paramId_", else
/// the parameter of that internal name; -1 when there is none.
ParamID paramIdOfProperty(IParamBlock2* block, const DataObjects::PropertyDefinition& property);

/// One bitmap or node entry of a block; defaults (empty) when the entry holds none.
MaxBitmapInfo readBitmapParam(IParamBlock2* block, ParamID id, TimeValue t, int tab);
MaxINodeInfo readNodeParam(IParamBlock2* block, ParamID id, TimeValue t, int tab);

} // namespace Tulmar::Vantor
