/*
 * Splits single CSV lines into fields, reads whole text files as lines, and checks that both give
 * back what the CSV writer put out. A line is walked with next(), which fills one field or fails
 * with a reason, and more(), which tells whether another field follows. The older free functions
 * walk the same way by handing the returned rest of the line back in, with the outcome in a
 * status. Expected text is in CP1250 bytes, the form readTextLines returns.
 */
#include <gtest/gtest.h>

#include "csvfixture.h"
#include "exchange/csvreader.h"
#include "exchange/csvwriter.h"
#include "support/testsupport.h"

namespace {

// All fields of a line; the last entry is "!<reason>" when a field failed.
std::vector<std::string> fieldsOf(const std::string& line, char sep = ';')
{
    CsvFields f(line, sep);
    std::vector<std::string> out;
    for (;;) {
        std::string t;
        // The limit of 10 counts the content without its quotes: "1234567890" in quotes passes,
        // while 11 bare characters fail.
        if (!f.next(&t, 10)) {
            out.push_back("!" + f.reason());
            break;
        }
        out.push_back(t);
        // A trailing separator still announces a field, so "a;;" gives three entries, and the
        // empty line gives one because next() runs before more() is asked.
        if (!f.more()) break;
    }
    return out;
}

}  // namespace

TEST(CsvReader, FieldsQuotesAndFailures)
{
    // Has to exist before the loop, because the check after it looks for a message logged while
    // the cases were parsed.
    vt::test::LogCapture log;
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a;\"b;c\";d", {"a", "b;c", "d"}},
        {"a;;", {"a", "", ""}},
        {"", {""}},
        {"-;\"-\";x-", {"", "-", "x-"}},
        {"\"say \"\"hi\"\"\";2", {"say \"hi\"", "2"}},
        {"\"\"", {""}},
        {"a\\\"b;c", {"a\\\"b", "c"}},
        {"5\" disk;x", {"5\" disk", "x"}},
        {"\"a\\\"b\";c", {"!field 1: a quote inside quotes must end the field"}},
        {"\"", {"!field 1: the quote is never closed"}},
        {"x;\"abc", {"x", "!field 2: the quote is never closed"}},
        {"x;\"ab;c", {"x", "!field 2: the quote is never closed"}},
        {"12345678901;b", {"!field 1 is longer than 10 characters"}},
        {"\"1234567890\";b", {"1234567890", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fields, fieldsOf(c.line)) << c.line;
    EXPECT_TRUE(log.contains("End of quotation should be at the end of the record", LOG_MAJOR));
    EXPECT_EQ((std::vector<std::string>{"a;b", "c"}), fieldsOf("a;b,c", ','));
}

TEST(CsvReader, MissingFieldsFailAndTheOldFormsAgree)
{
    CsvFields f("a;b");
    std::string t;
    EXPECT_TRUE(f.next(&t));
    EXPECT_TRUE(f.more());
    EXPECT_TRUE(f.next(&t));
    EXPECT_FALSE(f.more());
    // Reading past the last field is a failure, not an empty field, so a caller can tell a short
    // line from an empty column.
    EXPECT_FALSE(f.next(&t));
    EXPECT_EQ(CSV_FIELD_FAILED, f.status());

    int status = 1;
    auto rest = getNextCSVColumn2(&t, std::string_view("x;\"y;z\";w"), 100, &status, ';');
    ASSERT_TRUE(rest);
    EXPECT_EQ(0, status);
    EXPECT_EQ("x", t);
    rest = getNextCSVColumn2(&t, rest, 100, &status, ';');
    EXPECT_EQ("y;z", t);
    rest = getNextCSVColumn2(&t, rest, 100, &status, ';');
    EXPECT_EQ("w", t);
    // The end of the line shows in the empty rest while status stays 0; another call on that rest
    // gives -1.
    EXPECT_FALSE(rest);
    EXPECT_EQ(0, status);
    getNextCSVColumn2(&t, rest, 100, &status, ';');
    EXPECT_EQ(-1, status);

    // The index counts from 0, and the result is the text from that field on: index 2 of "a;b;c"
    // starts at "c".
    auto after = getCSVField("a;b;c", 2, &status, ';');
    ASSERT_TRUE(after);
    EXPECT_EQ("c", std::string(*after));
    EXPECT_FALSE(getCSVField("a;b", 2, &status, ';'));
    EXPECT_EQ(-1, status);

    // The result is the number of separators before the first text, or -1 when the line has no
    // text at all.
    EXPECT_EQ(-1, getLineType("", ';'));
    EXPECT_EQ(0, getLineType("a;;b", ';'));
    EXPECT_EQ(3, getLineType(";;;text", ';'));
    EXPECT_EQ(-1, getLineType(";;", ';'));
    EXPECT_EQ("ab", getNextCSVRecordMisc("ab;\"c", ';'));
}

TEST(CsvReader, EmptyMarkerComesFromTheLastMap)
{
    const std::string saved = csvEmptyMarker();
    setCsvEmptyMarker("n/a");
    // With "n/a" as the marker, a bare "-" is plain text again. The marker is shared state, hence
    // the saved value is put back afterwards.
    EXPECT_EQ((std::vector<std::string>{"", "-"}), fieldsOf("n/a;-"));
    setCsvEmptyMarker(saved);
}

TEST(CsvReader, LinesAreWholeWithoutCrAndUtf8BecomesCp1250)
{
    vt::test::TempDir dir;
    const std::string longField(5000, 'x');
    vt::test::writeFile(dir.file("a.csv"), "one;1\r\n\r\n" + longField + "\r\nlast");
    auto lines = readTextLines(dir.file("a.csv"));
    ASSERT_TRUE(lines);
    // An empty line keeps its place as "", and the last line counts although no line break ends
    // it.
    EXPECT_EQ((std::vector<std::string>{"one;1", "", longField, "last"}), *lines);

    // "Čas" in UTF-8 with a byte order mark, and the same in CP1250.
    vt::test::writeFile(dir.file("u.csv"), "\xEF\xBB\xBF\xC4\x8C" "as;\xC5\xA1\n");
    vt::test::writeFile(dir.file("w.csv"), "\xC8" "as;\x9A\n");
    EXPECT_EQ((std::vector<std::string>{"\xC8" "as;\x9A"}), *readTextLines(dir.file("u.csv")));
    EXPECT_EQ((std::vector<std::string>{"\xC8" "as;\x9A"}), *readTextLines(dir.file("w.csv")));

    std::string error;
    EXPECT_FALSE(readTextLines(dir.file("none.csv"), &error));
    EXPECT_NE(std::string::npos, error.find("none.csv"));
}

TEST(CsvReader, WhatTheWriterWritesReadsBackTheSame)
{
    vt::test::TempDir dir;
    const std::vector<std::string> texts = {"\xC8" "rn\xE1 \"hora\"", "a;b", "", "\x8A\x9A\x8E\x9E \xE8\xC8", "\"",
                                            "end\"", "x\"\"y", "-"};
    CsvFile out = CsvFile::withSeparator(';', CSV_CRLF);
    for (size_t i = 0; i < texts.size(); ++i) {
        // The separator goes before each field except the first; one after the last would make
        // more() true at the end.
        if (i) out.sep();
        WriteQuoted(out, texts[i]);
    }
    out.endLine();
    ASSERT_EQ(0, out.Save(dir.file("rt.csv")));
    auto lines = readTextLines(dir.file("rt.csv"));
    ASSERT_TRUE(lines);
    ASSERT_EQ(1u, lines->size());
    CsvFields f((*lines)[0], ';');
    for (const std::string& t : texts) {
        std::string got;
        ASSERT_TRUE(f.next(&got)) << f.reason();
        EXPECT_EQ(t, got);
    }
    EXPECT_FALSE(f.more());
}
