// Parsing, walking and editing documents in memory.
#include "xml/xml_document.h"

#include <gtest/gtest.h>

#include "xml_outline.h"

namespace {

// Ends with CRLF. A document made of this declaration alone has no root, so SetText returns false,
// yet it keeps the text for AddElement to extend.
constexpr wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST(XmlDocumentTest, WriterOrderBuildsOneElementPerLine) {
    XmlDocument document;
    EXPECT_FALSE(document.SetText(kDeclaration));
    EXPECT_EQ(document.ResultText(), L"<no_root_element/>");

    // The first AddElement on a rootless document appends the root after the declaration, as an
    // empty-element tag on its own line.
    ASSERT_TRUE(document.AddElement(L"profile"));
    EXPECT_EQ(document.Text(), CString(kDeclaration) + L"<profile/>\r\n");

    // EnterElement works on an element with no children and makes the next AddElement add a child.
    // Adding that child turns <profile/> into a start and end tag pair, each on its own line.
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.AddElement(L"key"));
    // Integer values are written in decimal. A second attribute is appended after the first.
    ASSERT_TRUE(document.SetAttribute(L"x", 7));
    ASSERT_TRUE(document.SetAttribute(L"name", L"F1"));
    ASSERT_TRUE(document.AddElement(L"macro"));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.AddElement(L"event"));
    ASSERT_TRUE(document.SetAttribute(L"x", L"down"));
    ASSERT_TRUE(document.LeaveElement());
    ASSERT_TRUE(document.AddElement(L"light"));
    ASSERT_TRUE(document.LeaveElement());
    // At the top level there is no parent to return to, so LeaveElement fails.
    EXPECT_FALSE(document.LeaveElement());

    EXPECT_EQ(document.Text(), CString(kDeclaration) +
                                   L"<profile>\r\n"
                                   L"<key x=\"7\" name=\"F1\"/>\r\n"
                                   L"<macro>\r\n"
                                   L"<event x=\"down\"/>\r\n"
                                   L"</macro>\r\n"
                                   L"<light/>\r\n"
                                   L"</profile>\r\n");
    const CString expected = L"profile{key[x=7],macro{event[x=down]},light}";
    // The in-memory tree must match a fresh parse of the text, and the text must parse as
    // well-formed, so an edit can't leave the index and the text out of step.
    EXPECT_EQ(Outline(document), expected);
    EXPECT_EQ(OutlineOfText(document.Text()), expected);
    EXPECT_TRUE(XmlDocument().SetText(document.Text()));
}

TEST(XmlDocumentTest, AddsChildrenToEveryShapeOfParent) {
    struct Case {
        const wchar_t* text;
        const wchar_t* afterFirst;
        const wchar_t* afterSecond;
    };
    // The first child goes just before the parent's end tag. An empty-element tag is split into a
    // pair and keeps the blank before its '/', so <a x="1" /> becomes <a x="1" >. Whitespace
    // already in front of the end tag stays in front of b, while c starts on a fresh line without
    // it.
    const Case cases[] = {
        {L"<a/>", L"<a>\r\n<b/>\r\n</a>", L"<a>\r\n<b/>\r\n<c/>\r\n</a>"},
        {L"<a x=\"1\" />", L"<a x=\"1\" >\r\n<b/>\r\n</a>",
         L"<a x=\"1\" >\r\n<b/>\r\n<c/>\r\n</a>"},
        {L"<a></a>", L"<a>\r\n<b/>\r\n</a>", L"<a>\r\n<b/>\r\n<c/>\r\n</a>"},
        {L"<a>\r\n  </a>", L"<a>\r\n  <b/>\r\n</a>", L"<a>\r\n  <b/>\r\n<c/>\r\n</a>"},
        {L"<a>\r\n<z/>\r\n</a>", L"<a>\r\n<z/>\r\n<b/>\r\n</a>",
         L"<a>\r\n<z/>\r\n<b/>\r\n<c/>\r\n</a>"},
        // Text before the end tag stays in front of the new child.
        {L"<a><z/> t</a>", L"<a><z/> t<b/>\r\n</a>", L"<a><z/> t<b/>\r\n<c/>\r\n</a>"},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        ASSERT_TRUE(document.SetText(c.text)) << c.text;
        ASSERT_TRUE(document.FindElement(L"a"));
        ASSERT_TRUE(document.EnterElement());
        ASSERT_TRUE(document.AddElement(L"b"));
        EXPECT_EQ(document.Text(), c.afterFirst);
        ASSERT_TRUE(document.AddElement(L"c"));
        EXPECT_EQ(document.Text(), c.afterSecond);
        EXPECT_EQ(Outline(document), OutlineOfText(document.Text())) << c.text;
        EXPECT_TRUE(XmlDocument().SetText(document.Text()));
    }
}

TEST(XmlDocumentTest, EditsKeepTheElementsAroundThemInPlace) {
    XmlDocument document;
    ASSERT_TRUE(document.SetText(L"<r>\r\n\t<a x='1'/>\r\n\t<b x=\"2\"><c x=\"3\"/></b>\r\n</r>"));
    ASSERT_TRUE(document.FindElement(L"r"));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindElement(L"a"));
    // The longer value shifts all text after a, and the later lookups must still land on b and c.
    ASSERT_TRUE(document.SetAttribute(L"x", L"a much longer value"));
    // n goes right before b's start tag, after the CRLF and tab that led to b, and is followed by
    // its own CRLF. That tab now indents n, and b starts at column zero.
    ASSERT_TRUE(document.AddElement(L"n"));
    ASSERT_TRUE(document.SetAttribute(L"x", L"new"));
    ASSERT_TRUE(document.FindElement(L"b"));
    // An empty value is written as x="" rather than dropped.
    ASSERT_TRUE(document.SetAttribute(L"x", L""));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindElement(L"c"));
    EXPECT_EQ(document.GetAttribute(L"x"), L"3");
    // With c current inside b, d goes straight after c, and b's end tag moves to the next line.
    ASSERT_TRUE(document.AddElement(L"d"));

    EXPECT_EQ(document.Text(),
              L"<r>\r\n\t<a x=\"a much longer value\"/>\r\n\t<n x=\"new\"/>\r\n"
              L"<b x=\"\"><c x=\"3\"/><d/>\r\n</b>\r\n</r>");
    const CString expected = L"r{a[x=a much longer value],n[x=new],b{c[x=3],d}}";
    EXPECT_EQ(Outline(document), expected);
    EXPECT_EQ(OutlineOfText(document.Text()), expected);
}

TEST(XmlDocumentTest, SetAttributeReplacesValuesInPlace) {
    struct Case {
        const wchar_t* text;
        const wchar_t* name;
        const wchar_t* value;
        const wchar_t* expected;
    };
    // In every case here, a replaced value is rewritten in double quotes whatever its old quoting,
    // while the spacing around '=' is kept. A valueless flag gains ="1". A new attribute goes
    // after the last one, before any blank or line break in front of '/>' or '>'. xx is not
    // mistaken for x, and the five markup characters become entities.
    const Case cases[] = {
        {L"<item/>", L"x", L"<&>'\"", L"<item x=\"&lt;&amp;&gt;&apos;&quot;\"/>"},
        {L"<a x='old' y=\"2\"/>", L"x", L"new", L"<a x=\"new\" y=\"2\"/>"},
        {L"<a x=old y=\"2\"/>", L"x", L"new", L"<a x=\"new\" y=\"2\"/>"},
        {L"<a y=\"2\" x = \"old\"/>", L"x", L"new", L"<a y=\"2\" x = \"new\"/>"},
        {L"<a flag y=\"2\"/>", L"flag", L"1", L"<a flag=\"1\" y=\"2\"/>"},
        {L"<a y=\"2\" />", L"x", L"v", L"<a y=\"2\" x=\"v\" />"},
        {L"<a\r\n/>", L"x", L"v", L"<a x=\"v\"\r\n/>"},
        {L"<a xx=\"1\"/>", L"x", L"v", L"<a xx=\"1\" x=\"v\"/>"},
        {L"<a>\r\n</a>", L"x", L"v", L"<a x=\"v\">\r\n</a>"},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        ASSERT_TRUE(document.SetText(c.text)) << c.text;
        ASSERT_TRUE(document.FindElement());
        ASSERT_TRUE(document.SetAttribute(c.name, c.value));
        EXPECT_EQ(document.Text(), c.expected);
        // GetAttribute undoes the escaping, so the value read back equals the one set.
        EXPECT_EQ(document.GetAttribute(c.name), c.value);
        EXPECT_TRUE(XmlDocument().SetText(document.Text())) << document.Text();
    }
}

TEST(XmlDocumentTest, RefusesAnAttributeThatWouldCloseItsElement) {
    // The '/' of <a flag/> follows an attribute name, so a is not empty: its end tag follows.
    XmlDocument document;
    ASSERT_TRUE(document.SetText(L"<r><a flag/><b/></a></r>"));
    ASSERT_TRUE(document.FindElement(L"r"));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindElement(L"a"));
    // Either edit would put '/' right after a value, making a an empty element and cutting b out
    // of it. Both calls fail, and the text and tree stay as they were.
    EXPECT_FALSE(document.SetAttribute(L"flag", L"1"));
    EXPECT_FALSE(document.SetAttribute(L"y", L"1"));
    EXPECT_EQ(document.Text(), L"<r><a flag/><b/></a></r>");
    EXPECT_EQ(Outline(document), L"r{a{b}}");
}

TEST(XmlDocumentTest, GetAttributeReadsEveryFormOfValue) {
    XmlDocument document;
    ASSERT_TRUE(document.SetText(
        L"<a q=\"dq\" s='s\"q' u=bare e=\"\" flag n=\"&#65;&#x41;&#X41;&Amp;&nosuch;&#0;\"/>"));
    EXPECT_EQ(document.GetAttribute(L"q"), L"");  // no current element yet
    ASSERT_TRUE(document.FindElement(L"a"));
    EXPECT_EQ(document.GetAttribute(L"q"), L"dq");
    EXPECT_EQ(document.GetAttribute(L"s"), L"s\"q");
    EXPECT_EQ(document.GetAttribute(L"u"), L"bare");
    EXPECT_EQ(document.GetAttribute(L"e"), L"");
    // A valueless attribute reads as empty, the same as a missing one.
    EXPECT_EQ(document.GetAttribute(L"flag"), L"");
    EXPECT_EQ(document.GetAttribute(L"missing"), L"");
    // Character references work in decimal and in hex with x or X, and &Amp; still decodes to '&'.
    // An unknown name and &#0; are returned as written.
    EXPECT_EQ(document.GetAttribute(L"n"), L"AAA&&nosuch;&#0;");
    EXPECT_EQ(document.GetTagName(), L"a");
}

// Offsets count characters from the start of the text. For an unended start tag, offset is where
// it begins and offset2 is where the end tag that exposed it begins: in <a><b></a>, b is at 3 and
// </a> at 6. An unended element takes no children, so what followed it becomes its siblings, as in
// a{b,c,d}.
TEST(XmlDocumentTest, ReportsMalformedMarkup) {
    struct Case {
        const wchar_t* text;
        bool wellFormed;
        const wchar_t* result;
        const wchar_t* outline;
    };
    // "<!DOCTYPE a [" is 13 characters, so the bad <!X> is reported at 13. After the 10-character
    // comment <!-- ' -->, the bad <!-x> is at 23. An unterminated comment or processing
    // instruction in the subset swallows the rest, leaving no root.
    const Case cases[] = {
        {L"", false, L"", L""},
        {L"<a><!-- <b> --><![CDATA[<c>]]><?pi <d>?>text</a>", true, L"", L"a"},
        {L"<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST a x CDATA \"]>\">]><a/>", true, L"", L"a"},
        // Comments and processing instructions of the subset are skipped whole, whatever
        // quotes, brackets or '>' they hold.
        {L"<!DOCTYPE a [<!-- it's \"]>\" --><!ELEMENT a ANY><?pi don't ]> ?>]><a x='1'/>", true,
         L"", L"a[x=1]"},
        {L"<!DOCTYPE a SYSTEM \"a.dtd\" [\n<!--\n'\n-->\n]\n><a/>", true, L"", L"a"},
        {L"<!DOCTYPE a [<!-- ' --><!-x>]><a/>", false, L"<doctype_tag_syntax offset=\"23\"/>",
         L"a"},
        {L"<!DOCTYPE a [<!-- ]><a/>", false,
         L"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>", L""},
        {L"<!DOCTYPE a [<?pi ]><a/>", false,
         L"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>", L""},
        {L"<a x=\"1>2\" y='/'/>", true, L"", L"a[x=1>2]"},
        {L"<a><b></a>", false, L"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"6\"/>",
         L"a{b}"},
        {L"<a><b><c/><d></a>", false,
         L"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"13\"/>"
         L"<unended_start_tag tagname=\"d\" offset=\"10\" offset2=\"13\"/>",
         L"a{b,c,d}"},
        {L"<a><b><c></b></a>", false,
         L"<unended_start_tag tagname=\"c\" offset=\"6\" offset2=\"9\"/>", L"a{b{c}}"},
        {L"<a></b></a>", false, L"<lone_end_tag tagname=\"b\" offset=\"3\"/>", L"a"},
        {L"<a><a></a>", false,
         L"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"10\"/><root_has_sibling/>",
         L"a,a"},
        {L"<a/><b/>", false, L"<root_has_sibling/>", L"a,b"},
        {L"<?xml version=\"1.0\"?>\r\n", false, L"<no_root_element/>", L""},
        {L"<a><1/></a>", false, L"<first_tag_syntax offset=\"3\"/>", L"a"},
        {L"<a><!x></a>", false, L"<exclamation_tag_syntax offset=\"3\"/>", L"a"},
        {L"<a><!-x></a>", false, L"<comment_tag_syntax offset=\"3\"/>", L"a"},
        {L"<a><![x></a>", false, L"<cdata_section_syntax offset=\"3\"/>", L"a"},
        {L"<!DOCTYPE a [<!X>]><a/>", false, L"<doctype_tag_syntax offset=\"13\"/>", L"a"},
        {L"<a/><b x=\"1>", false, L"<unterminated_tag_syntax type=\"start_tag\" offset=\"4\"/>",
         L"a"},
        {L"<a/></a", false, L"<unterminated_tag_syntax type=\"end_tag\" offset=\"4\"/>", L"a"},
        {L"<a/><!-- x", false, L"<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>", L"a"},
        {L"<a/><", false, L"<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>", L"a"},
        {L"<a>", false, L"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"3\"/>", L"a"},
    };
    // Each case parses into a fresh document, so one case's result text can't carry into the next.
    for (const Case& c : cases) {
        XmlDocument document;
        EXPECT_EQ(document.SetText(c.text), c.wellFormed) << c.text;
        EXPECT_EQ(document.ResultText(), c.result) << c.text;
        EXPECT_EQ(Outline(document), c.outline) << c.text;
    }
}

TEST(XmlDocumentTest, DeepNestingNeedsNoRecursion) {
    constexpr int kDepth = 100000;
    CString opened;
    CString closed;
    for (int i = 0; i < kDepth; ++i) {
        opened += L"<a>";
        closed += L"</a>";
    }
    XmlDocument document;
    ASSERT_TRUE(document.SetText(opened + closed));
    int depth = 0;
    // Each pass finds the only a at the current level and enters it. The loop ends when no deeper
    // a exists, so depth counts every level of the 100000.
    while (document.FindElement(L"a") && document.EnterElement()) {
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);

    // Never closed: every element becomes a sibling of the first, and the result text stops
    // growing at its limit.
    EXPECT_FALSE(document.SetText(opened + L"</b>"));
    EXPECT_LT(document.ResultText().size(), 1100u);
    int siblings = 0;
    // With no end tags, each unended a becomes a sibling at the top level. FindElement steps
    // forward one sibling per call and fails after the last.
    while (document.FindElement(L"a")) {
        ++siblings;
    }
    EXPECT_EQ(siblings, kDepth);
}

TEST(XmlDocumentTest, NonEndedElementKeepsOnlyItsStartTag) {
    XmlDocument document;
    ASSERT_FALSE(document.SetText(L"<a><b x=\"1\"><c/></a>"));
    ASSERT_TRUE(document.FindElement(L"a"));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindElement(L"b"));
    // An unended element's start tag can still be edited.
    ASSERT_TRUE(document.SetAttribute(L"y", L"2"));
    EXPECT_EQ(document.Text(), L"<a><b x=\"1\" y=\"2\"><c/></a>");
    // c became b's next sibling; b has no children and takes none.
    ASSERT_TRUE(document.EnterElement());
    EXPECT_FALSE(document.FindElement());
    // b has no end tag, and AddElement refuses to give it a child.
    EXPECT_FALSE(document.AddElement(L"d"));
    ASSERT_TRUE(document.LeaveElement());
    ASSERT_TRUE(document.FindElement(L"c"));
    EXPECT_EQ(document.Text(), L"<a><b x=\"1\" y=\"2\"><c/></a>");
}

TEST(XmlDocumentTest, NavigationFailsWithoutMoving) {
    XmlDocument document;
    ASSERT_TRUE(document.SetText(L"<r><a/><b><deep/></b><c/></r>"));
    EXPECT_FALSE(document.EnterElement());
    EXPECT_FALSE(document.LeaveElement());
    // Before any FindElement there is no current element, and the search covers only the top
    // level, so deep is not found.
    EXPECT_FALSE(document.FindElement(L"deep"));
    ASSERT_TRUE(document.FindElement(L"r"));
    EXPECT_FALSE(document.LeaveElement());
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindElement(L"b"));
    EXPECT_FALSE(document.FindElement(L"deep"));  // only deeper
    EXPECT_FALSE(document.FindElement(L"a"));     // only before
    EXPECT_EQ(document.GetTagName(), L"b");
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindElement(L"deep"));
    ASSERT_TRUE(document.LeaveElement());
    EXPECT_EQ(document.GetTagName(), L"b");
    // Entering again comes back to the child that was current when b was left.
    ASSERT_TRUE(document.EnterElement());
    EXPECT_EQ(document.GetTagName(), L"deep");
    ASSERT_TRUE(document.LeaveElement());
    // With no name, FindElement takes the next sibling of the current element. Past the last one
    // it fails and c stays current.
    ASSERT_TRUE(document.FindElement());
    EXPECT_EQ(document.GetTagName(), L"c");
    EXPECT_FALSE(document.FindElement());
    EXPECT_EQ(document.GetTagName(), L"c");
}

TEST(XmlDocumentTest, NamesMatchExactlyUpToTheirEnd) {
    XmlDocument document;
    ASSERT_TRUE(document.SetText(L"<r><keyboard/><key\r\nx=\"1\"/><Key/><key.info/></r>"));
    ASSERT_TRUE(document.FindElement(L"r"));
    ASSERT_TRUE(document.EnterElement());
    // keyboard does not match key even though it starts with it. A line break ends a tag name as a
    // blank does, and the match is case-sensitive, so the element found is the one holding x.
    ASSERT_TRUE(document.FindElement(L"key"));
    EXPECT_EQ(document.GetAttribute(L"x"), L"1");
    // Neither Key nor key.info matches key, so no further key follows.
    EXPECT_FALSE(document.FindElement(L"key"));
    // ResetPosition returns to before the root, so each walk starts again from r.
    document.ResetPosition();
    ASSERT_TRUE(document.FindElement(L"r"));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindElement(L"key.info"));
    document.ResetPosition();
    ASSERT_TRUE(document.FindElement(L"r"));
    ASSERT_TRUE(document.EnterElement());
    // A name given with a trailing blank or path syntax is compared up to that character.
    ASSERT_TRUE(document.FindElement(L"Key [1]"));
    EXPECT_EQ(document.GetTagName(), L"Key");
}

TEST(XmlDocumentTest, RefusesNamesThatWouldBreakTheMarkup) {
    XmlDocument document;
    ASSERT_TRUE(document.SetText(L"<a/>"));
    EXPECT_FALSE(document.SetAttribute(L"x", L"1"));  // no current element
    ASSERT_TRUE(document.FindElement(L"a"));
    // Each name is empty, starts with a digit or '-', or would put a blank, '/', '>', a quote or
    // '=' into the tag. Every refusal leaves the text unchanged, as the last check confirms.
    for (const wchar_t* name : {L"", L"1a", L"a b", L"a/", L"a>", L"a\"", L"-a", L"a=b"}) {
        EXPECT_FALSE(document.SetAttribute(name, L"1")) << name;
        EXPECT_FALSE(document.AddElement(name)) << name;
    }
    // A name of 1021 characters is refused as well.
    EXPECT_FALSE(document.AddElement(CString(1021, L'n')));
    EXPECT_EQ(document.Text(), L"<a/>");
}

}  // namespace
