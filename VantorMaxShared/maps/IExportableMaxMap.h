#pragma once

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/data/GroupObject.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

/// The base of render-core maps backed by a 3ds Max map: it names the map for the data-object
/// database after the 3ds Max class ("Darvo.MaxTexmap<" class name ">") and can carry a snapshot of
/// the 3ds Max map's parameter block for export. Such maps only exist for a running conversion and
/// are never loaded from a stream.
class IExportableMaxMap : public IMap {
public:
    explicit IExportableMaxMap(Texmap& texmap);

    String getClassName() const override { return mTypeName; }
    /// The stored parameter-block snapshot; null until the converter assigns one.
    DataObjects::GroupObject* dataGroup() override { return mStoredData ? &*mStoredData : nullptr; }
    /// Stops: such maps are never read from a stream.
    void loadInternalData(IDeserializer& deserializer) override;

    /// Keeps `data` as the map's stored data (a snapshot of its 3ds Max parameter block).
    void setStoredData(DataObjects::GroupObject data) { mStoredData = std::move(data); }

private:
    String mTypeName;
    Optional<DataObjects::GroupObject> mStoredData;
};

} // namespace Tulmar::Vantor
