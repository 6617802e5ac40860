// Scenes store and scripts reach parameters by their internal names: every parameter of every block of both
// plug-ins, loaded as 3ds Max loads them, must carry the name it is known by.

#include "BlockParamNames.h"

#include "max.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring wide(const char16_t* text) {
    std::wstring result;
    for (const char16_t* c = text; *c != 0; ++c) {
        result += wchar_t(*c);
    }
    return result;
}

/// The expected names by scope and parameter id.
std::map<std::pair<std::wstring, int>, std::wstring> expectedNames() {
    std::map<std::pair<std::wstring, int>, std::wstring> names;
    for (const BlockParamNames::Row& row : BlockParamNames::rows()) {
        names[{wide(row.scope), row.id}] = wide(row.name);
    }
    return names;
}

/// The renderer's two settings blocks are made at start-up from the render core's property catalogue, whose names
/// they take; no table of this test names them.
const std::set<std::wstring> CATALOGUE_BLOCKS = {L"VantorPb", L"VantorSystemPb"};

TEST(BlockParamNamesTest, EveryParameterOfEveryBlockOfBothPlugInsHasItsInternalName) {
    const auto expected = expectedNames();
    std::vector<std::wstring> drifts;
    int blocks = 0;
    for (const char* library : {VANTOR_UTILS_LIBRARY, VANTOR_RENDERER_LIBRARY}) {
        SCOPED_TRACE(library);
        HMODULE module = LoadLibraryW(std::filesystem::path(library).wstring().c_str());
        ASSERT_NE(module, nullptr);
        const auto count = reinterpret_cast<int (*)()>(GetProcAddress(module, "LibNumberClasses"));
        const auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(GetProcAddress(module, "LibClassDesc"));
        ASSERT_NE(count, nullptr);
        ASSERT_NE(classDesc, nullptr);
        for (int c = 0; c < count(); ++c) {
            auto* const desc = dynamic_cast<ClassDesc2*>(classDesc(c));
            if (!desc) {
                continue;
            }
            const std::wstring className = desc->ClassName();
            for (int b = 0; b < desc->NumParamBlockDescs(); ++b) {
                ParamBlockDesc2* const block = desc->GetParamBlockDesc(b);
                const std::wstring blockName = block->int_name.data();
                if (CATALOGUE_BLOCKS.contains(blockName)) {
                    continue;
                }
                ++blocks;
                // The most specific scope first: the block, the element class, then what all elements share.
                std::vector<std::wstring> scopes = {blockName, className};
                if (desc->SuperClassID() == RENDER_ELEMENT_CLASS_ID || desc->SuperClassID() == BAKE_ELEMENT_CLASS_ID) {
                    scopes.push_back(L"renderElement");
                }
                if (desc->SuperClassID() == BAKE_ELEMENT_CLASS_ID) {
                    scopes.push_back(L"bakeElement");
                }
                for (int p = 0; p < block->Count(); ++p) {
                    const ParamDef& def = block->GetParamDefByIndex(p);
                    const std::wstring actual = def.int_name.data();
                    const std::wstring where =
                        className + L" / " + blockName + L" / " + std::to_wstring(def.ID) + L" \"" + actual + L"\"";
                    const std::wstring* name = nullptr;
                    for (const std::wstring& scope : scopes) {
                        if (const auto found = expected.find({scope, int(def.ID)}); found != expected.end()) {
                            name = &found->second;
                            break;
                        }
                    }
                    if (!name) {
                        drifts.push_back(where + L": no known name");
                    } else if (*name != actual) {
                        drifts.push_back(where + L": should be \"" + *name + L"\"");
                    }
                }
            }
        }
    }
    EXPECT_GT(blocks, 0);
    std::wstring report;
    for (const std::wstring& drift : drifts) {
        report += drift + L"\n";
    }
    EXPECT_TRUE(drifts.empty()) << drifts.size() << " parameters:\n" << std::string(report.begin(), report.end());
}

} // namespace
