// PDF timetables: written files read back with pdftotext and pdfinfo, pages
// rendered with pdftoppm; the pieces of the layout checked by table.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/pdfreport.h"
#include "model/messages.h"
#include "model/reservations.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "project/langpacks.h"
#include "timetablefixture.h"

using vt::test::cp;
using vt::test::pdfPages;
using vt::test::pdfText;
using vt::test::runTool;

namespace {

// The first letter sets the page, P upright or L on its side. After it come pairs of column letter
// and width, in printing order. The widths are shares of 1000: 150 + 250 + 200 + 150 + 250. An L
// further on is the lecturer column, not the page.
const char* kTemplate = "PH150C250R200W150L250";

// The tests build on the lessons, tutors and rooms of TimetableTest and change its project in
// place, so the order of steps within a test matters.
class PdfReport : public vt::test::TimetableTest {
protected:
    // Writes a report and gives its text; fails the test when it is not written.
    std::string report(bool byDate, int kind, const std::vector<int>& ids, int from, int to,
                       const std::string& tmpl = kTemplate, PdfResult* result = nullptr)
    {
        // Each call writes to the same path, so a test that opens report.pdf itself afterwards
        // sees the last report only.
        const std::string path = out.file("report.pdf");
        const PdfResult r = byDate ? PreparePdfByDate(kind, path, ids, from, to, tmpl)
                                   : PreparePdfByDayOfWeek(kind, path, ids, from, to, tmpl);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
        // function that gives a string.
        EXPECT_TRUE(r.ok()) << r.reason;
        if (result) *result = r;
        pages = pdfPages(path);
        // The page count the writer claims is checked against the one read from the file, for
        // every report made through this helper.
        EXPECT_EQ(r.pages, pages);
        return pdfText(path);
    }
    // Days count from 0 for Monday: 3 gives Thursday and 4 gives Friday in the tests below. Start
    // 4 with duration 2 prints as 12:00-14:00.
    int reservation(int tutor, const std::string& note, int day, int fromWeek, int toWeek)
    {
        const int id = b.reservation({}, {tutor}, {}, fromWeek, toWeek);
        // The pointer leads to the reservation held in the project's map, so the fields set here
        // are the ones the report reads.
        Reservation* r = GetReservationById(&P().reservationMap, id);
        r->note = note;
        r->fromDay = r->toDay = day;
        r->start = 4;
        r->duration = 2;
        return id;
    }
    int pages = 0;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
size_t countOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(PdfReport, ByDayOfWeekListsEachTutorsOwnLessonsUnderDayBands)
{
    PdfResult r;
    const std::string text = report(false, PDF_TUTORS, {crtomir, ziva}, 1, 52, kTemplate, &r);
    EXPECT_EQ(2, pages) << "a page per tutor";
    // Two lessons of Črtomir and one of Živa make 3 rows; the last entity's count covers Živa
    // alone.
    EXPECT_EQ(3, r.rows);
    EXPECT_EQ(1, r.lastEntityRows);
    // The heading of her section comes before her own row, so the first hit splits the text
    // between the two tutors.
    const size_t second = text.find("Živa Ćorić\n");
    ASSERT_NE(std::string::npos, second) << text;
    const std::string first = text.substr(0, second), other = text.substr(second);
    EXPECT_EQ(0u, first.find("Črtomir Šuštar\n"));
    EXPECT_TRUE(has(first, "Ura Predmet Prostor teden Izvajalec\n"));
    // Monday and Wednesday lessons: bands Monday, Tuesday (empty), Wednesday; none after.
    EXPECT_TRUE(has(first, "Ponedeljek\n08:00-10:00 Matematika Učilnica 1 1-15 Črtomir Šuštar\nTorek\nSreda\n"
                           "10:00-11:00 Računalništvo Predavalnica Ž 1-2,4-15 Črtomir Šuštar\n"))
        << first;
    EXPECT_FALSE(has(first, "Četrtek"));
    EXPECT_FALSE(has(first, "Fizika"));
    EXPECT_TRUE(has(other, "09:00-11:00 Fizika Predavalnica Ž 1-15 Živa Ćorić"));
    EXPECT_FALSE(has(other, "Matematika"));
}

TEST_F(PdfReport, ByDateGivesEachWeekWithRowsItsBandAndTheDates)
{
    // Here the leading L lays the page on its side and the widths are 200 + 300 + 200 + 300. Week
    // 2 starts on Monday 08.09.2025, so weeks 2 to 4 give Mondays 08.09., 15.09. and 22.09.
    const std::string text = report(true, PDF_TUTORS, {crtomir}, 2, 4, "LD200C300H200R300");
    EXPECT_EQ(1, pages);
    EXPECT_TRUE(has(text, "Datum Predmet Ura Prostor"));
    EXPECT_TRUE(has(text, "2. teden\n08.09.2025, Pon Matematika 08:00-10:00 Učilnica 1\n"
                          "10.09.2025, Sre Računalništvo 10:00-11:00 Predavalnica Ž\n3. teden\n"
                          "15.09.2025, Pon Matematika 08:00-10:00 Učilnica 1\n4. teden\n"))
        << text;
    EXPECT_FALSE(has(text, "17.09.2025")) << "week 3 of the exercise is marked 'D'";
    EXPECT_FALSE(has(text, "1. teden"));
    // Ana has no lessons: her section has no week band.
    const std::string empty = report(true, PDF_TUTORS, {ana}, 1, 52);
    EXPECT_TRUE(has(empty, "Ana Nova"));
    EXPECT_FALSE(has(empty, "teden\n"));
}

TEST_F(PdfReport, EachKindTakesItsOwnLessons)
{
    struct Case {
        int kind;
        int id;
        std::vector<std::string> shown, hidden;
    };
    // The year goes in under the same kind as a group but takes in more: year1 also shows Fizika,
    // which groupA does not.
    const Case cases[] = {
        {PDF_ROOMS, room2, {"Računalništvo", "Fizika", "Predavalnica Ž (120 "}, {"Matematika"}},
        {PDF_GROUPS, groupA, {"Matematika", "Računalništvo"}, {"Fizika"}},
        {PDF_GROUPS, year1, {"Matematika", "Računalništvo", "Fizika"}, {}},
        {PDF_COURSES, physics, {"Fizika"}, {"Matematika", "Računalništvo"}},
    };
    for (const Case& c : cases) {
        const std::string text = report(false, c.kind, {c.id}, 1, 52);
        for (const std::string& s : c.shown) EXPECT_TRUE(has(text, s)) << c.kind << " " << s << "\n" << text;
        for (const std::string& s : c.hidden) EXPECT_FALSE(has(text, s)) << c.kind << " " << s;
    }
    // Weeks outside the range and courses not for publishing are left out.
    EXPECT_FALSE(has(report(false, PDF_TUTORS, {crtomir}, 16, 52), "Matematika"));
    // The flag changes the stored course, so this step comes last; any later report in this test
    // would lack Matematika as well.
    getCourseById(math)->flags |= COURSE_FLAG_DONOTPUBLISH;
    EXPECT_FALSE(has(report(false, PDF_TUTORS, {crtomir}, 1, 52), "Matematika"));
}

TEST_F(PdfReport, ARowTallerThanAPageGoesOnOverTheNextPages)
{
    // Notes are printed only while this flag is set.
    settings().advancedFlags |= ADV_SHOW_COMMENTS_IN_PDF;
    std::string note;
    // Each line break in the note makes a line of its own in the cell: 120 × 17 = 2040 points,
    // more than two pages of 842 and less than three.
    for (int i = 1; i <= 120; ++i) note += "vrstica " + std::to_string(i) + "\n";
    reservation(crtomir, note, 3, 1, 15);
    const std::string text = report(false, PDF_TUTORS, {crtomir}, 1, 52);
    EXPECT_EQ(3, pages) << "120 lines of 17 points do not fit two A4 pages";
    // The closing line break keeps "vrstica 1" from also matching "vrstica 10" or "vrstica 100". A
    // count of exactly one shows that no line is lost or printed twice where the row passes to the
    // next page.
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(1u, countOf(text, "vrstica " + std::to_string(i) + "\n")) << i;
    // Every word lies on its page.
    const std::string boxes = runTool({"pdftotext", "-bbox", out.file("report.pdf"), "-"}).output;
    size_t words = 0;
    for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
        // The 6 skips the characters of yMax=" and stod stops at the closing quote. The value is
        // measured within the word's own page, so 842, the A4 height in points, is the bound on
        // each page.
        const double yMax = std::stod(boxes.substr(boxes.find("yMax=\"", at) + 6));
        EXPECT_LE(yMax, 842.0);
        EXPECT_GE(yMax, 0.0);
        ++words;
    }
    // The note alone has 120 × 2 = 240 words, and headings and lessons add more. Without this
    // check the loop would pass even if it found no words at all.
    EXPECT_GT(words, 240u);
    // A note on Thursday: its band follows the lesson days.
    EXPECT_TRUE(has(text, "Četrtek\nvrstica 1\n"));
}

TEST_F(PdfReport, NotesJoinWithTheirHoursWhenAsked)
{
    settings().advancedFlags |= ADV_SHOW_COMMENTS_IN_PDF | ADV_PDF_COMMENTS_SHOW_HOUR;
    // Text that goes into the model passes through cp, while text read back from the PDF is
    // compared with the plain literal. Friday of week 2 is 12.09.2025.
    reservation(crtomir, cp("Sestanek katedre\nv sejni sobi"), 4, 2, 2);
    reservation(ziva, "Ni za Črtomirja", 4, 2, 2);
    std::string text = report(false, PDF_TUTORS, {crtomir}, 1, 52);
    EXPECT_TRUE(has(text, "Petek\n12.09.2025 | 12:00-14:00 | Sestanek katedre\n")) << text;
    EXPECT_TRUE(has(text, "v sejni sobi"));
    EXPECT_FALSE(has(text, "Ni za"));
    // By date the note also names its day, "Pet"; by day of week the band above it already does.
    text = report(true, PDF_TUTORS, {crtomir}, 2, 2);
    EXPECT_TRUE(has(text, "Pet | 12.09.2025 | 12:00-14:00 | Sestanek katedre")) << text;
    // The flag for the hours stays set, which shows that it prints no notes by itself.
    settings().advancedFlags &= ~ADV_SHOW_COMMENTS_IN_PDF;
    EXPECT_FALSE(has(report(false, PDF_TUTORS, {crtomir}, 1, 52), "Sestanek"));
}

TEST_F(PdfReport, LandscapeTemplatesAndAllCapitals)
{
    settings().advancedFlags |= ADV_ALL_CAPS_REPORTS;
    const std::string text = report(false, PDF_TUTORS, {ziva}, 1, 52, "LC400R400");
    // The capitals must also reach letters outside ASCII, such as Ž, Ć and Č.
    EXPECT_TRUE(has(text, "ŽIVA ĆORIĆ")) << text;
    EXPECT_TRUE(has(text, "FIZIKA PREDAVALNICA Ž"));
    const std::string info = runTool({"pdfinfo", out.file("report.pdf")}).output;
    // A4 in points with the longer side first, which is how a page on its side is told from an
    // upright one.
    EXPECT_TRUE(has(info, "841.89 x 595.276")) << info;
}

TEST_F(PdfReport, RefusedTemplatesAndFailedWritesKeepTheOldFile)
{
    const std::string path = out.file("kept.pdf");
    // The old content is the witness: it must still be there after the refused templates and after
    // the failed write.
    vt::test::writeFile(path, "the good old file");
    vt::test::LogCapture log;
    const std::string tooMany = "P" + std::string(14 * 4, '0').replace(0, 4, "C100");
    for (const std::string& t : {std::string("PC500R5"), std::string(""), tooMany}) {
        const PdfResult r = PreparePdfByDayOfWeek(PDF_TUTORS, path, {crtomir}, 1, 52, t);
        EXPECT_FALSE(r.ok()) << t;
        EXPECT_FALSE(r.reason.empty());
    }
    EXPECT_TRUE(log.contains("Could not parse pdf template [PC500R5]", LOG_WARNING));
    // The write is made to fail at the rename, the step that would put the new file in place of
    // the old one.
    vt::sys::setWriteFault(vt::sys::WriteFault::Rename);
    const PdfResult r = PreparePdfByDate(PDF_TUTORS, path, {crtomir}, 1, 52, kTemplate);
    // The fault is lifted straight after the one call it is meant for, since the last report of
    // this test has to be written.
    vt::sys::setWriteFault(vt::sys::WriteFault::None);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ("the good old file", vt::test::readFile(path));
    // A kind outside the known four gives -2. The wrapper is handed both the templates and the
    // function that does the writing.
    EXPECT_EQ(-2, PreparePdfFile(4, {1}, 1, 52, path, settings().pdfTemplatesByDOW, PreparePdfByDayOfWeek).status);
    // A sum of widths other than 1000 is logged and used.
    log = vt::test::LogCapture();
    // The widths add up to 800. This call replaces kept.pdf, so it has to come after the old
    // content was compared.
    EXPECT_TRUE(PreparePdfByDayOfWeek(PDF_TUTORS, path, {crtomir}, 1, 52, "LC400R400").ok());
}

TEST_F(PdfReport, CellTextsOfEveryColumnLetter)
{
    const Schedule& m = *GetScheduleById(mathLesson);
    const Schedule& c = *GetScheduleById(computingLesson);
    Branch* branch = getBranchById(br);
    // With its code empty, the branch gives its name for 'b' and logs the warning checked below.
    // The program gets a code, so 'p' gives "RM" where 'P' gives the full name.
    branch->code.clear();
    getProgramById(prog)->code = "RM";
    GetGroupById(groupA)->note = "lab";
    // An empty note must leave no trace: 'O' gives "lab" alone, with no separator after it.
    GetGroupById(groupB)->note = "";
    struct Case {
        const Schedule* lesson;
        char letter;
        std::string text;
    };
    // Several letters come in pairs, the capital for the long form and the small one for the
    // short: N gives "Sreda", n gives "Sre". An unknown letter such as X gives an empty text and
    // not an error.
    const Case cases[] = {
        {&m, 'H', "08:00-10:00"},
        {&m, 'R', cp("Učilnica 1")},
        {&c, 'W', "1-2,4-15"},
        {&m, 'C', "Matematika"},
        {&m, 'T', "Predavanje"},
        {&c, 't', "V"},
        {&m, 'G', "Skupina A, Skupina B"},
        {&m, 'L', cp("Črtomir Šuštar")},
        {&c, 'N', "Sreda"},
        {&c, 'n', "Sre"},
        {&m, 'B', cp("Prvi letnik")},
        {&m, 'b', cp("Prvi letnik")},
        {&m, 'P', cp("Računalništvo in matematika")},
        {&m, 'p', "RM"},
        {&m, 'U', "1h"},
        {&c, 'U', "0,5h"},
        {&m, 'O', "lab"},
        {&m, 'D', "08.09.2025, Pon"},
        {&m, 'd', "08.09.2025"},
        {&m, 'X', ""},
    };
    vt::test::LogCapture log;
    // First and last week are both 2, so the date letters give one full date, 08.09.2025. A range
    // of weeks gives its two ends without the year, as the check for weeks 1 to 3 shows.
    for (const Case& k : cases) EXPECT_EQ(k.text, GetCellText(*k.lesson, k.letter, 2, 2)) << k.letter;
    EXPECT_TRUE(log.contains("has no code entered. Truncated name will be used instead.", LOG_WARNING));
    EXPECT_EQ("1.9 - 15.9", GetCellText(m, 'd', 1, 3));
    // A copy, so the stored lesson keeps its weeks. Odd weeks get 'D' and even ones 'H'; either
    // mark takes the week out, and together they leave none.
    Schedule all = m;
    for (int w = all.fromWeek; w <= all.toWeek; ++w) all.week_flags[size_t(w)] = w % 2 ? 'D' : 'H';
    // A lesson with no week left says so in the chosen language.
    ASSERT_EQ(0, LoadResourceBundle(2));
    EXPECT_EQ("n. p.", GetCellText(all, 'W', 1, 1));
    // The bundle replaces the texts for the whole program, so the cases with Slovenian names have
    // to run before it.
    ASSERT_EQ(0, LoadResourceBundle(1));
    EXPECT_EQ("N/A", GetCellText(all, 'W', 1, 1));
    EXPECT_EQ("", GetColumnTitle('X'));
    EXPECT_EQ(-1, GetContentIndex('X'));
    EXPECT_EQ(12, GetContentIndex('O'));
    EXPECT_EQ(CSV_LECTURER, GetColumnTitle('L'));
    // The holiday mark of a date.
    AddToIntList(&P().holidayDays, 8);
    // Day and month stand in two separate lists, so both need an entry: 8 and 9 mark 8 September,
    // the Monday of week 2 on which the lesson falls.
    AddToIntList(&P().holidayMonths, 9);
    bool holiday = false;
    GetCellText(m, 'd', 2, 2, &holiday);
    EXPECT_TRUE(holiday);
}

TEST_F(PdfReport, DurationsWithAndWithoutMinutes)
{
    // A slot counts as half an hour here: 3 slots are 1,5h, with a decimal comma, and whole hours
    // show no decimals.
    const std::pair<int, const char*> plain[] = {{1, "0,5h"}, {2, "1h"}, {3, "1,5h"}, {8, "4h"}};
    for (const auto& [slots, text] : plain) EXPECT_EQ(text, PdfDurationText(slots)) << slots;
    settings().advancedFlags |= ADV_SHOW_DURATION_MINUTES;
    // With minutes, a part that is zero is left out: 1 slot has no hours and 2 slots have no
    // minutes.
    const std::pair<int, const char*> minutes[] = {{1, "30min"}, {2, "1h"}, {3, "1h 30min"}, {5, "2h 30min"}};
    for (const auto& [slots, text] : minutes) EXPECT_EQ(text, PdfDurationText(slots)) << slots;
}

TEST_F(PdfReport, LinesBreakAtBlanksAndBraces)
{
    // Every character is one unit wide, so the limits below can be read as numbers of characters.
    const auto width = [](std::string_view t) { return double(t.size()); };
    struct Case {
        const char* text;
        double limit;
        std::vector<std::string> lines;
    };
    // A line may fill the limit exactly: "one two" is 7 wide at limit 7. A run of blanks counts as
    // one, a brace forces a break and is dropped, and two braces leave an empty line between. A
    // word wider than the limit is cut, 10 letters at limit 4 into 4, 4 and 2. Empty text still
    // gives one empty line.
    const Case cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"one  two", 20, {"one two"}},
        {"first{second line", 20, {"first", "second line"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"", 5, {""}},
        {"a{{b", 5, {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lines, SplitLine(c.text, c.limit, width)) << c.text;
}

TEST_F(PdfReport, WeekGridOfTheShownEntity)
{
    settings().printHeader = cp("Fakulteta za računalništvo");
    const std::string path = out.file("grid.pdf");
    const PdfResult r = SavePdfWeekGrid(path, PDF_TUTORS, crtomir, 2);
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(2, r.rows);
    EXPECT_EQ(1, pdfPages(path));
    const std::string text = pdfText(path);
    for (const char* s : {"Fakulteta za računalništvo", "Črtomir Šuštar", "Ponedeljek", "Petek", "08:00-09:00",
                          "17:00-18:00", "Matematika", "Računalništvo"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    EXPECT_FALSE(has(text, "Sobota"));
    EXPECT_FALSE(has(text, "Fizika"));
    // The name alone does appear, as the heading; the slash singles out its use within a cell.
    EXPECT_FALSE(has(pdfText(path), "Črtomir Šuštar/")) << "the tutor view leaves the tutor out";
    // Week 3: the exercise is marked 'D' and is not drawn.
    ASSERT_TRUE(SavePdfWeekGrid(path, PDF_TUTORS, crtomir, 3).ok());
    EXPECT_FALSE(has(pdfText(path), "Računalništvo"));
    EXPECT_EQ(-2, SavePdfWeekGrid(path, 4, 1, 2).status);
    // Texts of the cells by view.
    const Schedule& m = *GetScheduleById(mathLesson);
    // Each view leaves out what it is about: the course view drops "Matematika" and the tutor view
    // drops the tutor.
    EXPECT_EQ(cp("Matematika/Predavanje/Črtomir Šuštar,Učilnica 1"), getScheduleText(m, PDF_GROUPS));
    EXPECT_EQ(cp("Predavanje/Črtomir Šuštar/Učilnica 1"), getScheduleText(m, PDF_COURSES));
    EXPECT_EQ(cp("Računalništvo,Predavalnica Ž"), getScheduleText(*GetScheduleById(computingLesson), PDF_TUTORS));
}

// Reads a binary PPM (P6) as written by pdftoppm.
struct Image {
    // Three bytes per pixel, row after row. A width of 0 means that the file could not be read as
    // P6.
    int width = 0, height = 0;
    std::string pixels;
};
Image readPpm(const std::string& path)
{
    Image img;
    const std::string data = vt::test::readFile(path);
    size_t pos = 0;
    // Skips blanks, then takes the characters up to the next blank. It leaves pos on that blank,
    // which the step to the pixels relies on.
    auto token = [&] {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
        size_t start = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
        return data.substr(start, pos - start);
    };
    if (token() != "P6") return img;
    img.width = std::stoi(token());
    img.height = std::stoi(token());
    // The third number, the highest colour value, is read only to move past it.
    token();
    // Exactly one blank parts the header from the pixels. Skipping blanks as token does would also
    // swallow first pixels whose bytes happen to equal a blank or a line break.
    img.pixels = data.substr(pos + 1);
    return img;
}

TEST_F(PdfReport, PagesRenderAsTimetables)
{
    const std::string folder = std::string(VT_TEST_BUILD_DIR) + "/pdf-pages/";
    ASSERT_TRUE(vt::sys::makeFolders(folder));
    // The local name report hides the fixture's method of that name, so the writers are called
    // directly here.
    const std::string report = folder + "tutors-by-day.pdf", grid = folder + "tutor-week-grid.pdf";
    ASSERT_TRUE(PreparePdfByDayOfWeek(PDF_TUTORS, report, {crtomir, ziva}, 1, 52, kTemplate).ok());
    ASSERT_TRUE(SavePdfWeekGrid(grid, PDF_TUTORS, crtomir, 2).ok());
    for (const std::string& pdf : {report, grid}) {
        const std::string stem = pdf.substr(0, pdf.size() - 4);
        // At 60 dots per inch an upright A4 page is about 496 by 702 pixels. Only page 1 is drawn,
        // and pdftoppm adds "-1" to the stem. The PNG is only checked to exist; the PPM drawn next
        // is the one that is counted.
        ASSERT_EQ(0, runTool({"pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "1", pdf, stem}).status);
        ASSERT_EQ(0, runTool({"pdftoppm", "-r", "60", "-f", "1", "-l", "1", pdf, stem}).status);
        const Image img = readPpm(stem + "-1.ppm");
        ASSERT_GT(img.width, 0) << pdf;
        ASSERT_EQ(size_t(img.width) * size_t(img.height) * 3, img.pixels.size());
        EXPECT_TRUE(vt::sys::fileExists(stem + "-1.png"));
        size_t dark = 0, filled = 0;
        for (size_t i = 0; i + 2 < img.pixels.size(); i += 3) {
            // The cast matters where char is signed: a white byte of 255 would otherwise become -1
            // and count as dark.
            const int r = (unsigned char)img.pixels[i], g = (unsigned char)img.pixels[i + 1],
                      b = (unsigned char)img.pixels[i + 2];
            if (r < 100 && g < 100 && b < 100) ++dark;
            else if (std::min({r, g, b}) < 240 && std::max({r, g, b}) > 150) ++filled;
        }
        EXPECT_GT(dark, 500u) << pdf << ": lines and texts";
        EXPECT_GT(filled, 2000u) << pdf << ": bars, bands and lesson cells";
    }
}

}  // namespace
