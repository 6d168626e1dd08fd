// A small faculty entered through the screens alone, from an empty project
// file opened with File > Open: the day's slots, the school year, an
// execution type, a city with a building, room properties, rooms, tutors, a
// programme with two branches, a group tree and courses with their turns.
// It is saved, opened again equal, generated with every lesson placed and
// checked without conflicts.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "model/hours.h"
#include "model/model.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/projectfile.h"
#include "project/projectio.h"
#include "project/schoolyear.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/modelcompare.h"
#include "workspace/conflictsscreen.h"
#include "workspace/gensettings.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Plays a user's whole session inside the callback given to `start`, so each step works on the
// running program's global project `P()`. `screen` picks a menu item and hands the panel it opens
// to a callback; `inModal` does the same for the editors and choosers that open on top of it. A
// callback must be registered before the click that opens its panel, since it runs while that
// click is still being handled. After a screen closes, the test checks the model and reads the new
// ids from it, and later screens use these to pick cities, branches and groups, so the order of
// the screens is fixed. The finished project is cloned, and that copy is what the kept file and
// the reopened project are compared with.
class FacultyEntry : public ShellTest {
protected:
    void TearDown() override
    {
        // The `runDone` hook holds a reference to a local variable of the test, and the hooks
        // outlive the test body, so they are emptied before the base class tears down.
        generationScreenHooks() = {};
        ShellTest::TearDown();
    }
    // Chooses the menu item and runs `inside` in the screen it opens.
    void screen(const char* item, const char* panel, std::function<void(int panel)> inside)
    {
        // Choosing the item can succeed without the expected panel appearing; the flag tells the
        // two apart.
        bool ran = false;
        inModal(panel, [&, inside](int p) {
            ran = true;
            inside(p);
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, item)) << item;
        EXPECT_TRUE(ran) << item;
        EXPECT_EQ(0, shelltest::visiblePanel(panel)) << item << " stayed open";
        shelltest::cancelWaits();
    }
    // Runs `inside` in the next modal loop of the panel named `name`; a
    // screen that `inside` left open fails the test and is closed.
    static void inModal(const char* name, std::function<void(int panel)> inside)
    {
        // `name` and `inside` are captured by value because the callback runs after this function
        // has returned.
        shelltest::whenModal(name, [name, inside](int p) {
            inside(p);
            // An ASSERT that fails in `inside` returns from that lambda only and leaves the panel
            // open, so its loop would go on waiting and the test would hang. `isPanel` comes first
            // because `inside` normally closes the panel, and its handle may then no longer be
            // valid.
            if (ui::isPanel(p) && ui::panelLoopRunning(p)) {
                ADD_FAILURE() << name << " is still open";
                ui::quitPanelLoop(p, 0);
            }
        });
    }
    // A text typed into a field and taken with Enter.
    void enter(int panel, const char* field, const std::string& text)
    {
        // Setting the text and pressing Enter are separate steps: the first fills the field, the
        // second sends the key to it.
        ui::setText(panel, field, text);
        ASSERT_TRUE(driver->key(panel, field, ui::KEY_ENTER)) << field;
    }
    int unexpectedPopups() const { return driver->unexpected(); }
    // Chooses the item of this value in a ring or list, as the user does.
    bool choose(int panel, const char* ring, int value)
    {
        // `value` is what the item stands for, such as an id or a year, not its position. A value
        // that is not in the list gives a negative index, and the result is false without any item
        // being chosen.
        const int i = ui::indexOfValue(panel, ring, value);
        return i >= 0 && driver->chooseItem(panel, ring, i);
    }
};

// A failed ASSERT inside a screen's callback ends only that callback. The ASSERTs on the model
// between the screens are what stop the session before a later step indexes an array or uses an id
// that was never made.
TEST_F(FacultyEntry, ASmallFacultyEnteredThroughTheScreensIsSavedReopenedAndGeneratedWithoutConflicts)
{
    vt::test::FixedClock clock;
    const std::string empty = data.file("empty.xml"), saved = data.file("faculty.xml");
    std::unique_ptr<Project> entered;
    // The session starts from a real file holding a default-constructed project, so that LOAD has
    // something to open; 0 means it was written.
    ASSERT_EQ(0, SaveXml(empty, Project{}, ProjectFileHeader::current()));
    writeConfig(1);
    EXPECT_EQ(0, start({}, [&] {
        // The answer is queued first because the file popup comes up, and is answered, while the
        // menu item is still being handled.
        driver->answerFile(ui::FILE_EXISTING, empty);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "LOAD"));
        ASSERT_EQ(empty, CurrentProjectName());
        // The later checks compare exact counts of rooms and courses, which only mean something if
        // the project starts without them.
        ASSERT_TRUE(P().roomArray.empty());
        ASSERT_TRUE(P().courseMap.empty());

        // The day: the default slots.
        screen("TIME_LABELS", "TIMELABELS", [&](int p) {
            ASSERT_TRUE(driver->click(p, "DEFAULTS"));
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        EXPECT_EQ(30, P().timeList.count);

        // One execution type.
        screen("EXEC_TYPES", "EXEC_TYPE", [&](int p) {
            ASSERT_TRUE(driver->click(p, "ADD"));
            // The row count is read after ADD, so it is the number of the new last row; rows and
            // columns count from 1.
            ASSERT_TRUE(driver->editCell(p, "TABLE", ui::rowCount(p, "TABLE"), 1, "Lecture"));
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });

        // A city and a building.
        screen("LOCATIONS", "LOCATIONS", [&](int p) {
            // Each answer gives the button's popup its name and must be queued before the click
            // that raises it.
            driver->answerPopup(1, "Ljubljana");
            ASSERT_TRUE(driver->click(p, "ADD_CITY"));
            driver->answerPopup(1, "Main building");
            ASSERT_TRUE(driver->click(p, "ADD_BUILDING"));
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });

        // Two room properties.
        screen("ROOM_PROPS", "RM_PROPS", [&](int p) {
            // The order matters: Projector gets index 0 and Computers index 1, and both the room
            // table and the course prerequisites below refer to the properties by these positions.
            for (const char* name : {"Projector", "Computers"}) {
                ASSERT_TRUE(driver->click(p, "ADD"));
                ASSERT_TRUE(driver->editCell(p, "TABLE", ui::rowCount(p, "TABLE"), 1, name));
            }
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });

        // The school year.
        screen("SETTINGS", "SETTINGS", [&](int p) {
            ui::setInt(p, "YEAR", 2026);
            ASSERT_TRUE(driver->replaceText(p, "CITY", "Maribor"));
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        EXPECT_EQ("Maribor", schoolYearSettings().orgCity);
        // Still one city: the "Maribor" typed into the settings is kept as `orgCity` and is not
        // expected in the project's city map.
        ASSERT_EQ(1, P().cityMap.count());
        const int city = GetCityByIndex(&P().cityMap, 0)->id;
        ASSERT_EQ(1, P().buildingMap.count());
        const int building = GetBuildingByIndex(&P().buildingMap, 0)->id;

        // Five rooms: one chooser, the editor's OK and next for all but the last.
        const struct {
            const char* name;
            const char* seats;
            // P1 and P2 get the projector, R3 and R4 the computers, and S5 is left without a
            // property.
            int property;  // index in the list, -1: none
        } rooms[] = {{"P1", "120\n", 0}, {"P2", "80\n", 0}, {"R3", "40\n", 1}, {"R4", "40\n", 1}, {"S5", "30\n", -1}};
        screen("ROOMS_EDIT", "ROOM_SEL", [&](int c) {
            // Registered once for all five rooms: ADD_NEXT keeps the same panel and its loop
            // running, so `p` stays valid until CONFIRM closes it at the last room. The click on
            // ADD below returns only then, and QUIT can follow.
            inModal("ROOM", [&](int p) {
                for (size_t i = 0; i < std::size(rooms); ++i) {
                    ASSERT_TRUE(driver->typeText(p, "NAME", rooms[i].name));
                    ASSERT_TRUE(driver->replaceText(p, "SEATS", rooms[i].seats));
                    if (rooms[i].property >= 0) {
                        ASSERT_TRUE(driver->toggleItemCheck(p, "PROPERTIES", rooms[i].property));
                    }
                    ASSERT_TRUE(choose(p, "CITY", city));
                    ASSERT_TRUE(choose(p, "BUILDING", building));
                    ASSERT_TRUE(driver->click(p, i + 1 < std::size(rooms) ? "ADD_NEXT" : "CONFIRM"));
                }
            });
            ASSERT_TRUE(driver->click(c, "ADD"));
            ASSERT_TRUE(driver->click(c, "QUIT"));
        });
        ASSERT_EQ(std::size(rooms), P().roomArray.size());

        // Six tutors.
        const char* tutors[][2] = {{"Ana", "Kos"}, {"Bor", "Lah"}, {"Cvet", "Mrak"},
                                   {"Dan", "Novak"}, {"Eva", "Oblak"}, {"Fran", "Pirc"}};
        screen("TUTORS", "TUTOR_SEL", [&](int c) {
            inModal("TUTOR", [&](int p) {
                for (size_t i = 0; i < std::size(tutors); ++i) {
                    ASSERT_TRUE(driver->typeText(p, "NAME", tutors[i][0]));
                    ASSERT_TRUE(driver->typeText(p, "SURNAME", tutors[i][1]));
                    // With six tutors, indexes 0 to 4 press ADD_NEXT and index 5 presses
                    // COMMANDBUTTON, which closes this editor.
                    ASSERT_TRUE(driver->click(p, i + 1 < std::size(tutors) ? "ADD_NEXT" : "COMMANDBUTTON"));
                }
            });
            ASSERT_TRUE(driver->click(c, "ADD"));
            ASSERT_TRUE(driver->click(c, "QUIT"));
        });
        // The turns of the courses find their tutor by the same index in `tutorArray` as in
        // `tutors`, so the two must match in number and order.
        ASSERT_EQ(std::size(tutors), P().tutorArray.size());

        // One programme of three years.
        screen("PROGRAMS", "PROGRAMS", [&](int p) {
            ASSERT_TRUE(driver->click(p, "ADD"));
            const int row = ui::rowCount(p, "TABLE");
            ASSERT_TRUE(driver->editCell(p, "TABLE", row, 1, "Computing"));
            ASSERT_TRUE(driver->editCell(p, "TABLE", row, 4, "3"));
            ASSERT_TRUE(driver->editCell(p, "TABLE", row, 5, "CS"));
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        // One programme was added but two are expected: another entry stands at index 0, and the
        // new one is at index 1.
        ASSERT_EQ(2u, P().programArray.size());
        const int programme = P().programArray[1].id;

        // Two branches of the first year.
        const struct {
            const char* name;
            const char* code;
            const char* students;
        } branches[] = {{"Software", "SE", "40"}, {"Systems", "IS", "25"}};
        screen("BRANCHES", "BRANCHES", [&](int p) {
            // The programme is picked by the value 1 here, whereas the course chooser takes its
            // id. The check of `program_id` after the screen shows that the branches went to the
            // new programme.
            ASSERT_TRUE(choose(p, "PROGRAM", 1));
            ASSERT_TRUE(choose(p, "YEAR", 1));
            for (const auto& b : branches) {
                ASSERT_TRUE(driver->click(p, "ADD"));
                const int row = ui::rowCount(p, "TABLE");
                ASSERT_TRUE(driver->editCell(p, "TABLE", row, 1, b.name));
                ASSERT_TRUE(driver->editCell(p, "TABLE", row, 4, b.code));
                ASSERT_TRUE(driver->editCell(p, "TABLE", row, 5, b.students));
            }
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        ASSERT_EQ(2u, P().branchArray.size());
        EXPECT_EQ(programme, P().branchArray[0].program_id);
        // The branches are taken in the order they were entered: Software first, then Systems.
        const int se = P().branchArray[0].id, is = P().branchArray[1].id;

        // The groups: SE with its two halves, IS whole.
        const struct {
            int branch;
            const char* name;
            const char* size;
            // Name of a group from an earlier row, or empty for a group at the top. SE therefore
            // comes before SE-1 and SE-2, whose 20 and 20 students add up to its 40.
            const char* parent;
        } groups[] = {{se, "SE", "40", ""}, {se, "SE-1", "20", "SE"}, {se, "SE-2", "20", "SE"}, {is, "IS", "25", ""}};
        screen("GROUPS", "GROUPS", [&](int p) {
            ASSERT_TRUE(choose(p, "PROGRAM", 1));
            ASSERT_TRUE(choose(p, "YEAR", 1));
            for (const auto& g : groups) {
                // Only a change of branch needs a choice: the three SE rows share one, and the
                // fourth row switches to IS.
                if (ui::intValue(p, "BRANCH") != g.branch) {
                    ASSERT_TRUE(choose(p, "BRANCH", g.branch));
                }
                ASSERT_TRUE(driver->click(p, "ADD"));
                const int row = ui::rowCount(p, "TABLE");
                ASSERT_TRUE(driver->editCell(p, "TABLE", row, 1, g.name));
                ASSERT_TRUE(driver->editCell(p, "TABLE", row, 2, g.size));
                if (*g.parent) {
                    ASSERT_TRUE(driver->editCell(p, "TABLE", row, 3, g.parent));
                }
            }
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        ASSERT_EQ(std::size(groups), static_cast<size_t>(P().groupMap.count()));
        // The result is dereferenced at once, so the name must be one of the groups entered above.
        auto groupId = [](const char* name) { return GetGroupByName(&P().groupMap, name)->id; };

        // Eight courses of one lecture course part; each turn has its tutor,
        // groups and weekly hours. The lab has a turn per half of SE in rooms
        // with computers; two courses are shared by both branches.
        struct TurnEntry {
            int tutor;  // index in `tutors`
            std::vector<const char*> groups;
            const char* hours;
        };
        struct CourseEntry {
            const char* name;
            // The branch picked in the course chooser before ADD; with `bothBranches` the other
            // one is added inside the editor.
            int branch;
            bool bothBranches;
            bool computers;
            std::vector<TurnEntry> turns;
        };
        // Together nine turns and 18 hours a week. Tutor 1 has both lab turns and English, 2 + 2 +
        // 1 = 5 hours. Each half of SE attends 2 + 2 + 3 + 2 + 2 = 11 hours, because lessons of
        // the whole group count for it too.
        const std::vector<CourseEntry> courses = {
            {"Programming", se, false, false, {{0, {"SE"}, "2"}}},
            {"Programming lab", se, false, true, {{1, {"SE-1"}, "2"}, {1, {"SE-2"}, "2"}}},
            {"Mathematics", se, true, false, {{2, {"SE", "IS"}, "3"}}},
            {"Algorithms", se, false, false, {{5, {"SE"}, "2"}}},
            {"Networks", is, false, false, {{3, {"IS"}, "2"}}},
            {"Databases", is, false, true, {{4, {"IS"}, "2"}}},
            {"Physics", is, true, false, {{0, {"IS", "SE"}, "2"}}},
            {"English", is, false, false, {{1, {"IS"}, "1"}}},
        };
        screen("COURSES", "COURSE_SEL", [&](int c) {
            ASSERT_TRUE(choose(c, "PROGRAM", programme));
            ASSERT_TRUE(choose(c, "YEAR", 1));
            for (const CourseEntry& course : courses) {
                ASSERT_TRUE(choose(c, "BRANCH", course.branch));
                // Reset for each course, so that a click on ADD that opens no editor is reported
                // under that course's name.
                bool edited = false;
                inModal("COURSE", [&](int p) {
                    edited = true;
                    ASSERT_TRUE(driver->typeText(p, "NAME", course.name));
                    // Declared outside the loop over the turns, because the first turn sets them
                    // and the later ones read them.
                    int from = 0, to = 0;
                    if (course.bothBranches) {
                        // The other branch comes from the branch chooser.
                        const int other = course.branch == se ? is : se;
                        // For Mathematics, entered under SE, this ticks IS; for Physics, entered
                        // under IS, it ticks SE. The check after the click makes sure the choice
                        // came back to the editor's own list.
                        inModal("ADD_BRANCH", [&, other](int b) {
                            ASSERT_TRUE(driver->toggleItemCheck(b, "BRANCHES", ui::indexOfValue(b, "BRANCHES", other)));
                            ASSERT_TRUE(driver->click(b, "CONFIRM"));
                        });
                        ASSERT_TRUE(driver->click(p, "EDIT_BRANCHES"));
                        ASSERT_TRUE(ui::isItemChecked(p, "BRANCHES", ui::indexOfValue(p, "BRANCHES", other)));
                    }
                    if (course.computers) {
                        // Index 1 is "Computers", the second property entered.
                        ASSERT_TRUE(driver->toggleItemCheck(p, "PREREQUISITES", 1));
                    }
                    // The table lists the turns from the last: a new turn is row 1.
                    for (size_t n = 1; n <= course.turns.size(); ++n) {
                        const TurnEntry& turn = course.turns[n - 1];
                        // A new course already has one turn, so only the further ones need ADD.
                        // The lab shows it: one row at n = 1, two at n = 2, when the SE-2 turn is
                        // in row 1 and the SE-1 turn has moved to row 2.
                        if (n > 1) {
                            ASSERT_TRUE(driver->click(p, "ADD"));
                        }
                        ASSERT_EQ(static_cast<int>(n), ui::rowCount(p, "TABLE"));
                        const int row = 1;
                        inModal("ADD_TUTOR", [&](int t) {
                            // The index is turned into the tutor's id, which is the value the list
                            // is searched by.
                            ASSERT_TRUE(choose(t, "ALL", P().tutorArray[static_cast<size_t>(turn.tutor)].id));
                            ASSERT_TRUE(driver->click(t, "ADD"));
                            ASSERT_TRUE(driver->click(t, "CONFIRM"));
                        });
                        ASSERT_TRUE(driver->doubleClickCell(p, "TABLE", row, 1));
                        inModal("ADD_GROUP", [&](int g) {
                            for (const char* name : turn.groups) {
                                ASSERT_TRUE(choose(g, "AVAILABLE", groupId(name))) << name;
                                ASSERT_TRUE(driver->click(g, "SELECT"));
                            }
                            ASSERT_TRUE(driver->click(g, "CONFIRM"));
                        });
                        ASSERT_TRUE(driver->doubleClickCell(p, "TABLE", row, 4));
                        // DURATION, FROM and TO are fields of the panel, not cells of the table,
                        // so the turn they are meant for is clicked first.
                        ASSERT_TRUE(driver->clickCell(p, "TABLE", row, 3));
                        enter(p, "DURATION", turn.hours);
                        // A further turn gets the first one's weeks (a new turn
                        // starts with the whole year).
                        if (n == 1) {
                            from = ui::intValue(p, "FROM"), to = ui::intValue(p, "TO");
                        } else {
                            ASSERT_TRUE(choose(p, "FROM", from));
                            ASSERT_TRUE(choose(p, "TO", to));
                            // Both are read back only after both are set, so a choice of TO that
                            // altered FROM would show here.
                            EXPECT_EQ(from, ui::intValue(p, "FROM"));
                            EXPECT_EQ(to, ui::intValue(p, "TO"));
                        }
                    }
                    ASSERT_TRUE(driver->click(p, "CONFIRM"));
                });
                ASSERT_TRUE(driver->click(c, "ADD"));
                EXPECT_TRUE(edited) << course.name;
            }
            ASSERT_TRUE(driver->click(c, "CLOSE"));
        });
        ASSERT_EQ(courses.size(), static_cast<size_t>(P().courseMap.count()));
        EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
        EXPECT_EQ(0, unexpectedPopups());
        // Taken before the project is loaded again, which replaces the contents of `P()`; it
        // serves both comparisons below.
        entered = CloneProject(P());

        // What the screens made is the faculty kept in the tests' data.
        auto kept = std::make_unique<Project>();
        ProjectFileHeader header;
        // Loaded into a project and header of its own, so the open project is left as the screens
        // made it.
        ASSERT_EQ(0, LoadXml(std::string(VT_TEST_FIXTURES) + "/project/faculty.xml", *kept, header));
        // The comparison yields text, empty when the two are equal, so a failure prints what
        // differs. Any change to the data entered above has to be made in the kept file as well.
        EXPECT_EQ("", DiffProjects(*entered, *kept));
        // The school year comes with the file header rather than the project, so the comparison of
        // projects does not cover it.
        EXPECT_EQ("Maribor", header.schoolYear.orgCity);

        // Saved under a new name, then opened again: equal field by field.
        driver->answerFile(ui::FILE_NEW, saved);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SAVE_AS"));
        EXPECT_FALSE(IsProjectChanged());
        driver->answerFile(ui::FILE_EXISTING, saved);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "LOAD"));
        EXPECT_EQ(saved, CurrentProjectName());
        EXPECT_EQ("", DiffProjects(*entered, P()));

        // Generated: every lesson placed.
        GenRunResult result;
        // Any value but 0 would do: if the run never reports back, the check for status 0 fails
        // instead of passing on an untouched result.
        result.status = 99;
        // A fixed seed gives the generator the same random choices each time the test runs.
        generationScreenHooks().options.seed = 7;
        generationScreenHooks().runDone = [&](const GenRunResult& r) { result = r; };
        driver->answerPopup(1);  // unlocked lessons are replaced
        inModal("OPT_STNGS", [&](int p) {
            driver->answerPopup(1);  // the closing message
            ASSERT_TRUE(driver->click(p, "START"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "GENERATE"));
        ASSERT_EQ(0, result.status) << result.message;
        EXPECT_EQ(0, result.unsolved);
        for (const Course* c : P().courseMap)
            for (const CoursePart* part : c->courseParts)
                for (const Turn* t : part->turns)
                    for (const TurnPart* tp : t->turnParts) {
                        // Having no hours left to place would also be true of a turn part without
                        // any hours, so some must be allocated in the first week. The loop then
                        // looks at every week of the turn, the last included.
                        EXPECT_GT(GetTurnPartAllocatedHours(tp, t->fromWeek), 0) << c->name;
                        for (int week = t->fromWeek; week <= t->toWeek; ++week)
                            EXPECT_EQ(0, GetLeftHrs(tp, week)) << c->name << " week " << week;
                    }

        // The labs are in rooms with computers.
        int labLessons = 0;
        for (const Schedule& l : P().scheduleArray) {
            const TurnPart* tp = getTurnPartById(l.turn_part_id);
            ASSERT_NE(nullptr, tp);
            const Room* room = getRoomById(l.room_id);
            ASSERT_NE(nullptr, room);
            // Only "Programming lab" and "Databases" have a prerequisite, so lessons of the other
            // courses skip this loop.
            for (int property : tp->turn->coursePart->prerequisites) {
                ++labLessons;
                EXPECT_TRUE(IntListContains(&room->room_properties, property)) << room->name;
            }
        }
        // Without a single such lesson the room check above would pass without having tested
        // anything.
        EXPECT_GT(labLessons, 0);

        // The conflicts screen lists nothing.
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "CONFLICTS"));
        // This screen does not hold up the menu call, so no callback is registered: its handle is
        // fetched afterwards and the panel is closed by a direct call.
        const int conflicts = conflictsPanelHandle();
        ASSERT_GT(conflicts, 0);
        EXPECT_EQ(0, ui::rowCount(conflicts, "TABLE"));
        CloseConflictsScreen();
        // Checked again to cover saving, reopening, generating and the conflicts screen, which
        // come after the first check.
        EXPECT_EQ(0, unexpectedPopups());
    }));
}

}  // namespace
