#pragma once

#include "VantorMax/core/RendererServices.h"

#include "vantor/props/SimpleSettings.h"

namespace Tulmar::Vantor::TestDoubles {

/// The settings store of a renderer: values in memory, the parameter block beside them.
class MaxSettingsDouble final : public IMaxSettings {
public:
    explicit MaxSettingsDouble(IParamBlock2* block = nullptr)
        : mBlock(block) {}
    Property getProperty(i32 id) const override { return mValues.getProperty(id); }
    void setProperty(i32 id, const Property& value) override { mValues.setProperty(id, value); }
    bool isSystemProperty(i32 id) const override { return mValues.isSystemProperty(id); }
    IParamBlock2* getParamBlock() const override { return mBlock; }
    void setPropertyAt(i32 id, const Property& value, i32 time, i32 tableIndex) override {
        mValues.setPropertyAt(id, value, time, tableIndex);
    }
    Property getPropertyAt(i32 id, i32 time, Interval* validity, i32 tableIndex) const override {
        return mValues.getPropertyAt(id, time, validity, tableIndex);
    }

    /// The role the store was made for (production or material editor).
    i32 role = 0;
    IParamBlock2* mBlock;

private:
    SimpleSettings mValues;
};

} // namespace Tulmar::Vantor::TestDoubles
