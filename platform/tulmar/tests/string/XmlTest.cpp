/*
 * Covers writing XML from a tree of nodes and parsing text back into a read-only tree. Writer
 * tests compare complete output in both layouts; reader tests look up children, attributes and
 * text in the parsed tree. Parsing returns either a document or an error message, never both, so
 * the tests check which one they have before using it. The remaining cases feed damaged or
 * extremely nested text and look at the message.
 */
#include "tulmar/string/XmlNode.h"
#include "tulmar/string/XmlReaderNode.h"

#include <gtest/gtest.h>

using namespace Tulmar;

namespace {

XmlNode gammaNode() {
    XmlNode root(u"Autodesk_3dsmax");
    root.addChild(u"max_version", u"2015");
    root.addChild(u"display_gamma", u"2.2");
    return root;
}

// ASSERT macros cannot be used in a function that returns a value, so a parse error is recorded as
// a failure and a small valid document is returned instead. The caller's lookup then gives null,
// and its own ASSERT ends the test.
XmlReaderNode parseOrFail(const String& text) {
    Expected<XmlReaderNode> document = XmlReaderNode::parse(text);
    if (!document) {
        ADD_FAILURE() << document.error();
        return XmlReaderNode::parse(u"<empty/>").value();
    }
    return std::move(document).value();
}

} // namespace

TEST(XmlWriter, UnformattedAndIndentedText) {
    EXPECT_EQ(gammaNode().toText(XmlLayout::UNFORMATTED),
              String(u"<Autodesk_3dsmax><max_version>2015</max_version><display_gamma>2.2</display_gamma>"
                     u"</Autodesk_3dsmax>"));
    // Indenting adds line breaks only between elements. A text such as `2015` stays on the line of
    // its tags, because white space there would become part of the text.
    EXPECT_EQ(gammaNode().toText(XmlLayout::INDENTED),
              String(u"<Autodesk_3dsmax>\n  <max_version>2015</max_version>\n  <display_gamma>2.2</display_gamma>\n"
                     u"</Autodesk_3dsmax>\n"));
}

TEST(XmlWriter, EscapesTextAndAttributes) {
    XmlNode node(u"Item", u"a < b & c");
    // Setting `name` again replaces its value but keeps its place, so it is still written before
    // `id`.
    node.setAttribute(u"name", u"\"quoted\"").setAttribute(u"id", u"1").setAttribute(u"name", u"x'y");
    node.addChild(u"Empty");
    EXPECT_EQ(node.toText(XmlLayout::UNFORMATTED),
              String(u"<Item name=\"x&apos;y\" id=\"1\">a &lt; b &amp; c<Empty/></Item>"));
}

TEST(XmlReader, WrittenDocumentReadsBack) {
    XmlNode root(u"Root");
    // The attribute is set on the new child that addChild returns, not on the root.
    root.addChild(u"Child", u"Tom & \"Jerry\" <3").setAttribute(u"k", u"v & w");
    // Both layouts must give the same text back, so indentation must not leak into the child.
    for (const XmlLayout layout : {XmlLayout::UNFORMATTED, XmlLayout::INDENTED}) {
        const XmlReaderNode document = parseOrFail(root.toText(layout));
        const XmlReaderNode* read = document.child(u"Root");
        ASSERT_NE(read, nullptr);
        const XmlReaderNode* child = read->child(u"Child");
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->text(), String(u"Tom & \"Jerry\" <3"));
        EXPECT_EQ(child->attribute(u"k"), Optional<String>(String(u"v & w")));
    }
}

TEST(XmlReader, NavigatesALayoutDocument) {
    // The text begins with a byte order mark, followed by a declaration and a comment. None of
    // these may show up as a node, which is why the document has exactly one child below.
    const String text = u"\xFEFF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                        u"<!-- saved layout -->\n"
                        u"<ADSK_CUI version='3'>\n"
                        u"  <CUIWindows>\n"
                        u"    <Window name=\"Vantor\"><Items><Item id=\"1\"/><Item id=\"2\"/></Items></Window>\n"
                        u"    <Other/>\n"
                        u"    <Window name=\"Main\"><Items/></Window>\n"
                        u"  </CUIWindows>\n"
                        u"  <Note><![CDATA[<raw> & text]]> and &#x41;&#66;&#x1F600;</Note>\n"
                        u"</ADSK_CUI>\n";
    const XmlReaderNode document = parseOrFail(text);
    // The parsed document is a nameless node around the root element, so the root is looked up as
    // its child.
    EXPECT_EQ(document.name(), String());
    ASSERT_EQ(document.children().size(), 1);
    const XmlReaderNode* cui = document.child(u"ADSK_CUI");
    ASSERT_NE(cui, nullptr);
    EXPECT_EQ(cui->attribute(u"version"), Optional<String>(String(u"3")));
    EXPECT_FALSE(cui->attribute(u"missing"));
    EXPECT_EQ(cui->child(u"Missing"), nullptr);

    // `Other` stands between the two windows and is left out; the matches keep their document
    // order.
    const Stack<const XmlReaderNode*> windows = cui->child(u"CUIWindows")->enumerateChildren(u"Window");
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->attribute(u"name"), Optional<String>(String(u"Vantor")));
    EXPECT_EQ(windows[0]->child(u"Items")->children().size(), 2);
    EXPECT_EQ(windows[0]->child(u"Items")->children()[1].attribute(u"id"), Optional<String>(String(u"2")));
    EXPECT_EQ(windows[1]->child(u"Items")->children().size(), 0);
    // Inside CDATA the angle brackets and `&` are plain text. The references are hexadecimal 41
    // for A, decimal 66 for B, and a character beyond 16 bits that takes two units. All pieces are
    // joined into one text.
    EXPECT_EQ(cui->child(u"Note")->text(), String(u"<raw> & text and AB\U0001F600"));
}

TEST(XmlReader, DamagedDocumentsAreRefusedWithTheFault) {
    // The second string is only a fragment of the message. The long hexadecimal reference is too
    // large for 32 bits and must not wrap round to a valid character; D800 is half of a surrogate
    // pair and no character by itself. Because document type declarations are refused outright, a
    // document cannot define entities of its own.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"", u"no root element"},
        {u"   ", u"no root element"},
        {u"text", u"text before the root element"},
        {u"<a>", u"missing end tag"},
        {u"<a></b>", u"does not match"},
        {u"<a><b></a></b>", u"does not match"},
        {u"<a/><b/>", u"content after the root element"},
        {u"<a x=1/>", u"without quotes"},
        {u"<a x=\"1\" x=\"2\"/>", u"duplicate attribute"},
        {u"<a x=\"1\"y=\"2\"/>", u"expected white space"},
        {u"<a x=\"1/>", u"unterminated attribute value"},
        {u"<a x=\"<\"/>", u"'<' inside an attribute value"},
        {u"<a>&nbsp;</a>", u"unknown entity"},
        {u"<a>fish & chips</a>", u"does not start a reference"},
        {u"<a>&#x0000000000FFFFFFFFFF;</a>", u"invalid character"},
        {u"<a>&#xD800;</a>", u"invalid character"},
        {u"<a>&#x;</a>", u"empty character reference"},
        {u"<a>&#12a;</a>", u"malformed character reference"},
        {u"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", u"document type declarations are not supported"},
        {u"<a><!DOCTYPE b></a>", u"declarations are not allowed"},
        {u"<a><!-- open</a>", u"unterminated comment"},
        {u"<a><![CDATA[open</a>", u"unterminated CDATA"},
        {u"<1a/>", u"expected a name"},
        {u"<a", u"unterminated start tag"},
    };
    for (const auto& [text, fault] : cases) {
        const Expected<XmlReaderNode> document = XmlReaderNode::parse(text);
        // Must end the test here, since the lines below read the error, which exists only when
        // parsing failed.
        ASSERT_FALSE(document) << String(text);
        EXPECT_TRUE(document.error().contains(fault)) << String(text) << " gave: " << document.error();
        EXPECT_TRUE(document.error().startsWith(u"XML error at line ")) << document.error();
    }
}

TEST(XmlReader, ErrorsNameLineAndColumn) {
    const Expected<XmlReaderNode> document = XmlReaderNode::parse(u"<a>\n  <b>\n  </c>\n</a>");
    ASSERT_FALSE(document);
    // Lines count from 1, and the wrong end tag is on the third. The column number itself is left
    // open.
    EXPECT_TRUE(document.error().startsWith(u"XML error at line 3, column ")) << document.error();
}

TEST(XmlReader, DeepNestingIsRefusedNotOverflowed) {
    String text;
    // The tags are never closed, yet the depth has to be reported first: the parser must stop on
    // the way down, before 100000 levels could exhaust the call stack.
    for (int i = 0; i < 100000; ++i) {
        text += String(u"<a>");
    }
    const Expected<XmlReaderNode> document = XmlReaderNode::parse(text);
    ASSERT_FALSE(document);
    EXPECT_TRUE(document.error().contains(u"nested too deeply")) << document.error();

    String fine;
    // The depth limit must not hit moderate nesting, so 200 properly closed levels still have to
    // parse.
    for (int i = 0; i < 200; ++i) {
        fine += String(u"<a>");
    }
    for (int i = 0; i < 200; ++i) {
        fine += String(u"</a>");
    }
    EXPECT_TRUE(XmlReaderNode::parse(fine));
}
