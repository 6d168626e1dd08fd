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
