/*
 * Checks the printf-style formatter that compares a format with its arguments before using it.
 * conversionsOf reduces a format to a list of argument classes, and formatChecked formats only if
 * the given arguments fit. Otherwise it returns the format unchanged and clears the ok flag.
 * Accepted formats are compared with what snprintf produces, and fmtMsg is checked for the warning
 * it adds on a mismatch.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "model/textformat.h"
#include "support/testsupport.h"

namespace {

// Pairs a format with the class list expected for it: %d for integers and characters, %f for
// floating point, %s for text and %! for a refused conversion.
struct ConvCase {
    const char* text;
    const char* conversions;
};

TEST(TextFormat, ConversionsOfReducesToArgumentClasses)
{
    // Flags, widths and length modifiers drop out of the result, and %% adds nothing because it
    // takes no argument.
    const ConvCase cases[] = {
        {"", ""},
        {"plain text", ""},
        {"100%% done", ""},
        {"%%s is literal", ""},
        {"File %s not found", "%s"},
        {"%-10s|%.3s", "%s%s"},
        {"%d %i %u %ld %lld %hhd %c %x %X %o", "%d%d%d%d%d%d%d%d%d%d"},
        {"%.1f %5.2f %e %G %Lf", "%f%f%f%f%f"},
        {"%s, %d/%d", "%s%d%d"},
        {"Checked %d of %d (%d %%)", "%d%d%d"},
        {"%+05d %#x % d", "%d%d%d"},
    };
    for (const auto& c : cases) EXPECT_EQ(conversionsOf(c.text), c.conversions) << c.text;
}

TEST(TextFormat, UnsupportedConversionsAreMarked)
{
    // A refused conversion does not end the scan: "abc%n%s" still reports the %s after it. Widths
    // and precisions may have two digits, so %123d and %.100f are refused, as are * and numbered
    // arguments, which printf would resolve from the argument list.
    const ConvCase cases[] = {
        {"%n", "%!"},
        {"abc%n%s", "%!%s"},
        {"%p", "%!"},
        {"%*d", "%!"},
        {"%.*f", "%!"},
        {"%1$s", "%!"},
        {"%123d", "%!"},
        {"%.100f", "%!"},
        {"ends with %", "%!"},
        {"%y", "%!"},
        {"%05s", "%!"},
        {"% s", "%!"},
        {"%.2c", "%!"},
        {"%a", "%!"},
        {"%ls %d", "%s%d"},
    };
    for (const auto& c : cases) EXPECT_EQ(conversionsOf(c.text), c.conversions) << c.text;
    EXPECT_TRUE(conversionsMatch("Delete %s?", "%s"));
    EXPECT_FALSE(conversionsMatch("Delete %s %s?", "%s"));
    EXPECT_FALSE(conversionsMatch("Delete?", "%s"));
}

// Widths and precisions of any length are read without overflowing (the
// sanitizer build stops on an overflow) and refused past two digits.
TEST(TextFormat, EndlessWidthsAndPrecisionsAreRefused)
{
    const std::string nines(40, '9');
    const std::string texts[] = {
        "%4444444444d", "%" + nines + "s", "%." + nines + "f", "%-" + nines + "." + nines + "f",
        "%99999999999999999999999999d of %s",
    };
    for (const std::string& t : texts) {
        // The list starts with "%!" when the first conversion is refused, so the mark is at index
        // 1.
        EXPECT_EQ('!', conversionsOf(t)[1]) << t;
        // Set to true first, so the check below passes only if the call itself clears it.
        bool ok = true;
        EXPECT_EQ(t, formatChecked(t, {1}, &ok)) << t;
        EXPECT_FALSE(ok) << t;
    }
}

// Accepted conversions format exactly as printf would with the same conversion.
TEST(TextFormat, FormatsLikePrintfForAcceptedConversions)
{
    char ref[256];
    std::snprintf(ref, sizeof ref, "[%5s|%-6s|%.2s]", "ab", "cd", "efgh");
    EXPECT_EQ(formatChecked("[%5s|%-6s|%.2s]", {"ab", "cd", "efgh"}), ref);
    std::snprintf(ref, sizeof ref, "%d %i %05d %+d %x %X %o %u", -42, 7, 42, 3, 255, 255, 8, 12u);
    EXPECT_EQ(formatChecked("%d %i %05d %+d %x %X %o %u", {-42, 7, 42, 3, 255, 255, 8, 12u}), ref);
    std::snprintf(ref, sizeof ref, "%.1f %8.3f %e %g", 2.25, -3.14159, 12345.678, 0.0001);
    EXPECT_EQ(formatChecked("%.1f %8.3f %e %g", {2.25, -3.14159, 12345.678, 0.0001}), ref);
    // The long and long long arguments share the class of int, but the larger value must come out
    // with all its digits.
    EXPECT_EQ(formatChecked("%ld items, %lld total", {5L, 1234567890123LL}), "5 items, 1234567890123 total");
    EXPECT_EQ(formatChecked("[%c]", {'A'}), "[A]");
    EXPECT_EQ(formatChecked("%d%% of %s", {50, "all"}), "50% of all");
    // Even without arguments the text is formatted, so %% becomes a single percent sign.
    EXPECT_EQ(formatChecked("no args, 100%%", {}), "no args, 100%");
    // CP1250 bytes pass through untouched.
    EXPECT_EQ(formatChecked("Izbri\x9A" "em %s?", {"\x8A" "tudent"}), "Izbri\x9A" "em \x8A" "tudent?");
}

TEST(TextFormat, MismatchReturnsTheTextUnformatted)
{
    struct Bad {
        const char* format;
        std::vector<FmtArg> args;
    };
    // Both the count and the class must fit, with no conversion between classes: 3 is refused for
    // %f and 2.5 for %d. Given to printf, such pairs would be undefined behaviour.
    const Bad cases[] = {
        {"Missing %s here", {}},
        {"Too few %s", {"a", "b"}},
        {"Class %d", {"text"}},
        {"Class %s", {3}},
        {"Float %f", {3}},
        {"Int %d", {2.5}},
        {"Write %n memory %s", {"x"}},
        {"%s%s%s%s%s%s%s%s", {"only one"}},
        {"Width %999999999s", {"x"}},
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(formatChecked(c.format, c.args, &ok), c.format);
        EXPECT_FALSE(ok) << c.format;
    }
}

TEST(TextFormat, LargeButAllowedWidthsAndValues)
{
    std::string s = formatChecked("%99s|%.99f", {"x", 1e300});
    // The x is padded to 99 characters at indexes 0 to 98, so the bar is at 99 and the number
    // starts at 100.
    EXPECT_EQ(s.find('|'), 99u);
    EXPECT_EQ(s.substr(98, 1), "x");
    // The number needs 301 digits, a point and 99 decimals, 401 characters in all, which the 256
    // bytes used earlier would not hold.
    char ref[512];
    std::snprintf(ref, sizeof ref, "%.99f", 1e300);
    EXPECT_EQ(s.substr(100), ref);
}

TEST(TextFormat, FmtMsgLogsAMismatch)
{
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    EXPECT_EQ(fmtMsg("Open %s from %s", "a.xml", "home"), "Open a.xml from home");
    EXPECT_EQ(log.count(LOG_WARNING), 0);
    // The text has no conversion for the argument passed, so it comes back as it is and a warning
    // is logged.
    EXPECT_EQ(fmtMsg("'MAIN_IO_FILE_NA' not found in message catalog!", "a.xml"),
              "'MAIN_IO_FILE_NA' not found in message catalog!");
    EXPECT_TRUE(log.contains("does not fit its arguments", LOG_WARNING));
}

}  // namespace
