#pragma once

// The rows of the scene lister: one object per light or scatter node, reading and writing parameter block 0 of the
// node's object and reporting the node's changes to the dialog through the main-thread queue.

#include "vantorui/Lister.h"

#include "max.h"

#include <memory>

namespace Tulmar::Vantor {

inline const Class_ID LISTER_LIGHT_CLASS_ID(0x423045e5, 0x294c5879);
inline const Class_ID LISTER_SCATTER_CLASS_ID(0x63b20069, 0x325e5220);

/// Whether `node`'s object, evaluated at the current time, is of class `id`.
bool isNodeOfClass(INode* node, const Class_ID& id);

/// How the validity of an object at `t` stands: 1 without an object to ask, 2 for an empty interval, 3 when `t` lies
/// outside it, 4 when it covers more than one tick, else 0.
i32 validityClass(::Object* object, TimeValue t);

class NodeChangeNotifier;

/// What every row has: its node (held weakly: null once the node is gone), its row number and the dialog's listener.
class ListerNode {
public:
    ListerNode(INode* node, bool scatter);
    virtual ~ListerNode();
    ListerNode(const ListerNode&) = delete;
    ListerNode& operator=(const ListerNode&) = delete;

    /// Null once the node has been deleted.
    INode* node() const;

protected:
    /// Parameter block 0 of the node's object; null without one.
    IParamBlock2* block() const;
    bool getBool(ParamID id) const;
    i32 getInt(ParamID id) const;
    f32 getFloat(ParamID id) const;
    /// Each write redraws the views.
    void setBool(ParamID id, bool value);
    void setInt(ParamID id, i32 value);
    void setFloat(ParamID id, f32 value);
    void setColor(ParamID id, const Color& value);

    // The common slots, which the row classes forward to.
    void setRow(i32 row) { mRow = row; }
    i32 row() const { return mRow; }
    bool isNode(const INode* node) const { return node != nullptr && node == this->node(); }
    void setListener(RowChangedListener listener);
    String name() const;
    void renameNode(const String& name);
    bool selected() const;
    void selectNode(bool selected);

private:
    struct ListenerBox {
        RowChangedListener listener;
    };

    i32 mRow = -1;
    // Shared with the notifier's queued events, which must see when the row is gone.
    std::shared_ptr<ListenerBox> mListener;
    std::unique_ptr<NodeChangeNotifier> mNotifier;

    friend class NodeChangeNotifier;
};

/// The common slots of `Interface` over `ListerNode`.
template <typename Interface> class ListerRow : public Interface, public ListerNode {
public:
    using ListerNode::ListerNode;

    void setRowNumber(const i32 row) override { setRow(row); }
    i32 getRowNumber() const override { return row(); }
    bool isThisNode(const INode* node) const override { return isNode(node); }
    void setRowChangedListener(RowChangedListener listener) override { setListener(std::move(listener)); }
    String getName() const override { return name(); }
    void rename(const String& name) override { renameNode(name); }
    bool isSelected() const override { return selected(); }
    void select(const bool selected) override { selectNode(selected); }
};

class LightListerNode final : public ListerRow<ILightListerNode> {
public:
    explicit LightListerNode(INode* node)
        : ListerRow(node, false) {}

    bool getEnabled() const override;
    void setEnabled(bool value) override;
    f32 getIntensity() const override;
    void setIntensity(f32 value) override;
    i32 getIntensityUnits() const override;
    void setIntensityUnits(i32 value) override;
    i32 getColorMode() const override;
    void setColorMode(i32 value) override;
    Rgb getColor() const override;
    void setColor(const Rgb& value) override;
    f32 getTemperature() const override;
    void setTemperature(f32 value) override;
    i32 getShape() const override;
    void setShape(i32 value) override;
    bool getTwoSidedEmission() const override;
    void setTwoSidedEmission(bool value) override;
    f32 getDirectionality() const override;
    void setDirectionality(f32 value) override;
    bool getVisibleDirectly() const override;
    void setVisibleDirectly(bool value) override;
    bool getVisibleInReflections() const override;
    void setVisibleInReflections(bool value) override;
    bool getVisibleInRefractions() const override;
    void setVisibleInRefractions(bool value) override;
    bool getVisibleCaustics() const override;
    void setVisibleCaustics(bool value) override;
    bool getOccludeOtherLights() const override;
    void setOccludeOtherLights(bool value) override;
    bool getIesEnabled() const override;
    void setIesEnabled(bool value) override;
};

class ScatterListerNode final : public ListerRow<IScatterListerNode> {
public:
    explicit ScatterListerNode(INode* node)
        : ListerRow(node, true) {}

    bool getEnabled() const override;
    void setEnabled(bool value) override;
    i32 getScatterType() const override;
    void setScatterType(i32 value) override;
    String getDistributionObjectNames() const override;
    String getModelNames() const override;
    i32 getPrevizType() const override;
    void setPrevizType(i32 value) override;
    i32 getDisplayCount() const override;
    void setDisplayCount(i32 value) override;
    f32 getPointCloudFraction() const override;
    void setPointCloudFraction(f32 value) override;
    i32 getMaximumCount() const override;
    void setMaximumCount(i32 value) override;
    i32 getSurfaceType() const override;
    void setSurfaceType(i32 value) override;
    i32 getCount() const override;
    void setCount(i32 value) override;
    bool getUseDensity() const override;
    void setUseDensity(bool value) override;
    f32 getDensitySize() const override;
    void setDensitySize(f32 value) override;
    String getDistributionDescription() const override;
    i32 getSeed() const override;
    void setSeed(i32 value) override;
    bool getTemporalConsistency() const override;
    void setTemporalConsistency(bool value) override;
    bool getCollisionDetection() const override;
    void setCollisionDetection(bool value) override;
    bool getAutomaticUpdates() const override;
    void setAutomaticUpdates(bool value) override;
    i32 getInstanceCount() override;

private:
    bool inVolume() const;
    String nodeNames(ParamID list) const;
};

} // namespace Tulmar::Vantor
