#include "vantorui/ListerDialog.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A light row over plain fields, as the model's rows would be over a scene node.
class FakeLightRow final : public ILightListerNode {
public:
    explicit FakeLightRow(const char* name)
        : mName(String::fromAscii(name)) {}

    void setRowNumber(i32 row) override { mRow = row; }
    i32 getRowNumber() const override { return mRow; }
    bool isThisNode(const INode*) const override { return false; }
    void setRowChangedListener(RowChangedListener listener) override { mListener = std::move(listener); }
    String getName() const override { return mName; }
    void rename(const String& name) override { mName = name; }
    bool isSelected() const override { return mSelected; }
    void select(bool selected) override { mSelected = selected; }

    bool getEnabled() const override { return mEnabled; }
    void setEnabled(bool value) override { mEnabled = value, changed(120); }
    f32 getIntensity() const override { return 1.f; }
    void setIntensity(f32) override {}
    i32 getIntensityUnits() const override { return 0; }
    void setIntensityUnits(i32) override {}
    i32 getColorMode() const override { return 0; }
    void setColorMode(i32) override {}
    Rgb getColor() const override { return Rgb(1.f); }
    void setColor(const Rgb&) override {}
    f32 getTemperature() const override { return 6500.f; }
    void setTemperature(f32) override {}
    i32 getShape() const override { return 0; }
    void setShape(i32) override {}
    bool getTwoSidedEmission() const override { return false; }
    void setTwoSidedEmission(bool) override {}
    f32 getDirectionality() const override { return 0.f; }
    void setDirectionality(f32) override {}
    bool getVisibleDirectly() const override { return true; }
    void setVisibleDirectly(bool) override {}
    bool getVisibleInReflections() const override { return true; }
    void setVisibleInReflections(bool) override {}
    bool getVisibleInRefractions() const override { return true; }
    void setVisibleInRefractions(bool) override {}
    bool getVisibleCaustics() const override { return true; }
    void setVisibleCaustics(bool) override {}
    bool getOccludeOtherLights() const override { return true; }
    void setOccludeOtherLights(bool) override {}
    bool getIesEnabled() const override { return false; }
    void setIesEnabled(bool) override {}

    bool hasListener() const { return bool(mListener); }

private:
    void changed(i32 paramId) {
        if (mListener) {
            mListener(RowChange{80, paramId});
        }
    }

    String mName;
    i32 mRow = -1;
    bool mSelected = false;
    bool mEnabled = true;
    RowChangedListener mListener;
};

template <typename T> class FakeRows final : public INodeLister<T> {
public:
    using Callback = typename INodeLister<T>::RowsCallback;
    void setRowsAddedCallback(Callback callback) override { mAdded = std::move(callback); }
    void addRows(const Stack<SharedPtr<T>>& rows) override {
        if (mAdded) {
            mAdded(rows);
        }
    }
    void setRowsRemovedCallback(Callback callback) override { mRemoved = std::move(callback); }
    void removeRows(const Stack<SharedPtr<T>>& rows) override {
        if (mRemoved) {
            mRemoved(rows);
        }
    }
    bool connected() const { return bool(mAdded) && bool(mRemoved); }

private:
    Callback mAdded;
    Callback mRemoved;
};

class FakeLightLister final : public ILightLister {
public:
    FakeRows<ILightListerNode> rows;
    void setRowsAddedCallback(RowsCallback callback) override { rows.setRowsAddedCallback(std::move(callback)); }
    void addRows(const Stack<SharedPtr<ILightListerNode>>& added) override { rows.addRows(added); }
    void setRowsRemovedCallback(RowsCallback callback) override { rows.setRowsRemovedCallback(std::move(callback)); }
    void removeRows(const Stack<SharedPtr<ILightListerNode>>& removed) override { rows.removeRows(removed); }
};

class FakeScatterLister final : public IScatterLister {
public:
    FakeRows<IScatterListerNode> rows;
    void setRowsAddedCallback(RowsCallback callback) override { rows.setRowsAddedCallback(std::move(callback)); }
    void addRows(const Stack<SharedPtr<IScatterListerNode>>& added) override { rows.addRows(added); }
    void setRowsRemovedCallback(RowsCallback callback) override { rows.setRowsRemovedCallback(std::move(callback)); }
    void removeRows(const Stack<SharedPtr<IScatterListerNode>>& removed) override { rows.removeRows(removed); }
};

/// A scene of two lights and no scatters.
class FakeLister final : public ILister {
public:
    SharedPtr<IScatterLister> getScatterLister() override { return scatters; }
    SharedPtr<ILightLister> getLightLister() override { return lights; }
    void refresh() override {
        ++refreshes;
        lights->addRows({first, second});
    }

    SharedPtr<FakeLightLister> lights = makeShared<FakeLightLister>();
    SharedPtr<FakeScatterLister> scatters = makeShared<FakeScatterLister>();
    SharedPtr<FakeLightRow> first = makeShared<FakeLightRow>("Light001");
    SharedPtr<FakeLightRow> second = makeShared<FakeLightRow>("Light002");
    i32 refreshes = 0;
};

HWND parentWindow() {
    return reinterpret_cast<HWND>(0x20);
}

class ListerDialogFixture : public testing::Test {
protected:
    ~ListerDialogFixture() override {
        if (const SharedPtr<ListerDialog> open = ListerDialog::getOpen()) {
            open->close();
        }
    }
    SharedPtr<FakeLister> mModel = makeShared<FakeLister>();
};

} // namespace

TEST_F(ListerDialogFixture, OpeningListsTheSceneRowsInOrder) {
    launchListerDialog(mModel, parentWindow(), 1);
    const SharedPtr<ListerDialog> dialog = ListerDialog::getOpen();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getParent(), parentWindow());
    EXPECT_EQ(dialog->getTab(), 1);
    EXPECT_EQ(mModel->refreshes, 1);
    const Stack<SharedPtr<ILightListerNode>> rows = dialog->getLightRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->getName(), String::fromAscii("Light001"));
    EXPECT_EQ(rows[1]->getRowNumber(), 1);
    EXPECT_EQ(dialog->getScatterRows().size(), 0);
}

TEST_F(ListerDialogFixture, RowsAddedAndRemovedLaterKeepTheNumberingDense) {
    launchListerDialog(mModel, parentWindow(), 0);
    const SharedPtr<ListerDialog> dialog = ListerDialog::getOpen();
    const SharedPtr<FakeLightRow> third = makeShared<FakeLightRow>("Light003");
    mModel->lights->addRows({third});
    ASSERT_EQ(dialog->getLightRows().size(), 3);
    EXPECT_EQ(third->getRowNumber(), 2);

    mModel->lights->removeRows({mModel->first});
    const Stack<SharedPtr<ILightListerNode>> rows = dialog->getLightRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->getName(), String::fromAscii("Light002"));
    EXPECT_EQ(mModel->second->getRowNumber(), 0);
    EXPECT_EQ(third->getRowNumber(), 1);
    EXPECT_FALSE(mModel->first->hasListener());
}

TEST_F(ListerDialogFixture, RowChangesAreRecordedWithTheRowNumber) {
    launchListerDialog(mModel, parentWindow(), 0);
    const SharedPtr<ListerDialog> dialog = ListerDialog::getOpen();
    dialog->getLightRows()[1]->setEnabled(false);
    const auto changes = dialog->getRowChanges();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].first, 1);
    EXPECT_EQ(changes[0].second.message, 80);
    EXPECT_EQ(changes[0].second.paramId, 120);
}

TEST_F(ListerDialogFixture, ClosingDisconnectsTheModelAndReleasesIt) {
    launchListerDialog(mModel, parentWindow(), 0);
    const SharedPtr<ListerDialog> dialog = ListerDialog::getOpen();
    dialog->close();
    EXPECT_FALSE(ListerDialog::getOpen());
    EXPECT_FALSE(mModel->lights->rows.connected());
    EXPECT_FALSE(mModel->first->hasListener());
    EXPECT_EQ(dialog->getLightRows().size(), 0);

    const WeakPtr<FakeLister> model = mModel;
    mModel.reset();
    EXPECT_FALSE(model.lock());
}

TEST_F(ListerDialogFixture, ASecondLaunchReplacesTheOpenDialog) {
    launchListerDialog(mModel, parentWindow(), 0);
    const SharedPtr<ListerDialog> first = ListerDialog::getOpen();
    const SharedPtr<FakeLister> other = makeShared<FakeLister>();
    launchListerDialog(other, parentWindow(), 1);
    EXPECT_NE(ListerDialog::getOpen().get(), first.get());
    EXPECT_FALSE(mModel->lights->rows.connected());
    EXPECT_TRUE(other->lights->rows.connected());

    launchListerDialog(nullptr, parentWindow(), 0);
    EXPECT_EQ(ListerDialog::getOpen()->getTab(), 1);
}
