/*
 * Hands reportSlaveMessage the XML a slave may send and checks where it ends up. The text of an
 * Error element becomes error 38 under the slave's name, and well-formed XML without such an
 * element is shown whole under the same number. Malformed or oversized input is dropped with a
 * line in the log and opens no message.
 */
#include "VantorMax/core/DrSlaveMessage.h"

#include "VantorMax/tests/dr/DrFixture.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor::DrTesting {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DrSlaveMessageTest : public DrFixture {};

TEST_F(DrSlaveMessageTest, ErrorElementIsReportedAsMessage38) {
    reportSlaveMessage(u"render-07", u"<Message><Error>Texture 'wood.png' missing</Error></Message>");
    EXPECT_THAT(messages(), ElementsAre("38: Slave 'render-07' reported error:\nTexture 'wood.png' missing\nThe image "
                                        "may come out wrong (e.g. darker or missing objects) because of this."));
}

TEST_F(DrSlaveMessageTest, WellFormedMessageWithoutErrorIsUnrecognized) {
    reportSlaveMessage(u"render-07", u"<Message><Progress>12</Progress></Message>");
    EXPECT_THAT(messages(), ElementsAre("38: Slave 'render-07' sent unrecognized message. Maybe Vantor version "
                                        "mismatch? Message:\n<Message><Progress>12</Progress></Message>"));
}

TEST_F(DrSlaveMessageTest, EntitiesOfAPeerAreNeverExpanded) {
    // The declaration gives the entity a replacement text, but the report has to keep the
    // reference as it was written, so a slave cannot make a message grow through its own
    // declarations.
    reportSlaveMessage(u"render-07", u"<!DOCTYPE m [<!ENTITY big \"expanded\">]><m><Error>&big;</Error></m>");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0], HasSubstr("reported error:\n&big;\n"));
}

TEST_F(DrSlaveMessageTest, MalformedOrOversizedMessagesAreLoggedAndDropped) {
    // The last case goes over the limit by its tags alone: 10 characters before the filling and 12
    // after it. That is the 22 added to the limit in the log text expected below.
    const String cases[] = {
        u"<Message><Error>unclosed</Message>",
        u"not xml at all",
        u"",
        u"<m><Error>" + String(i32(MAX_SLAVE_MESSAGE_BYTES), u'x') + u"</Error></m>",
    };
    for (const String& message : cases) {
        reportSlaveMessage(u"render-07", message);
    }
    // One window collects the messages of the whole loop, so this single check covers the four
    // cases.
    EXPECT_TRUE(messages().empty());
    EXPECT_THAT(mainLog(), HasSubstr("Slave 'render-07' sent a malformed message; it was dropped"));
    EXPECT_THAT(mainLog(),
                HasSubstr("Slave 'render-07' sent a message of " + std::to_string(MAX_SLAVE_MESSAGE_BYTES + 22) +
                          " bytes, more than a slave message may have; it was dropped."));
}

} // namespace
} // namespace Tulmar::Vantor::DrTesting
