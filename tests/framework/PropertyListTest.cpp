/*
 * Checks the way from property list text to values in use: PropertyList::parse turns XML into a
 * tree of Value, Dictionary::load does the same for an asset file whose root is a dictionary, and
 * Value converts between kinds on reading. Broken input is reported through a false or null
 * result, and a failed parse leaves the caller's value as it was. The tests that need a
 * well-formed document build it with one shared helper and vary just the body.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;

namespace {

// The body should hold exactly one root value. Cases about a damaged or absent plist element write
// their whole text themselves.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

TEST(PropertyList, ReadsEveryKindOfValue) {
    Value v;
    std::string error;
    // In a raw string the \n of "escaped" is a backslash and an n, so the parser sees two
    // characters and must not turn them into a line break.
    ASSERT_TRUE(PropertyList::parse(wrap(R"(
        <dict>
            <key>title</key><string>Reversi</string>
            <key>level</key><string>Level %d</string>
            <key>escaped</key><string>a &amp; b\nc</string>
            <key>empty</key><string></string>
            <key>count</key><integer>-42</integer>
            <key>ratio</key><real>1.3</real>
            <key>on</key><true/>
            <key>off</key><false/>
            <key>bytes</key><data>
                AAEC
                /w==
            </data>
            <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
            <key>nested</key><dict><key>deep</key><string>yes</string></dict>
        </dict>)"),
                                    v, &error))
        << error;
    ASSERT_EQ(v.getType(), Value::Type::Dictionary);
    // Counts the keys of the root alone; what lies inside list and nested is not included.
    EXPECT_EQ(v.asMap().size(), 11u);
    EXPECT_EQ(v.find("title")->asString(), "Reversi");
    EXPECT_EQ(v.find("escaped")->asString(), "a & b\\nc") << "backslash-n stays two characters";
    EXPECT_EQ(v.find("empty")->asString(), "");
    EXPECT_EQ(v.find("count")->asInt(), -42);
    EXPECT_DOUBLE_EQ(v.find("ratio")->asDouble(), 1.3);
    EXPECT_TRUE(v.find("on")->asBool());
    EXPECT_FALSE(v.find("off")->asBool());
    // The base64 text is split over two indented lines, so white space in it must be skipped: AAEC
    // gives 0, 1, 2 and /w== gives 255.
    EXPECT_EQ(v.find("bytes")->asBytes(), (Value::Bytes{0, 1, 2, 255}));
    const Value::Array& list = v.find("list")->asArray();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].getType(), Value::Type::Dictionary);
    EXPECT_EQ(v.find("nested")->find("deep")->asString(), "yes");
    EXPECT_EQ(v.find("missing"), nullptr);
}

TEST(PropertyList, RejectsBrokenFilesWithAReason) {
    struct Case {
        std::string text;
        // A fragment that the error text has to contain, not the whole message.
        const char* reason;
    };
    // The cases run from text that is not well-formed XML, through a wrong or empty root, to bad
    // dictionary entries. A key followed by another key has no value, and "12x" fails because the
    // whole text must be a number, not just its start.
    const Case cases[] = {
        {"", "XML"},
        {"<plist><dict><key>a</key><string>b</string>", "XML"},
        {"<notplist/>", "plist"},
        {"<plist></plist>", "plist"},
        {wrap("<dict><string>no key</string></dict>"), "key"},
        {wrap("<dict><key>a</key></dict>"), "no value"},
        {wrap("<dict><key>a</key><key>b</key><string>c</string></dict>"), "no value"},
        {wrap("<dict><key>n</key><integer>12x</integer></dict>"), "integer"},
        {wrap("<dict><key>n</key><integer></integer></dict>"), "integer"},
        {wrap("<dict><key>r</key><real>fast</real></dict>"), "real"},
        {wrap("<dict><key>d</key><data>@@@@</data></dict>"), "data"},
        {wrap("<dict><key>x</key><colour>red</colour></dict>"), "unknown"},
    };
    for (const Case& c : cases) {
        // A known starting value makes a half-finished result visible.
        Value v = Value("untouched");
        std::string error;
        EXPECT_FALSE(PropertyList::parse(c.text, v, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(v.asString(), "untouched") << "the result is left alone";
    }
}

TEST(Dictionary, LoadsFromAFileAndChangesTextsInPlace) {
    Harness h;
    // The file gets a backslash and an n, as the parser test expects them; turning them into a
    // line break is left to the user of the dictionary, as done below.
    testassets::writeFile(h.assetsDir() + "string_en.plist",
                          wrap("<dict><key>pass</key><string>Pass\\nturn</string></dict>"));
    testassets::writeFile(h.assetsDir() + "array.plist", wrap("<array/>"));
    testassets::writeFile(h.assetsDir() + "broken.plist", std::string("<plist><dict>"));
    Dictionary* d = Dictionary::load("string_en.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count(), 1u);
    // The pointer leads to the stored text itself, so writing through it changes what find returns
    // afterwards.
    std::string* text = d->findString("pass");
    ASSERT_NE(text, nullptr);
    *text = "Pass\nturn";
    EXPECT_EQ(d->find("pass")->asString(), "Pass\nturn");
    EXPECT_EQ(d->findString("nothing"), nullptr);
    d->set("added", Value(3));
    EXPECT_EQ(d->find("added")->asInt(), 3);
    // The key exists but holds the number 3, and findString gives null for that just as for an
    // unknown key.
    EXPECT_EQ(d->findString("added"), nullptr) << "not a text";

    EXPECT_EQ(Dictionary::load("array.plist"), nullptr) << "the root must be a dictionary";
    EXPECT_EQ(Dictionary::load("broken.plist"), nullptr);
    EXPECT_EQ(Dictionary::load("missing.plist"), nullptr);
}

// Conversion does not fail: 2.9 is cut to 2 rather than rounded, and asking an array for a map
// gives an empty one.
TEST(Value, ConvertsBetweenScalarKinds) {
    EXPECT_EQ(Value("12").asInt(), 12);
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("0").asBool());
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(Value::Array{}).asMap().empty());
}

}  // namespace
