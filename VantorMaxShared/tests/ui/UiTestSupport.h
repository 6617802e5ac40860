#pragma once

#include "max.h"

#include "tulmar/win/Module.h"

#include <winapi/UiStandIn.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace UiTest {

/// The test program's own module: the shared layer reads its string resources from it.
inline HINSTANCE module() {
    return Tulmar::WinApi::getMyModuleHandle();
}

/// Holds one parameter block as reference 0, as a plug-in object does.
class BlockOwner : public ReferenceTarget {
public:
    ~BlockOwner() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    IParamBlock2* block = nullptr;
};

/// A control of a test dialog template.
inline WinApiStandIn_DialogControl control(const int id, const wchar_t* cls, const DWORD style = 0) {
    return WinApiStandIn_DialogControl{id, cls, DWORD(WS_VISIBLE | style), L"", 0, 0, 40, 12};
}

/// Registers the dialog template `id` of the test module with `controls`.
inline void addDialog(const int id, std::vector<WinApiStandIn_DialogControl> controls) {
    WinApiStandIn_DialogTemplate dialog{WS_CHILD | WS_VISIBLE, 0, L"", 0, 0, 200, 160, std::move(controls)};
    ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(module(), MAKEINTRESOURCEW(id), dialog));
}

/// A clean window model with the custom control classes, an empty undo history and a fresh scene.
class UiTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        WinApiStandIn_reset();
        InitCustomControls(module());
        theHold.Reset();
        GetLogSys()->clear();
    }
    void TearDown() override {
        theHold.Reset();
        WinApiStandIn_reset();
    }

    /// A block of `desc` held by a new owner.
    IParamBlock2* makeBlock(ParamBlockDesc2& desc) {
        owners.push_back(std::make_unique<BlockOwner>());
        owners.back()->ReplaceReference(0, CreateParameterBlock2(&desc, owners.back().get()));
        return owners.back()->block;
    }

    /// The texts of the error entries of the host's log.
    static std::vector<MSTR> loggedErrors() {
        std::vector<MSTR> texts;
        for (const LogSys::Entry& entry : GetLogSys()->entries()) {
            if (entry.type == SYSLOG_ERROR) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }

    std::vector<std::unique_ptr<BlockOwner>> owners;
};

} // namespace UiTest
