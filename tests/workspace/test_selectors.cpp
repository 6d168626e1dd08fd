/*
 * Checks the item lists behind the programme, year, branch, group, course and student selectors,
 * the cascade between the chosen values and the reading of typed dates. A fixture builds one small
 * project with fixed label texts, and each test asks for lists by programme, year and branch,
 * where 0 stands for all of them. The cascade test works on a plain holder of chosen values,
 * without any window. Settings, label texts and school year are global, so they are saved first
 * and put back afterwards.
 */
#include <gtest/gtest.h>

#include "model/calendar.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/settings.h"
#include "support/modelbuilder.h"
#include "forms/selectors.h"

// googletest finds this by argument-dependent lookup, so it stands in the namespace of
// SelectorItem and outside the unnamed one. Failed comparisons then show label and value.
void PrintTo(const SelectorItem& item, std::ostream* os) { *os << "{" << item.label << ", " << item.value << "}"; }

namespace {

// Two listed programmes after the store's default entry.
class SelectorLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = settings();
        // The order here is the order of the indexes in TearDown.
        savedTexts_ = {SEL_PROGRAMS_ALL, SEL_BRANCHES_ALL, SEL_CHOOSE, SEL_YEAR};
        // Fixed words, because the tests compare whole labels and must not depend on the language
        // loaded.
        SEL_PROGRAMS_ALL = "All";
        SEL_BRANCHES_ALL = "All branches";
        SEL_CHOOSE = "Choose...";
        SEL_YEAR = "year";
        InitDefaultSorting();
        vt::test::ModelBuilder b;
        b.program("default", 1);
        arts = b.program("Arts", 3);
        bio = b.program("Biology", 5);
        artsY1 = b.branch(arts, "Painting", 1);
        artsY2 = b.branch(arts, "Drawing", 2);
        // Zoology is made before Botany, so a list sorted by name differs from the store order.
        bioY1b = b.branch(bio, "Zoology", 1);
        bioY1a = b.branch(bio, "Botany", 1);
        // back() is Botany, added by the line before, so no other branch may be put between the
        // two lines. The student below carries the same code.
        P().branchArray.back().code = "BOT";
        gPaint = b.group("p-root", artsY1);
        gPaintSub = b.group("p-sub", artsY1, gPaint);
        // b2 is stored before B1, which lets the group test tell sorted order from store order.
        gBot2 = b.group("b2", bioY1a);
        gBot1 = b.group("B1", bioY1a);
        cArt = b.course("Colour", {artsY1});
        // One course in two programmes: Drawing in year 2 of Arts and Botany in year 1 of Biology.
        cBoth = b.course("Shared", {artsY2, bioY1a});
        studBot = b.student("Green", {gBot1});
        Student* s = getStudentById(studBot);
        // Code and year together match Botany, year 1. Zoology has the same year but not the code.
        s->branch_code = "BOT";
        s->year = 1;
    }
    void TearDown() override
    {
        settings() = saved_;
        SEL_PROGRAMS_ALL = savedTexts_[0];
        SEL_BRANCHES_ALL = savedTexts_[1];
        SEL_CHOOSE = savedTexts_[2];
        SEL_YEAR = savedTexts_[3];
    }
    static std::vector<int> values(const SelectorItems& items)
    {
        std::vector<int> v;
        for (const SelectorItem& i : items) v.push_back(i.value);
        return v;
    }

    int arts = 0, bio = 0, artsY1 = 0, artsY2 = 0, bioY1a = 0, bioY1b = 0;
    int gPaint = 0, gPaintSub = 0, gBot1 = 0, gBot2 = 0, cArt = 0, cBoth = 0, studBot = 0;

private:
    Settings saved_;
    std::array<std::string, 4> savedTexts_;
};

TEST_F(SelectorLists, ProgrammesSkipTheDefaultEntry)
{
    EXPECT_EQ(SelectorProgramItems(), (SelectorItems{{"All", 0}, {"Arts", arts}, {"Biology", bio}}));
}

TEST_F(SelectorLists, YearsByProgramme)
{
    EXPECT_EQ(SelectorYearCount(arts), 3);
    EXPECT_EQ(SelectorYearCount(bio), 5);
    // The larger of 3 and 5.
    EXPECT_EQ(SelectorYearCount(0), 5);      // the most of the listed ones
    EXPECT_EQ(SelectorYearCount(4711), 1);   // unknown: the first programme's
    EXPECT_EQ(SelectorYearItems(arts, false),
              (SelectorItems{{"1. year", 1}, {"2. year", 2}, {"3. year", 3}}));
    // true puts an item with value 0, all years, in front.
    EXPECT_EQ(values(SelectorYearItems(arts, true)), (std::vector<int>{0, 1, 2, 3}));
    // Drops the project the fixture's ids belong to, so this has to stay the last step of the
    // test.
    ReplaceProject(nullptr);
    EXPECT_EQ(SelectorYearCount(0), 4);  // no programmes at all
}

TEST_F(SelectorLists, BranchesFilteredSortedAndLabelledWithYearWhenAllYears)
{
    EXPECT_EQ(SelectorBranchItems(bio, 1), (SelectorItems{{"All branches", 0}, {"Botany", bioY1a}, {"Zoology", bioY1b}}));
    // Year 0 mixes the years, so each label gets its year in brackets. With a fixed year, as
    // above, the bare name is enough.
    EXPECT_EQ(SelectorBranchItems(arts, 0),
              (SelectorItems{{"All branches", 0}, {"Drawing(2)", artsY2}, {"Painting(1)", artsY1}}));
    // Sorted by name across programmes: Botany, Painting, Zoology.
    EXPECT_EQ(values(SelectorBranchItems(0, 1)), (std::vector<int>{0, bioY1a, artsY1, bioY1b}));
    // Arts lasts 3 years but has no branch in the third, which leaves the all item alone.
    EXPECT_EQ(values(SelectorBranchItems(arts, 3)), (std::vector<int>{0}));
}

TEST_F(SelectorLists, GroupsOfTheBranchWithAllAndChooseItems)
{
    settings().displayFlags &= ~SHOW_SUBGROUPS;
    settings().settingsFlags |= SORT_GROUPS;
    EXPECT_EQ(SelectorGroupItems(bio, 1, bioY1a),
              (SelectorItems{{"All branches", SEL_GROUP_ALL}, {"Choose...", SEL_GROUP_CHOOSE}, {"B1", gBot1}, {"b2", gBot2}}));
    settings().settingsFlags &= ~SORT_GROUPS;  // store order
    // 0 and -100 are the values of the all and choose items. They come first whether or not the
    // groups are sorted.
    EXPECT_EQ(values(SelectorGroupItems(bio, 1, bioY1a)), (std::vector<int>{0, -100, gBot2, gBot1}));
    // Subgroups only on request; branch 0 takes every matching branch.
    EXPECT_EQ(values(SelectorGroupItems(arts, 1, 0)), (std::vector<int>{0, -100, gPaint}));
    settings().displayFlags |= SHOW_SUBGROUPS;
    // Year 0 also takes in Drawing, which has no groups, so the subgroup is the one addition.
    EXPECT_EQ(values(SelectorGroupItems(arts, 0, 0)), (std::vector<int>{0, -100, gPaint, gPaintSub}));
}

TEST_F(SelectorLists, CoursesAndStudentsOfTheBranchOrOfMatchingBranches)
{
    EXPECT_EQ(values(SelectorCourseItems(arts, 1, artsY1)), std::vector<int>{cArt});
    // Year 0 matches both Arts branches: Colour comes from Painting and Shared from Drawing.
    EXPECT_EQ(values(SelectorCourseItems(arts, 0, 0)), (std::vector<int>{cArt, cBoth}));
    EXPECT_EQ(values(SelectorCourseItems(bio, 1, 0)), std::vector<int>{cBoth});
    // Course and student lists have no all item, so without a match they are empty.
    EXPECT_EQ(values(SelectorCourseItems(bio, 2, 0)), std::vector<int>{});
    EXPECT_EQ(values(SelectorStudentItems(bio, 1, bioY1a)), std::vector<int>{studBot});
    EXPECT_EQ(values(SelectorStudentItems(bio, 1, bioY1b)), std::vector<int>{});
    EXPECT_EQ(values(SelectorStudentItems(0, 0, 0)), std::vector<int>{studBot});
}

TEST_F(SelectorLists, CascadeResetsLowerLevels)
{
    SelectorHolder st;
    st.program = bio;
    st.year = 4;
    st.branch = bioY1a;
    st.group = gBot1;
    st.course = cBoth;
    st.student = studBot;
    // A programme with 3 years while year 4 was chosen gives year 3.
    SelectorSetProgram(&st, arts, false);
    // The year is cut to the programme's length: 4 becomes 3.
    EXPECT_EQ(st.year, 3);
    EXPECT_EQ(st.branch, 0);
    EXPECT_EQ(st.group, SEL_GROUP_NONE);
    EXPECT_EQ(st.course, -1);
    EXPECT_EQ(st.student, studBot);  // only stored, never reset
    // Filled again, since the programme change has just cleared them and the year change must be
    // seen doing the same.
    st.branch = artsY1;
    st.group = gPaint;
    SelectorSetYear(&st, 2);
    EXPECT_EQ(st.branch, 0);
    EXPECT_EQ(st.group, SEL_GROUP_NONE);
    st.group = gPaint;
    SelectorSetBranch(&st, artsY2);
    EXPECT_EQ(st.branch, artsY2);
    EXPECT_EQ(st.group, SEL_GROUP_NONE);
    // "All years" stays when offered.
    st.year = 0;
    SelectorSetProgram(&st, bio, true);
    EXPECT_EQ(st.year, 0);
    SelectorSetProgram(&st, bio, false);
    // Without an all years item 0 cannot stay, so the first year is taken.
    EXPECT_EQ(st.year, 1);
}

TEST(DateText, DatesAndWeekNumbers)
{
    Settings saved = settings();
    const SchoolYearData year = schoolYearData();
    settings().longDateFormat = "%dd.%mm.%yyyy";
    // 1 October 2026 is a Thursday, so week 1 begins on Monday 28 September. That gives 28.09.
    // week 1, 05.10. week 2 and 12.10. week 3.
    ASSERT_EQ(setSchoolYearData(1, 10, 2026), 0);
    struct Case {
        const char* text;
        int rc;
        int week;
    } cases[] = {
        {"12", 0, 12},  {" 52 ", 0, 52}, {"1", 0, 1},        {"60", -1, 0},
        {"0", -1, 0},   {"abc", -1, 0},  {"", -1, 0},        {"31.02.2027", -2, 0},
        {"28.09.2026", 0, 1}, {"05.10.2026", 0, 2}, {"1.2.x", -1, 0},
        // The year is optional.
        {"1.10", 0, 1}, {"1.10.", 0, 1}, {"5.10.", 0, 2}, {" 12.10 ", 0, 3}, {"1.", -1, 0},
        // A date of the year's cycle after week 52 (the days before the
        // Monday of week 1 come last): the wrong-week answer.
        {"27.9.", -1, 0}, {"21.9.2027", 0, 52},
    };
    // rc is 0 for a usable week, -1 for unreadable text or a week outside 1 to 52, and -2 for a
    // date the calendar does not have, such as 31 February.
    for (const Case& c : cases) {
        int week = 0;
        EXPECT_EQ(WeekFromDateText(c.text, &week), c.rc) << c.text;
        // After a failure the week is left out of the comparison, so the zeros in the table are
        // fillers there.
        if (c.rc == 0) {
            EXPECT_EQ(week, c.week) << c.text;
        }
    }
    int d = 0, m = 0;
    EXPECT_EQ(ParseDateText("07.11.2026", &d, &m), 0);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(m, 11);
    // Month 13 has the form of a date but does not exist, hence -2 and not -1.
    EXPECT_EQ(ParseDateText("7.13.2026", &d, &m), -2);
    settings() = saved;
    setSchoolYearData(year.startDay, year.startMonth, year.startYear);
}

}  // namespace
