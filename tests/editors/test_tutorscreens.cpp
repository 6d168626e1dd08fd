// The tutor chooser and the tutor editor, driven offscreen as the user
// drives them: adding, editing and deleting tutors with their course parts
// and blocks, the checks, the store limit and the LDAP button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recordscreenstest.h"
#include "editors/tutorscreens.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/hours.h"
#include "model/program.h"
#include "model/properties.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/projectfile.h"
#include "support/ldapserver.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// The tests reach the tutor editor either through the chooser, with withChooser, or by calling
// EditTutor and AddNewTutor directly. Both are blocking calls, so the steps for a screen are
// registered with whenLoaded before the call or click that opens it, and run inside that call.
// Leaving the editor without storing gives 0; storing gives 1 from EditTutor and a positive result
// from AddNewTutor.
class TutorScreens : public RecordScreensTest {
protected:
    void SetUp() override
    {
        // Goes first: the project content and the ids in f that the lines below rely on must exist
        // already.
        RecordScreensTest::SetUp();
        // A project keeps its default programme first; the selectors list the others.
        Program dflt;
        initProgram(&dflt);
        // The id is taken from the array as it stands before the insertion, so that it differs
        // from those of the programmes already there.
        dflt.id = getNextProgramId(P().programArray);
        dflt.name = "Default";
        P().programArray.insert(P().programArray.begin(), dflt);
        city = InsertElement(&P().cityMap, NewCity(1, "Maribor"))->id;
        // Ana starts as a possible tutor of the Mechanics part. The editing test finds that part
        // ticked, and the deletion test checks that her id leaves this list.
        AddToIntList(&getCoursePartById(f.c1Part)->possible_tutors, f.t1);
    }
    void withChooser(const std::function<void(int panel)>& body)
    {
        // The class name is needed here: this one-argument function hides the inherited one of the
        // same name, so a plain call would not find it.
        RecordScreensTest::withChooser("izberi_izvajalec.ui", SelectTutor, body);
    }
    // The labels of the editor's course list, and whether each is ticked.
    static std::vector<std::string> courses(int p)
    {
        // Each entry reads like "[x] Optics(Lecture,1)". The labels keep the order of the screen,
        // so comparing the whole vector checks the sorting and the filtering along with the ticks.
        std::vector<std::string> out;
        for (int i = 0; i < ui::itemCount(p, "COURSES"); ++i)
            out.push_back((ui::isItemChecked(p, "COURSES", i) ? "[x] " : "[ ] ") + ui::itemLabel(p, "COURSES", i));
        return out;
    }
    // Turns a course part's id into its present place in the list. Refills and filters change the
    // places, so ask again before each use and do not keep the index.
    static int courseIndex(int p, int coursePart) { return ui::indexOfValue(p, "COURSES", coursePart); }

    int city = 0;
};

}  // namespace

TEST_F(TutorScreens, ANewTutorIsStoredWithItsFieldsItsCoursePartsAndItsBlocks)
{
    withChooser([&](int c) {
        EXPECT_EQ((std::vector<std::string>{"Kos Ana", "Lah Bor"}),
                  (std::vector<std::string>{ui::itemLabel(c, "RING", 0), ui::itemLabel(c, "RING", 1)}));
        // Registered before ADD is clicked further down; the whole editing session runs inside
        // that click, and the chooser is checked again once it returns.
        whenLoaded(drive, "izvajalec.ui", [&](int p) {
            // The button belongs to adding; the editing test expects it hidden.
            EXPECT_TRUE(ui::isVisible(p, "ADD_NEXT"));
            EXPECT_EQ(3, ui::intValue(p, "WEEKSLIDE"));
            EXPECT_EQ(10, ui::intValue(p, "CUSTOM_HOURS"));  // the project's daily limit
            EXPECT_EQ(1, ui::intValue(p, "ROLE_P"));          // a new tutor is a professor
            EXPECT_EQ((std::vector<std::string>{"[ ] Mechanics(Lecture,1)", "[ ] Optics(Lecture,1)"}), courses(p));
            ASSERT_TRUE(drive.typeText(p, "NAME", "Eva"));
            // The hex escape ends at the u, which is no hex digit. A name going on with a letter
            // from a to f would be read into the escape and need a split literal.
            ASSERT_TRUE(drive.typeText(p, "SURNAME", "\x8Eupan"));  // Župan
            ASSERT_TRUE(drive.typeText(p, "CODE", "EZ-1"));
            ASSERT_TRUE(drive.typeText(p, "EMAIL", "eva@vesk.test"));
            ASSERT_TRUE(drive.typeText(p, "PASSWORD", "skrivno"));
            ASSERT_TRUE(choose(p, "DEFAULT_ROOM", f.r2));
            ASSERT_TRUE(choose(p, "CITY", city));
            ASSERT_TRUE(drive.replaceText(p, "CUSTOM_HOURS", "6"));
            ASSERT_TRUE(drive.click(p, "SEND"));
            ASSERT_TRUE(drive.click(p, "ROLE_A"));
            ASSERT_TRUE(drive.typeText(p, "WEB_NOTE", "Room 12"));
            ASSERT_TRUE(drive.typeText(p, "NOTES", "Guest"));
            ASSERT_TRUE(drive.click(p, "COPY_TO_OTHER"));
            ASSERT_TRUE(drive.toggleItemCheck(p, "COURSES", courseIndex(p, f.c2Part)));
            // A block before the tutor is stored: the block editor offers the new tutor.
            whenLoaded(drive, "reservation.ui", [&](int r) {
                ASSERT_EQ(1, ui::itemCount(r, "SEL_TUTORS"));
                EXPECT_EQ("\x8Eupan Eva", ui::itemLabel(r, "SEL_TUTORS", 0));
                drive.click(r, "CONFIRM");
            });
            // The cell and the slider set the new block's time: row 5 becomes start 4, column 3
            // becomes day 2, and the slider's 3 is its first week. The stored block is checked for
            // these values at the end.
            ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", 5, 3));
            EXPECT_TRUE(P().reservationMap.empty());  // only the table's copy has it yet
            ASSERT_TRUE(drive.click(p, "COMMANDBUTTON"));
        });
        ASSERT_TRUE(drive.click(c, "ADD"));
        EXPECT_EQ("\x8Eupan Eva", ui::itemLabel(c, "RING", ui::getIndex(c, "RING")));
    });
    // Name first, surname second, while the chooser's labels put the surname first.
    const Tutor* t = findTutorByName("Eva", "\x8Eupan");
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(3, t->id);
    EXPECT_EQ("EZ-1", t->code);
    EXPECT_EQ("eva@vesk.test", t->email);
    EXPECT_EQ("skrivno", t->password);
    EXPECT_EQ(f.r2, t->default_room);
    EXPECT_EQ(city, t->city_id);
    // The daily hours are kept as text in this field, so 6 typed on the screen is compared as a
    // string.
    EXPECT_EQ("6", t->misc_flags);
    EXPECT_EQ(1u, t->flags & 1u);
    // The first digit follows ROLE_P, which was on from the start, and the second ROLE_A, which
    // was clicked.
    EXPECT_EQ("110", t->role);
    EXPECT_EQ("Room 12", t->pushnote);
    EXPECT_EQ("Guest", t->note);
    // The web note went to every tutor.
    EXPECT_EQ("Room 12", getTutorById(f.t1)->pushnote);
    EXPECT_EQ("Room 12", getTutorById(f.t2)->pushnote);
    // The ticked Optics part gains the new tutor; the Mechanics part, left unticked, still has Ana
    // alone.
    EXPECT_EQ((IntList{t->id}), getCoursePartById(f.c2Part)->possible_tutors);
    EXPECT_EQ((IntList{f.t1}), getCoursePartById(f.c1Part)->possible_tutors);
    ASSERT_EQ(1, P().reservationMap.count());
    const Reservation* block = *P().reservationMap.begin();
    // The block was made before the tutor was stored, so this shows that it ended up with the id
    // the tutor really got.
    EXPECT_EQ((IntList{t->id}), block->tutors);
    EXPECT_EQ(3, block->fromWeek);
    EXPECT_EQ(2, block->fromDay);
    EXPECT_EQ(4, block->start);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(std::vector<int>{t->id}, listed);
    EXPECT_TRUE(popups.shown.empty());
}

TEST_F(TutorScreens, EditingMovesTheTutorBetweenCoursePartsAndCancelKeepsEverything)
{
    getTutorById(f.t1)->misc_flags = "0";  // below 1: the project's limit applies
    // Taken after the change above, which would otherwise count as a difference. Comparing the
    // whole project as bytes also catches changes in fields this test does not name.
    const std::string before = projectBytes();
    // Cancelled three ways: nothing changes.
    for (int way = 0; way < 3; ++way) {
        // The steps are registered anew for each round. They hold way by reference, which works
        // because EditTutor runs them before the round ends.
        whenLoaded(drive, "izvajalec.ui", [&](int p) {
            EXPECT_FALSE(ui::isVisible(p, "ADD_NEXT"));
            EXPECT_EQ("Ana", ui::text(p, "NAME"));
            EXPECT_EQ(10, ui::intValue(p, "CUSTOM_HOURS"));
            // A changed name and a changed tick are both pending when the screen is left, so each
            // way out has something to discard.
            drive.replaceText(p, "NAME", "Anja");
            drive.toggleItemCheck(p, "COURSES", courseIndex(p, f.c1Part));
            if (way == 0) drive.click(p, "QUIT");
            else if (way == 1) drive.key(p, "NAME", ui::KEY_ESC);
            else drive.closeBox(p);
        });
        EXPECT_EQ(0, EditTutor(f.t1)) << way;
        EXPECT_EQ(before, projectBytes()) << way;
        EXPECT_FALSE(IsProjectChanged()) << way;
    }
    // Unticking takes the tutor from a course part, ticking adds it; a part
    // ticked and unticked again on the screen is left alone.
    AddToIntList(&getCoursePartById(f.c2Part)->possible_tutors, f.t2);
    whenLoaded(drive, "izvajalec.ui", [&](int p) {
        EXPECT_EQ((std::vector<std::string>{"[x] Mechanics(Lecture,1)", "[ ] Optics(Lecture,1)"}), courses(p));
        ASSERT_TRUE(drive.toggleItemCheck(p, "COURSES", courseIndex(p, f.c1Part)));
        ASSERT_TRUE(drive.toggleItemCheck(p, "COURSES", courseIndex(p, f.c2Part)));
        // The ticks live through a refill of the list.
        ASSERT_TRUE(drive.click(p, "SHOW_CHECKED"));
        // With the filter on, the list shows the ticks as they are on the screen, not as stored:
        // Mechanics has gone and Optics has come, though nothing is saved yet.
        EXPECT_EQ((std::vector<std::string>{"[x] Optics(Lecture,1)"}), courses(p));
        ASSERT_TRUE(drive.click(p, "SHOW_CHECKED"));
        ASSERT_TRUE(drive.replaceText(p, "CUSTOM_HOURS", "4"));
        ASSERT_TRUE(drive.click(p, "ROLE_P"));  // the tutor was a professor ("100")
        ASSERT_TRUE(drive.click(p, "COMMANDBUTTON"));
    });
    EXPECT_EQ(1, EditTutor(f.t1));
    EXPECT_TRUE(getCoursePartById(f.c1Part)->possible_tutors.data.empty());
    // Bor was on this part before, so Ana is added behind him and he keeps his place.
    EXPECT_EQ((IntList{f.t2, f.t1}), getCoursePartById(f.c2Part)->possible_tutors);
    EXPECT_EQ("4", getTutorById(f.t1)->misc_flags);
    // Clicking ROLE_P switched off the one role she had, turning "100" into "000".
    EXPECT_EQ("000", getTutorById(f.t1)->role);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(TutorScreens, TheCourseListFollowsItsSelectorMarksAndColours)
{
    // Optics has the undefined tutor in a second turn; Mechanics is fully placed.
    Tutor* undefined = addTutor(P().tutorArray);
    // This name is what marks a tutor as the placeholder; its surname stays empty, which matters
    // when its own screen is confirmed below.
    undefined->name = UNDEFINED_TEACHER_STR;
    // The second turn is also what raises the number in the Optics label from 1 to 2.
    Turn* second = addTurn(getCoursePartById(f.c2Part));
    AddToIntList(&second->tutors, undefined->id);
    // Optics moves to a new branch of year 2, while Mechanics stays in year 1. Each choice in the
    // YEAR and BRANCH selectors then leaves exactly one of the two courses.
    getCourseById(f.c2)->branches = IntList{};
    Branch* br2 = addBranch(P().branchArray);
    br2->name = "Physics 2", br2->program_id = f.prog, br2->year = 2;
    AddToIntList(&getCourseById(f.c2)->branches, br2->id);
    Schedule* s = getNewSchedule(P().scheduleArray);
    s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->duration = 4, s->fromWeek = 1, s->toWeek = 52;
    // Comes after the schedule is filled in, so that the allocation data behind the list's colours
    // takes the new lesson into account.
    RefreshProcessAllocationInfo();
    whenLoaded(drive, "izvajalec.ui", [&](int p) {
        // The part with the undefined tutor carries a star and moves ahead of Mechanics, which
        // came first in the other tests.
        EXPECT_EQ((std::vector<std::string>{"[ ] * Optics(Lecture,2)", "[ ] Mechanics(Lecture,1)"}), courses(p));
        EXPECT_EQ(0xEEF53Au, ui::itemBackColor(p, "COURSES", courseIndex(p, f.c1Part)));
        EXPECT_EQ(ui::COLOR_DEFAULT, ui::itemBackColor(p, "COURSES", courseIndex(p, f.c2Part)));
        ASSERT_TRUE(drive.click(p, "SHOW_UNDEFINED"));
        // While this filter is on the star is left out of the label; it is back in the branch
        // check below.
        EXPECT_EQ((std::vector<std::string>{"[ ] Optics(Lecture,2)"}), courses(p));
        ASSERT_TRUE(drive.click(p, "SHOW_UNDEFINED"));
        ASSERT_TRUE(choose(p, "YEAR", 1));
        EXPECT_EQ((std::vector<std::string>{"[ ] Mechanics(Lecture)"}), courses(p));
        // Year 0 lifts the year filter. Had year 1 stayed chosen, the year 2 branch picked next
        // could not be tested by itself.
        ASSERT_TRUE(choose(p, "YEAR", 0));
        ASSERT_TRUE(choose(p, "BRANCH", br2->id));
        EXPECT_EQ((std::vector<std::string>{"[ ] * Optics(Lecture,2)"}), courses(p));
        drive.click(p, "QUIT");
    });
    EXPECT_EQ(0, EditTutor(f.t2));
    // The placeholder tutor's screen has no course list, and OK leaves the parts alone.
    const IntList possible = getCoursePartById(f.c1Part)->possible_tutors;
    whenLoaded(drive, "izvajalec.ui", [&](int p) {
        for (const char* c : {"COURSES", "PROGRAM", "YEAR", "BRANCH"}) EXPECT_TRUE(ui::isDimmed(p, c)) << c;
        // OK insists on a surname and the placeholder has none, so a dash is typed to get past
        // that check.
        drive.typeText(p, "SURNAME", "-");
        drive.click(p, "COMMANDBUTTON");
    });
    EXPECT_EQ(1, EditTutor(undefined->id));
    EXPECT_EQ(possible, getCoursePartById(f.c1Part)->possible_tutors);
}

TEST_F(TutorScreens, TheChecksKeepTheScreenOpenInTheirOrder)
{
    const size_t before = P().tutorArray.size();
    whenLoaded(drive, "izvajalec.ui", [&](int p) {
        ASSERT_TRUE(drive.click(p, "COMMANDBUTTON"));
        // Both fields are empty here, yet the surname is the one reported: it is checked before
        // the name.
        EXPECT_TRUE(popups.sawText(ETU_NO_SURNAME));
        ASSERT_TRUE(drive.typeText(p, "SURNAME", "  "));
        ASSERT_TRUE(drive.click(p, "COMMANDBUTTON"));
        // Blanks do not pass as a surname. The count goes from one to two because the same
        // complaint came again.
        EXPECT_EQ(2u, popups.shown.size());
        // Replaces the blanks, where typing would add to them. With the surname in order, the
        // check of the name gets its turn.
        ASSERT_TRUE(drive.replaceText(p, "SURNAME", "Novak"));
        ASSERT_TRUE(drive.click(p, "COMMANDBUTTON"));
        EXPECT_TRUE(popups.sawText(ETU_NO_NAME));
        EXPECT_EQ(before, P().tutorArray.size());
        drive.click(p, "QUIT");
    });
    EXPECT_EQ(0, AddNewTutor());
    EXPECT_EQ(before, P().tutorArray.size());
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(TutorScreens, OkAndNextStoresAndStartsTheNextOnTheSameWeekUntilTheStoreIsFull)
{
    while (P().tutorArray.size() < static_cast<size_t>(MAX_TUTORS - 2)) addTutor(P().tutorArray);
    whenLoaded(drive, "izvajalec.ui", [&](int p) {
        // The store was filled to MAX_TUTORS - 2, so exactly two more fit. The week set here must
        // still show after the first is stored, although the name field is emptied.
        ASSERT_TRUE(drive.dragSlider(p, "WEEKSLIDE", 7));
        for (const char* surname : {"First", "Second"}) {
            ASSERT_TRUE(drive.typeText(p, "NAME", "N"));
            ASSERT_TRUE(drive.typeText(p, "SURNAME", surname));
            ASSERT_TRUE(drive.click(p, "ADD_NEXT"));
            // After "Second" the store is full and the screen closes by itself, so the panel must
            // not be read any more. After "First" it is still running and the checks apply.
            if (ui::isPanel(p) && ui::panelLoopRunning(p)) {
                EXPECT_EQ("", ui::text(p, "NAME"));
                EXPECT_EQ(7, ui::intValue(p, "WEEKSLIDE"));
            }
        }
        // The store is full now: the screen said so and closed.
    });
    const int first = AddNewTutor();
    EXPECT_GT(first, 0);
    EXPECT_NE(nullptr, findTutorByName("N", "First"));
    EXPECT_NE(nullptr, findTutorByName("N", "Second"));
    EXPECT_EQ(static_cast<size_t>(MAX_TUTORS), P().tutorArray.size());
    EXPECT_TRUE(popups.sawText(fmtMsg(ETU_STORE_FULL, MAX_TUTORS)));
    // A full store starts no addition: the message, and no screen.
    popups.shown.clear();
    withChooser([&](int c) {
        ASSERT_TRUE(drive.click(c, "ADD"));
        // The list of messages was emptied before this, so the comparison proves that the refusal
        // is the one message shown.
        EXPECT_EQ((std::vector<std::string>{"Error|" + fmtMsg(ETU_STORE_FULL, MAX_TUTORS)}), popups.shown);
    });
    for (int p : ui::panels()) EXPECT_NE("izvajalec.ui", ui::panelResource(p));
}

TEST_F(TutorScreens, DeletingATutorAsksWhenItTeachesAndRemovesItEverywhere)
{
    // Builds the block in a lambda called on the spot. The id is read from the element
    // InsertElement returns, because r has given up its object by then.
    const int block = [&] {
        auto r = NewReservation();
        r->id = 5, r->type = 1, r->fromWeek = 1, r->toWeek = 2, r->duration = 2;
        AddToIntList(&r->tutors, f.t1);
        return InsertElement(&P().reservationMap, std::move(r))->id;
    }();
    withChooser([&](int c) {
        ASSERT_TRUE(choose(c, "RING", f.t1));
        // Ana teaches Mechanics: a "no" to either question keeps her.
        for (std::deque<bool> answers : {std::deque<bool>{false}, std::deque<bool>{true, false}}) {
            // Replaced for each round: the first refuses the first question, the second agrees to
            // it and refuses the next. Either way Ana must still be there.
            popups.answers = answers;
            ASSERT_TRUE(drive.click(c, "DELETE"));
            EXPECT_NE(nullptr, getTutorById(f.t1));
        }
        EXPECT_TRUE(popups.sawText(MAIN_CANNOT_DELETE_TUTOR));
        popups.answers = {true, true};
        ASSERT_TRUE(drive.click(c, "DELETE"));
        EXPECT_EQ(nullptr, getTutorById(f.t1));
        EXPECT_EQ(1, ui::itemCount(c, "RING"));
        // With Ana gone the ring moves on to Bor, the one tutor left.
        EXPECT_EQ(f.t2, ui::intValue(c, "RING"));
    });
    EXPECT_TRUE(getTurnById(f.c1Turn)->tutors.data.empty());
    EXPECT_TRUE(getCoursePartById(f.c1Part)->possible_tutors.data.empty());
    // Ana was the block's one tutor, so the block goes with her instead of staying behind without
    // a tutor.
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, block));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(TutorScreens, DeleteAllTakesTheListedTutorsUnlessOneIsOfABlockedYear)
{
    // The "(LDAP)" at the start of the note is what makes Bor count as a directory tutor for the
    // SHOW_LDAP_ONLY filter.
    getTutorById(f.t2)->note = "(LDAP)\nFrom the directory";
    Schedule* s = getNewSchedule(P().scheduleArray);
    s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->fromWeek = 1, s->toWeek = 5;
    blockedYears() = IntList{1};
    withChooser([&](int c) {
        // Ana teaches in a blocked year: nothing is deleted.
        ASSERT_TRUE(drive.click(c, "DELETE_ALL"));
        // One blocked tutor in the list stops the whole command: Bor, who could be deleted, stays
        // as well.
        EXPECT_EQ((std::vector<std::string>{"Message|" + MAIN_INSUFFICIENT_RIGHTS}), popups.shown);
        EXPECT_EQ(2u, P().tutorArray.size());
        // Only the tutors from the directory are listed; all of them go.
        ASSERT_TRUE(drive.click(c, "SHOW_LDAP_ONLY"));
        ASSERT_EQ(1, ui::itemCount(c, "RING"));
        // The single "no" is used up by the first click. The second has no answer queued and goes
        // through, which removes Bor.
        popups.answers = {false};
        ASSERT_TRUE(drive.click(c, "DELETE_ALL"));
        EXPECT_EQ(2u, P().tutorArray.size());
        ASSERT_TRUE(drive.click(c, "DELETE_ALL"));
        EXPECT_TRUE(popups.sawText(MAIN_DELETE_TUTORS));
        EXPECT_EQ(0, ui::itemCount(c, "RING"));
        ASSERT_TRUE(drive.click(c, "SHOW_LDAP_ONLY"));
        // With the filter off again Ana reappears: DELETE_ALL had worked on the listed tutors and
        // left the hidden one alone.
        EXPECT_EQ(1, ui::itemCount(c, "RING"));
        // Editing and deleting Ana is refused as well.
        ASSERT_TRUE(drive.click(c, "EDIT"));
        ASSERT_TRUE(drive.click(c, "DELETE"));
        EXPECT_EQ(nullptr, findTutorByName("Bor", "Lah"));
        EXPECT_NE(nullptr, getTutorById(f.t1));
    });
    for (int p : ui::panels()) EXPECT_NE("izvajalec.ui", ui::panelResource(p));
    // Year 1 has to be free again before the next part, or deleting Ana would be refused once
    // more.
    blockedYears() = IntList();
    // The last tutor deleted dims the commands that need one.
    withChooser([&](int c) {
        // Two answers, because Ana teaches and the deletion asks twice. She is the last tutor, so
        // the store is empty afterwards.
        popups.answers = {true, true};
        ASSERT_TRUE(drive.click(c, "DELETE"));
        EXPECT_TRUE(P().tutorArray.empty());
        for (const char* b : {"EDIT", "OBLIGATION", "DELETE"}) EXPECT_TRUE(ui::isDimmed(c, b)) << b;
        EXPECT_FALSE(ui::isDimmed(c, "ADD"));
    });
}

TEST_F(TutorScreens, TheLdapButtonImportsTheDirectoryOrSaysWhyNot)
{
    LdapServer server("dn: uid=eva,dc=vesk,dc=test\nobjectClass: inetOrgPerson\nuid: eva\ncn: Eva Zupan\n"
                      "givenName: Eva\nsn: Zupan\nmail: eva@vesk.test\n\n");
    // Stops the test here if the server did not start; the port read below would be of no use
    // then.
    ASSERT_TRUE(server.started()) << server.error();
    AdvancedSettings& a = settings().advanced;
    a.LDAPHost = "127.0.0.1";
    a.LDAPPort = std::to_string(server.port());
    a.LDAPLoginDN = LdapServer::kAdmin;
    // The first attempt must fail at the bind, so the chooser has to report the error and keep its
    // two tutors.
    a.LDAPPassword = "wrong";
    a.LDAPSearchBase = LdapServer::kSuffix;
    // These name the directory attributes to read: givenName gives Eva as the name and sn gives
    // Zupan as the surname, matching the entry above.
    a.LDAPAttributeNAME = "givenName";
    a.LDAPAttributeSURNAME = "sn";
    a.LDAPAttributeEMAIL = "mail";
    a.LDAPAttributeFLAGSPHYSICAL1 = 0;
    withChooser([&](int c) {
        ASSERT_TRUE(drive.click(c, "LDAP"));
        EXPECT_EQ((std::vector<std::string>{"Error|" + fmtMsg(LDAP_BIND_FAILED, LdapServer::kAdmin,
                                                                "Invalid credentials")}),
                  popups.shown);
        EXPECT_EQ(2, ui::itemCount(c, "RING"));
        // Changed while the chooser is open: the next click has to use the new setting without the
        // screen being opened again.
        settings().advanced.LDAPPassword = "geslo-\xe8";  // CP1250 of the server's password
        ASSERT_TRUE(drive.click(c, "LDAP"));
        // The last message is the one to look at, since the error of the first attempt is still in
        // the list.
        EXPECT_EQ("Message|" + MAIN_LDAP_OK, popups.shown.back());
        ASSERT_EQ(3, ui::itemCount(c, "RING"));
        ASSERT_TRUE(drive.click(c, "SHOW_LDAP_ONLY"));
        ASSERT_EQ(1, ui::itemCount(c, "RING"));
        // The imported tutor passes the directory filter, while Ana and Bor, who were there
        // before, do not.
        EXPECT_EQ("Zupan Eva", ui::itemLabel(c, "RING", 0));
        drive.click(c, "SHOW_LDAP_ONLY");
    });
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ("eva@vesk.test", findTutorByName("Eva", "Zupan")->email);
}
