#pragma once

#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/SceneParser.h"

#include <memory>

namespace Tulmar::Vantor {

/// A scene parser over an empty host scene and a render core of its own, for an offline render at time 0 with
/// multithreaded parsing.
class ParserFixture : public RenderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    IMaxSettings& settings() { return mParams.getSettings(); }
    /// A node of `object` named `name` under the scene root.
    INode* addNode(const wchar_t* name, ::Object* object);

    SharedPtr<IRenderingCore> mCore;
    RenderParams mParams;
    ReferenceManager* mReferences = nullptr;
    std::unique_ptr<SceneParser> mParser;
};

} // namespace Tulmar::Vantor
