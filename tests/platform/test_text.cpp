#include <gtest/gtest.h>

#include "platform/text.h"

using namespace vt::text;

TEST(TextTest, CentralEuropeanLettersRoundTrip)
{
    // č š ž ć đ Č Š Ž Ć Đ in CP1250, and their UTF-8 forms.
    const std::string cp = "\xE8\x9A\x9E\xE6\xF0\xC8\x8A\x8E\xC6\xD0";
    const std::string utf = "čšžćđČŠŽĆĐ";
    EXPECT_EQ(utf, cp1250ToUtf8(cp));
    Converted back = utf8ToCp1250(utf);
    EXPECT_EQ(cp, back.text);
    EXPECT_EQ(0, back.replaced);
    EXPECT_TRUE(fitsCp1250(utf));
}

TEST(TextTest, CharactersOutsideCp1250BecomeQuestionMarks)
{
    Converted c = utf8ToCp1250("a\xE2\x82\xAC" "b\xE6\x97\xA5" "c");  // euro sign fits, a CJK one does not
    EXPECT_EQ("a\x80" "b?c", c.text);
    EXPECT_EQ(1, c.replaced);
    EXPECT_FALSE(fitsCp1250("\xE6\x97\xA5"));
    Converted bad = utf8ToCp1250("x\xC3");
    EXPECT_TRUE(bad.invalid);
    EXPECT_EQ("x?", bad.text);
}

TEST(TextTest, GeneralConversionFromLatin2AndUtf16)
{
    Converted l2 = convert("\xE8", "ISO-8859-2", "UTF-8");  // č
    EXPECT_EQ("č", l2.text);
    Converted u16 = convert(std::string("\xFF\xFE\x0D\x01", 4), "UTF-16", "UTF-8");  // BOM + č
    EXPECT_EQ("č", u16.text);
    EXPECT_TRUE(isValidUtf8("čš"));
    EXPECT_FALSE(isValidUtf8("\xE8"));
}

TEST(TextTest, GeneralConversionFromUtf8SkipsOnlyTheBadBytes)
{
    // A lead byte without its continuation: a '?' for it, the next letters kept.
    Converted cut = convert("\xC3" "ab", "UTF-8", "ISO-8859-2");
    EXPECT_EQ("?ab", cut.text);
    EXPECT_TRUE(cut.invalid);
    Converted cut3 = convert("x\xE6\x97" "yz", "UTF-8", "ISO-8859-2");
    EXPECT_EQ("x??yz", cut3.text);  // one per bad byte, as utf8ToCp1250 does
    EXPECT_TRUE(cut3.invalid);
    // A whole character the target cannot hold: one '?', and the input was sound.
    Converted cjk = convert("a\xE6\x97\xA5" "b", "UTF-8", "ISO-8859-2");
    EXPECT_EQ("a?b", cjk.text);
    EXPECT_EQ(1, cjk.replaced);
    EXPECT_FALSE(cjk.invalid);
}

TEST(TextTest, OnlyWellFormedUtf8CountsAsUtf8)
{
    // Overlong forms, surrogates and code points above U+10FFFF are not
    // UTF-8: such bytes are most likely 8-bit text ("\xC0\xAF" is CP1250 "ŔŻ").
    const std::string bad[] = {
        "\xC0\xAF",             // overlong '/'
        "\xC1\xBF",             // overlong U+007F
        "\xE0\x80\xAF",         // overlong '/' in three bytes
        "\xE0\x9F\xBF",         // overlong U+07FF
        "\xED\xA0\x80",         // surrogate U+D800
        "\xED\xBF\xBF",         // surrogate U+DFFF
        "\xF0\x80\x80\xAF",     // overlong '/' in four bytes
        "\xF4\x90\x80\x80",     // U+110000
        "\xF5\x80\x80\x80",     // lead byte beyond U+10FFFF
        "\xF8\x88\x80\x80\x80", // five-byte form
    };
    for (const std::string& b : bad) {
        const std::string text = "a" + b + "z";
        EXPECT_FALSE(isValidUtf8(text)) << text;
        Converted c = utf8ToCp1250(text);
        EXPECT_TRUE(c.invalid) << text;
        EXPECT_EQ('a', c.text.front()) << text;
        EXPECT_EQ('z', c.text.back()) << text;
        EXPECT_EQ(std::string::npos, c.text.substr(1, c.text.size() - 2).find_first_not_of('?')) << text;
        EXPECT_FALSE(fitsCp1250(text)) << text;
        EXPECT_TRUE(convert(text, "UTF-8", "UTF-16LE").invalid) << text;
    }
    // The edges of the valid ranges stay valid.
    const std::string good[] = {
        "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
        "\xEF\xBF\xBD", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF",
    };
    for (const std::string& g : good) {
        EXPECT_TRUE(isValidUtf8(g)) << g;
        EXPECT_FALSE(utf8ToCp1250(g).invalid) << g;
        Converted wide = convert(g, "UTF-8", "UTF-16LE");
        EXPECT_FALSE(wide.invalid) << g;
        EXPECT_EQ(g, convert(wide.text, "UTF-16LE", "UTF-8").text) << g;
    }
}
