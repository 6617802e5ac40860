/*
 * Checks which colours a node gets for its display and its icon, depending on whether it is
 * dependent, selected or frozen. The fixture first sets the host's interface colours to known
 * values, and each table row then puts a node into one combination of states and asks the display,
 * state and icon functions. Display and icon rank the states differently, so a row gives both
 * colours.
 */
#include "VantorMaxShared/NodeColors.h"

#include "HelpersFixture.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class NodeColorsTest : public HelpersTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        MaxStandIn::setUIColor(COLOR_SELECTION, RGB(255, 255, 255));
        MaxStandIn::setUIColor(COLOR_FREEZE, RGB(0, 0, 255));
        ColorMan()->SetColor(DEPENDENT_NODE_COLOR, RGB(255, 0, 255));
    }
};

const Color white(1.f, 1.f, 1.f);
const Color blue(0.f, 0.f, 1.f);
const Color magenta(1.f, 0.f, 1.f);
const Color wire(1.f, 0.f, 0.f);

} // namespace

TEST_F(NodeColorsTest, StatesOverrideTheWireColourInTheirOrder) {
    struct Case {
        const char* name;
        bool dependent, selected, frozen;
        Color display;
        bool hasState;
        Color icon;
    };
    // For the icon, selected comes first, frozen and dependent both give the freeze colour, and a
    // plain node is yellow instead of its wire colour.
    const Case cases[] = {
        {"plain", false, false, false, wire, false, Color(1.f, 1.f, 0.f)},
        {"frozen", false, false, true, blue, true, blue},
        {"selected beats frozen", false, true, true, white, true, white},
        {"dependent beats selected", true, true, false, magenta, true, white},
        {"dependent icon is frozen", true, false, false, magenta, true, blue},
    };
    for (const Case& c : cases) {
        INode* n = node(L"n");
        n->SetWireColor(RGB(255, 0, 0));
        n->setDependent(c.dependent);
        n->setSelected(c.selected);
        n->Freeze(c.frozen);
        EXPECT_EQ(nodeDisplayColor(n), c.display) << c.name;
        // Holds no value for a plain node, which tells callers that the display colour is just the
        // wire colour.
        const Optional<AColor> state = nodeStateColor(n);
        EXPECT_EQ(state.has_value(), c.hasState) << c.name;
        if (state) {
            EXPECT_EQ(*state, AColor(c.display, 1.f)) << c.name;
        }
        EXPECT_EQ(nodeIconColor(n, true), c.icon) << c.name;
    }
}

TEST_F(NodeColorsTest, AnIconThatIsOffIsBlack) {
    INode* n = node(L"light");
    EXPECT_EQ(nodeIconColor(n, false), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(nodeIconColor(nullptr, true), Color(1.f, 1.f, 0.f));
}
