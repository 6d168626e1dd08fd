// Substitutions: the absent tutor's lessons of a date range, the free
// tutors offered for one of them, and bookings with their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/substitutions.h"
#include "model/calendar.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/properties.h"
#include "model/reservations.h"
#include "model/schedule.h"
#include "model/services.h"
#include "modelfixture.h"

namespace {

// Tests finding an absent tutor's lessons, offering free tutors and booking one of them for a
// single week. The fixture gives Kos one Monday lesson in weeks 1 to 14, and most cases play in
// week 5, inside that range. FillSubsTables lists the lessons and SubsCandidates offers tutors.
// BookSubstitutions and MakeRelief do the booking, which marks the week 'D' on the old lesson and
// adds a one-week lesson for the substitute. All of them work on the global project, so the tests
// read results back from P().scheduleArray.
constexpr int kWeek = 5;

// Absent tutor Kos teaches Mechanics on Mondays, slots 2-3, weeks 1-14.
class Substitutions : public enginetest::ModelTest {
protected:
    Substitutions()
    {
        // These texts are global and take their arguments in a fixed order: the lesson's name
        // first, then a number where there is one. The refusal tests look for the course name in
        // the finished text.
        EXEC_TYPE_RELIEF = "Substitution";
        SUB_NO_TURN_PART = "no turn part: %s";
        SUB_NOT_EDITABLE = "blocked: %s";
        SUB_NOT_HELD = "not held: %s in week %d";
        SUB_STORE_FULL = "full: %s, at most %d";
        NeedToBeSaved(0);
        absent = b.tutor("Ana", "Kos");
        room = b.room("R1");
        room2 = b.room("R2");
        group = b.group("A", br);
        mech = unit("Mechanics", {absent}, {group});
        // One hour a week matches the covered lesson's two half-hour slots, so its turn part is
        // exactly filled.
        insertDurationForPeriod(&getTurnById(mech.turn)->durations, 1, 14, "1");
        covered = lesson(mech, room, 0, 2, 2, 1, 14);
        findWeek(kWeek, &monday, &mondayMonth, nullptr, nullptr);
        // A month before the school year's first one lies in the next calendar year. With a start
        // in month 10, month 11 keeps startYear, while month 2 gives startYear + 1.
        year = schoolYearData().startYear + (mondayMonth < schoolYearData().startMonth ? 1 : 0);
    }
    ~Substitutions() override { NeedToBeSaved(0); }

    // A tutor with one lesson of his own.
    int tutorWith(const std::string& surname, int day, int start, int duration, int from, int to)
    {
        // The tutor gets a course and a group of his own, so he shares only time with the covered
        // lesson. His lesson is the last in the store on return, and callers use back() to change
        // its week flags.
        const int t = b.tutor("T", surname);
        Unit u = unit("Own " + surname, {t}, {b.group("G" + surname, br)});
        lesson(u, room2, day, start, duration, from, to);
        return t;
    }
    // The whole day of Monday in week 5. With singleDay set, the entry texts leave out the date.
    SubsQuery monday5(bool singleDay = true)
    {
        SubsQuery q;
        q.absentTutor = absent;
        q.fromDay = q.toDay = monday;
        q.fromMonth = q.toMonth = mondayMonth;
        q.fromYear = q.toYear = year;
        q.singleDay = singleDay;
        q.fromSlot = 0;
        q.toSlot = 29;
        return q;
    }
    // The substitute -1 means that none has been chosen yet; a booking test fills it in.
    SubsEntry coveredEntry() { return SubsEntry{covered, kWeek, -1, 1.0f, ""}; }
    // Keeps the order in which the candidates come, so comparing with a list also checks their
    // order.
    std::vector<int> offered(bool all, const std::string& filter = "")
    {
        std::vector<int> ids;
        for (const SubsCandidate& c : SubsCandidates(coveredEntry(), absent, all, filter)) ids.push_back(c.tutorId);
        return ids;
    }

    int absent = 0, room = 0, room2 = 0, group = 0, covered = 0;
    Unit mech{};
    int monday = 0, mondayMonth = 0, year = 0;
};

TEST_F(Substitutions, TheAbsentTutorsHeldLessonsOfTheDaysAndWindow)
{
    // Three slots from slot 4, that is 1.5 hours from 09:00. It shows up only once the query
    // reaches Tuesday.
    const int tuesday = lesson(mech, room, 1, 4, 3, 1, 14);
    const int givenAway = lesson(mech, room, 0, 8, 2, 1, 14);
    // The lesson just added is the last in the store. 'D' marks a week given away and 'H' one that
    // falls out; in neither is the lesson held.
    P().scheduleArray.back().week_flags[kWeek] = 'D';
    const int holiday = lesson(mech, room, 0, 12, 2, 1, 14);
    P().scheduleArray.back().week_flags[kWeek] = 'H';
    lesson(mech, room, 0, 20, 2, 1, 14);  // after the window below
    lesson(mech, room, 0, 14, 2, 6, 14);  // not yet in week 5
    // Same tutor, day and time as the covered lesson but without groups, so it must not be listed.
    Unit noGroups = unit("Empty", {absent}, {});
    lesson(noGroups, room, 0, 2, 2, 1, 14);
    Unit other = unit("Other", {b.tutor("B", "Lah")}, {group});
    lesson(other, room, 0, 4, 2, 1, 14);

    SubsQuery q = monday5();
    q.toSlot = 16;
    SubsList one = FillSubsTables(q);
    ASSERT_EQ(one.entries.size(), 1u);
    EXPECT_EQ(one.entries[0].lessonId, covered);
    EXPECT_EQ(one.entries[0].week, kWeek);
    EXPECT_EQ(one.entries[0].substitute, -1);
    // Slots are half an hour long and slot 2 is 08:00, so slot 4 in the second query is 09:00.
    EXPECT_EQ(one.entries[0].text, "08:00 (1.0h) Mechanics (A)");
    EXPECT_FLOAT_EQ(one.hours, 1.0f);
    (void)givenAway;
    (void)holiday;

    // Monday and Tuesday with their dates.
    q = monday5(false);
    // monday5() returns a fresh query reaching to slot 29, so the window has to be narrowed again,
    // or the lesson at slot 20 would be listed.
    q.toSlot = 16;
    // Moves day, month and year together, so that the end date stays right when Monday is the last
    // day of a month.
    incDate(&q.toDay, &q.toMonth, &q.toYear);
    SubsList two = FillSubsTables(q);
    ASSERT_EQ(two.entries.size(), 2u);
    EXPECT_EQ(two.entries[1].lessonId, tuesday);
    const std::string date = getFormattedDateString(settings().longDateFormat, q.toDay, q.toMonth, q.toYear);
    EXPECT_EQ(two.entries[1].text, date + " 09:00 (1.5h) Mechanics (A)");
    // 1.0 for Monday and 1.5 for Tuesday.
    EXPECT_FLOAT_EQ(two.hours, 2.5f);
}

TEST_F(Substitutions, OffersExactlyTheFreeTutors)
{
    const int free = tutorWith("Free", 0, 6, 2, 1, 14);            // later that Monday
    // Slots 3-4 against the covered 2-3: one shared slot is enough to make a tutor busy.
    const int busy = tutorWith("Busy", 0, 3, 2, 1, 14);            // overlaps slot 3
    const int givenAway = tutorWith("Given", 0, 2, 2, 1, 14);      // overlaps, but not held in week 5
    P().scheduleArray.back().week_flags[kWeek] = 'D';
    const int laterWeeks = tutorWith("Later", 0, 2, 2, 6, 10);     // overlaps only from week 6
    const int reserved5 = tutorWith("Meeting", 2, 0, 2, 1, 14);
    const int reserved2 = tutorWith("Away", 2, 0, 2, 1, 14);
    // Both reservations take Monday slots 3-6 of week 5 and so share slot 3 with the covered
    // lesson. Their owners teach on Wednesday, so only the reservation can rule them out.
    for (auto [tutor, type] : {std::pair{reserved5, 5}, std::pair{reserved2, 2}}) {
        Reservation* r = GetReservationById(&P().reservationMap, b.reservation({}, {tutor}, {}, kWeek, kWeek));
        r->type = type;
        r->fromDay = r->toDay = 0;
        r->start = 3;
        r->duration = 4;
    }
    const int otherWeekBlock = tutorWith("Elsewhere", 2, 0, 2, 1, 14);
    // Covers the lesson's slots but only in weeks 1 to 4, so this tutor stays free in week 5.
    Reservation* r = GetReservationById(&P().reservationMap, b.reservation({}, {otherWeekBlock}, {}, 1, 4));
    r->fromDay = r->toDay = 0;
    r->start = 0;
    r->duration = 10;

    // In the order in which the tutors were created. Busy, the two with a reservation and the
    // absent tutor himself are left out.
    std::vector<int> expected = {free, givenAway, laterWeeks, otherWeekBlock};
    EXPECT_EQ(offered(true), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), busy), 0);

    // The course part's possible tutors: an id that names no tutor leaves the list.
    IntList& possible = getCoursePartById(mech.coursePart)->possible_tutors;
    possible = IntList{busy, 9999, laterWeeks, absent};
    EXPECT_EQ(offered(false), (std::vector<int>{laterWeeks}));
    // The unknown id is removed from the course part's own list, not just passed over. The tutors
    // who are merely busy or absent stay in it.
    EXPECT_EQ(possible, (IntList{busy, laterWeeks, absent}));

    // The filter, either case, on the shown name.
    EXPECT_EQ(offered(true, "lAtE"), (std::vector<int>{laterWeeks}));
}

TEST_F(Substitutions, TheCandidatesLoadOfTheWeek)
{
    const int t = tutorWith("Load", 0, 6, 2, 1, 14);  // Monday 1 h
    Unit wed = unit("Wednesday", {t}, {b.group("W", br)});
    lesson(wed, room2, 2, 0, 4, 1, 14);  // 2 h
    lesson(wed, room2, 3, 0, 3, 6, 14);  // not yet
    // Substitutions of the covered lesson in weeks 2, 3 and 6, and of a
    // Tuesday lesson in week 4.
    for (int week : {2, 3, 6}) ASSERT_TRUE(MakeRelief(t, week, covered).booked());
    const int tuesday = lesson(mech, room, 1, 2, 2, 1, 14);
    ASSERT_TRUE(MakeRelief(t, 4, tuesday).booked());
    TutorLoad load;
    EXPECT_TRUE(TutorIsFree(t, *GetScheduleById(covered), 4, &load));
    // Week 4: Monday 1 h, Wednesday 2 h and the Tuesday substitution 1 h. The Thursday lesson
    // starts only in week 6.
    EXPECT_FLOAT_EQ(load.hoursWeek, 4.0f);
    EXPECT_FLOAT_EQ(load.hoursToday, 1.0f);
    // Weeks 2, 3 and 4 count, the current one included; the booking in week 6 still lies ahead.
    EXPECT_EQ(load.reliefsUntilNow, 3);
    EXPECT_EQ(load.reliefsThisWeek, 1);
    // The booked week 3 lesson is at the covered one's time.
    EXPECT_FALSE(TutorIsFree(t, *GetScheduleById(covered), 3, &load));
}

TEST_F(Substitutions, ABookingSplitsOffOneWeekInTheSubstitutionCoursePart)
{
    const int sub = tutorWith("Sub", 3, 0, 2, 1, 14);
    SubsEntry e = coveredEntry();
    e.substitute = sub;
    const size_t before = P().scheduleArray.size();
    EXPECT_TRUE(BookSubstitutions({e}).empty());
    EXPECT_TRUE(IsProjectChanged());

    // Looked up after the booking, because adding a lesson can move the store and leave an earlier
    // pointer invalid.
    const Schedule* old = GetScheduleById(covered);
    EXPECT_EQ(old->week_flags[kWeek], 'D');
    // The old lesson keeps its range of weeks; only the flag of week 5 shows that it is not held
    // there.
    EXPECT_EQ(old->fromWeek, 1);
    EXPECT_EQ(old->toWeek, 14);
    ASSERT_EQ(P().scheduleArray.size(), before + 1);
    // A reference into the store, so it is read before the second booking below adds another
    // lesson.
    const Schedule& fresh = P().scheduleArray.back();
    EXPECT_EQ(fresh.fromWeek, kWeek);
    EXPECT_EQ(fresh.toWeek, kWeek);
    EXPECT_EQ(fresh.day, 0);
    EXPECT_EQ(fresh.start, 2);
    EXPECT_EQ(fresh.duration, 2);
    EXPECT_EQ(fresh.room_id, room);
    EXPECT_EQ(fresh.course_id, mech.course);
    const TurnPart* tp = getTurnPartByCourseAndId(fresh.course_id, fresh.turn_part_id);
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->groups, (IntList{group}));
    EXPECT_EQ(tp->turn->tutors, (IntList{sub}));
    // Found by the name that the fixture gave to EXEC_TYPE_RELIEF.
    const int relief = GetExecTypeId("Substitution");
    EXPECT_EQ(tp->turn->coursePart->type, relief);
    EXPECT_EQ(*getDurationString(&tp->turn->durations, kWeek), "1");
    // The hours of the new turn are entered for the booked week alone.
    EXPECT_EQ(getDurationString(&tp->turn->durations, kWeek + 1), nullptr);
    // Recounted: the old turn part keeps its hours, one week of them handed over.
    EXPECT_EQ(getTurnPartById(mech.turnPart)->allocatedD, 2);
    EXPECT_EQ(tp->allocated, 2);

    // A second booking in the course reuses its substitution course part.
    const int parts = getCourseById(mech.course)->courseParts.count();
    ASSERT_TRUE(MakeRelief(sub, kWeek + 1, covered).booked());
    EXPECT_EQ(getCourseById(mech.course)->courseParts.count(), parts);
    // The course part is shared, but each booking gets a turn of its own there.
    EXPECT_EQ(GetElementById(&getCourseById(mech.course)->courseParts, relief)->turns.count(), 2);
}

TEST_F(Substitutions, OddLessonsGetHoursWithAPoint)
{
    Schedule* l = GetScheduleById(covered);
    // Three slots are 1.5 hours, which cannot be written as a whole number.
    l->duration = 3;
    const int sub = tutorWith("Sub", 3, 0, 2, 1, 14);
    ASSERT_TRUE(MakeRelief(sub, kWeek, covered).booked());
    const Schedule& fresh = P().scheduleArray.back();
    const TurnPart* tp = getTurnPartByCourseAndId(fresh.course_id, fresh.turn_part_id);
    EXPECT_EQ(*getDurationString(&tp->turn->durations, kWeek), "1.5");
    EXPECT_EQ(SubsHoursText(1.5f), "1.5");
}

TEST_F(Substitutions, RefusalsChangeNothing)
{
    const int sub = tutorWith("Sub", 3, 0, 2, 1, 14);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int week;
        ReliefRefusal refusal;
    };
    // A second branch in year 2, so that blocking year 2 touches the course only after the first
    // case has added this branch to it.
    const int blockedBranch = b.branch(prog, "PH2", 2);
    const std::vector<Case> cases = {
        {"blocked year",
         [&] {
             AddToIntList(&getCourseById(mech.course)->branches, blockedBranch);
             blockedYears() = IntList{2};
         },
         kWeek, ReliefRefusal::NotEditable},
        {"turn part gone", [&] { GetScheduleById(covered)->turn_part_id = 987654; }, kWeek, ReliefRefusal::NoTurnPart},
        {"week given away already", [&] { GetScheduleById(covered)->week_flags[kWeek] = 'D'; }, kWeek,
         ReliefRefusal::NotHeld},
        {"outside its weeks", [] {}, 20, ReliefRefusal::NotHeld},
        {"store full",
         [&] {
             while (P().scheduleArray.size() < static_cast<size_t>(MAX_SCHEDULES)) lesson(mech, room, 6, 0, 2, 1, 1);
         },
         kWeek, ReliefRefusal::StoreFull},
    };
    // Each case changes the project, expects the refusal with nothing else altered, and then
    // undoes its change so that the next one starts from the same state.
    for (const Case& c : cases) {
        const Schedule saved = *GetScheduleById(covered);
        const size_t lessons = P().scheduleArray.size();
        // A refused booking must leave behind neither a substitution course part nor a new
        // execution type.
        const int parts = getCourseById(mech.course)->courseParts.count();
        const int types = P().executionTypeList.count();
        c.arrange();
        // Taken after arrange(), unlike saved, so the comparison covers only what MakeRelief does
        // and not the change made by the case.
        Schedule before = *GetScheduleById(covered);
        const size_t count = P().scheduleArray.size();
        ReliefResult r = MakeRelief(sub, c.week, covered);
        EXPECT_EQ(r.refusal, c.refusal) << c.name;
        EXPECT_NE(r.reason.find("Mechanics"), std::string::npos) << c.name << ": " << r.reason;
        EXPECT_EQ(P().scheduleArray.size(), count) << c.name;
        EXPECT_TRUE(schedulesEqual(*GetScheduleById(covered), before)) << c.name;
        EXPECT_EQ(getCourseById(mech.course)->courseParts.count(), parts) << c.name;
        EXPECT_EQ(P().executionTypeList.count(), types) << c.name;
        // Put things back for the next case.
        blockedYears() = IntList{};
        DeleteIntByValue(&getCourseById(mech.course)->branches, blockedBranch);
        // Drops the filler lessons of the full store; they were added at the end, so the earlier
        // lessons stay.
        P().scheduleArray.resize(lessons);
        *GetScheduleById(covered) = saved;
    }
}

}  // namespace
