#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"

class INode;

namespace Tulmar::Vantor {

/// What changed in a row: the host's reference message (80 for a parameter change) and, for that message, the
/// parameter's id.
struct RowChange {
    i32 message = 0;
    i32 paramId = 0;
};
using RowChangedListener = Function<void(const RowChange&)>;

/// One scene node shown as a row of the lister dialog.
class IListerNode : public Object {
public:
    virtual void setRowNumber(i32 row) = 0;
    virtual i32 getRowNumber() const = 0;
    virtual bool isThisNode(const INode* node) const = 0;
    virtual void setRowChangedListener(RowChangedListener listener) = 0;
    virtual String getName() const = 0;
    virtual void rename(const String& name) = 0;
    virtual bool isSelected() const = 0;
    virtual void select(bool selected) = 0;
};

/// A row of the lights tab. The pairs read and write one parameter of the light; the units, colour mode, colour
/// and shape setters also adjust the parameters that depend on them.
class ILightListerNode : public IListerNode {
public:
    virtual bool getEnabled() const = 0;
    virtual void setEnabled(bool value) = 0;
    virtual f32 getIntensity() const = 0;
    virtual void setIntensity(f32 value) = 0;
    virtual i32 getIntensityUnits() const = 0;
    virtual void setIntensityUnits(i32 value) = 0;
    virtual i32 getColorMode() const = 0;
    virtual void setColorMode(i32 value) = 0;
    /// The colour the light emits in its current colour mode.
    virtual Rgb getColor() const = 0;
    virtual void setColor(const Rgb& value) = 0;
    virtual f32 getTemperature() const = 0;
    virtual void setTemperature(f32 value) = 0;
    virtual i32 getShape() const = 0;
    virtual void setShape(i32 value) = 0;
    virtual bool getTwoSidedEmission() const = 0;
    virtual void setTwoSidedEmission(bool value) = 0;
    virtual f32 getDirectionality() const = 0;
    virtual void setDirectionality(f32 value) = 0;
    virtual bool getVisibleDirectly() const = 0;
    virtual void setVisibleDirectly(bool value) = 0;
    virtual bool getVisibleInReflections() const = 0;
    virtual void setVisibleInReflections(bool value) = 0;
    virtual bool getVisibleInRefractions() const = 0;
    virtual void setVisibleInRefractions(bool value) = 0;
    virtual bool getVisibleCaustics() const = 0;
    virtual void setVisibleCaustics(bool value) = 0;
    virtual bool getOccludeOtherLights() const = 0;
    virtual void setOccludeOtherLights(bool value) = 0;
    virtual bool getIesEnabled() const = 0;
    virtual void setIesEnabled(bool value) = 0;
};

/// A row of the scatter tab. The scatter-type, previz, point-cloud, surface-type, count, density and seed columns
/// read and write the parameter that the current scatter type uses; the instance count rebuilds the instances.
class IScatterListerNode : public IListerNode {
public:
    virtual bool getEnabled() const = 0;
    virtual void setEnabled(bool value) = 0;
    virtual i32 getScatterType() const = 0;
    virtual void setScatterType(i32 value) = 0;
    /// The names of the distribution objects, separated by ", ".
    virtual String getDistributionObjectNames() const = 0;
    /// The names of the scattered models, separated by ", ".
    virtual String getModelNames() const = 0;
    virtual i32 getPrevizType() const = 0;
    virtual void setPrevizType(i32 value) = 0;
    virtual i32 getDisplayCount() const = 0;
    virtual void setDisplayCount(i32 value) = 0;
    virtual f32 getPointCloudFraction() const = 0;
    virtual void setPointCloudFraction(f32 value) = 0;
    virtual i32 getMaximumCount() const = 0;
    virtual void setMaximumCount(i32 value) = 0;
    virtual i32 getSurfaceType() const = 0;
    virtual void setSurfaceType(i32 value) = 0;
    virtual i32 getCount() const = 0;
    virtual void setCount(i32 value) = 0;
    virtual bool getUseDensity() const = 0;
    virtual void setUseDensity(bool value) = 0;
    virtual f32 getDensitySize() const = 0;
    virtual void setDensitySize(f32 value) = 0;
    /// The scatter type and mode as shown to the user.
    virtual String getDistributionDescription() const = 0;
    virtual i32 getSeed() const = 0;
    virtual void setSeed(i32 value) = 0;
    virtual bool getTemporalConsistency() const = 0;
    virtual void setTemporalConsistency(bool value) = 0;
    virtual bool getCollisionDetection() const = 0;
    virtual void setCollisionDetection(bool value) = 0;
    virtual bool getAutomaticUpdates() const = 0;
    virtual void setAutomaticUpdates(bool value) = 0;
    virtual i32 getInstanceCount() = 0;
};

/// The rows of one tab. The dialog installs the two callbacks; the model calls `addRows` and `removeRows`, which
/// hand the rows to them.
template <typename T> class INodeLister : public Object {
public:
    using RowsCallback = Function<void(const Stack<SharedPtr<T>>&)>;

    virtual void setRowsAddedCallback(RowsCallback callback) = 0;
    virtual void addRows(const Stack<SharedPtr<T>>& rows) = 0;
    virtual void setRowsRemovedCallback(RowsCallback callback) = 0;
    virtual void removeRows(const Stack<SharedPtr<T>>& rows) = 0;
};

class ILightLister : public INodeLister<ILightListerNode> {};
class IScatterLister : public INodeLister<IScatterListerNode> {};

/// The model the lister dialog shows.
class ILister : public Object {
public:
    virtual SharedPtr<IScatterLister> getScatterLister() = 0;
    virtual SharedPtr<ILightLister> getLightLister() = 0;
    /// Lists the scene's rows again.
    virtual void refresh() = 0;
};

} // namespace Tulmar::Vantor
