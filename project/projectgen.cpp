/*
 * Builds projects of invented school data from a size profile and a seed. GenProfileByName turns a
 * name into the sizes, and Builder fills one Project step by step, remembering the ids it hands
 * out so that later steps can refer to rooms, tutors, groups and courses made earlier. The order
 * in Builder::build therefore matters, also because all steps draw from one random sequence.
 * Courses come in three forms (general, sample and wide), and lessons are spread mechanically,
 * placed without clashes, or planted: laid down in full and then mostly dropped.
 */
#include "project/projectgen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/properties.h"
#include "platform/text.h"

namespace {

// Text in the project is held in code page 1250, while the literals here are UTF-8, so those with
// accented letters must pass through this call. Inside plantLessons a loop variable of the same
// name hides it.
std::string cp(const char* utf8) { return vt::text::utf8ToCp1250(utf8).text; }

// The callers draw with the fixed bounds 0 to 23 here and 0 to 20 for the surnames. Adding or
// removing a name means changing those bounds in tutors() and students().
const char* kFirstNames[] = {"Ana",   "Boštjan", "Čedomir", "Darja",  "Đurđa",  "Eva",    "Franc",  "Gašper",
                             "Helena", "Igor",   "Jožica",  "Klemen", "Lučka",  "Matjaž", "Nataša", "Ćiril",
                             "Petra", "Rok",     "Špela",   "Tadej",  "Urška",  "Vesna",  "Žiga",   "Zdenka"};
const char* kSurnames[] = {"Novak",  "Horvat",   "Kovačič", "Krajnc", "Zupančič", "Potočnik", "Mlakar",
                           "Kos",    "Vidmar",   "Golob",   "Turk",   "Božič",    "Kralj",    "Korošec",
                           "Žagar",  "Šuštar",   "Petrović", "Đorđević", "Babić",  "Čuk",      "Rožič"};
// Entry i of this list and of the English one name the same subject. programName wraps with % 8,
// so both must keep eight entries.
const char* kProgramsSl[] = {"Računalništvo in informatika", "Matematika", "Fizika", "Kemija",
                             "Strojništvo", "Elektrotehnika", "Gradbeništvo", "Ekonomija"};
const char* kProgramsEn[] = {"Computer Science", "Mathematics", "Physics", "Chemistry",
                             "Mechanical Engineering", "Electrical Engineering", "Civil Engineering", "Economics"};
// Runs in step with kCoursesEn: courses() takes entry c % 20 here as the name and the same entry
// there as the translation. Both need exactly 20 entries in the same order.
const char* kCoursesSl[] = {"Programiranje", "Algoritmi in podatkovne strukture", "Diskretne strukture",
                            "Linearna algebra", "Matematična analiza", "Računalniške komunikacije",
                            "Operacijski sistemi", "Podatkovne baze", "Verjetnost in statistika",
                            "Računalniška grafika", "Umetna inteligenca", "Spletne tehnologije",
                            "Osnove digitalnih vezij", "Prevajalniki", "Porazdeljeni sistemi",
                            "Kriptografija in računalniška varnost", "Strojno učenje", "Tehnično komuniciranje",
                            "Numerične metode", "Teorija izračunljivosti"};
const char* kCoursesEn[] = {"Programming", "Algorithms and Data Structures", "Discrete Structures",
                            "Linear Algebra", "Calculus", "Computer Communications", "Operating Systems",
                            "Databases", "Probability and Statistics", "Computer Graphics",
                            "Artificial Intelligence", "Web Technologies", "Digital Circuits", "Compilers",
                            "Distributed Systems", "Cryptography and Security", "Machine Learning",
                            "Technical Communication", "Numerical Methods", "Computability Theory"};

// Every draw moves the one generator on, so adding, removing or reordering a single call changes
// everything drawn after it. The engine's sequence is fixed by the C++ standard but the
// distribution's method is not, so the same seed may give other data with another standard
// library.
struct Rng {
    std::mt19937_64 g;
    explicit Rng(uint64_t seed) : g(seed) {}
    // Both ends can come up, and lo must not be greater than hi.
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
    // Draws 0 to 99, so 0 is never true, 100 always is, and 50 is true for the fifty values 0 to
    // 49.
    bool chance(int percent) { return in(0, 99) < percent; }
    // 32 random hex digits in groups of 8-4-4-4-12, with no version bits set. At 36 characters the
    // text is long enough for the project file, which drops unique ids of 30 characters or fewer.
    std::string guid()
    {
        static const char* hex = "0123456789abcdef";
        std::string s;
        for (int i = 0; i < 36; ++i) s += (i == 8 || i == 13 || i == 18 || i == 23) ? '-' : hex[in(0, 15)];
        return s;
    }
};

// fmt must contain exactly one conversion for an int. A result longer than 63 characters is cut
// off.
std::string num(const char* fmt, int v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Keeps ASCII letters and digits only and drops the rest, for use in e-mail addresses: "Novak 20"
// becomes "novak20". An accented letter is one byte above 0x7F in code page 1250 and disappears,
// so "Čuk" becomes "uk".
std::string asciiLower(std::string s)
{
    std::string out;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u)) out += static_cast<char>(std::tolower(u));
    }
    return out;
}

// Holds the project under construction together with the id lists that link its steps. An object
// is good for one build, because build() moves the project out.
struct Builder {
    // A reference, so the profile has to outlive the Builder.
    const GenProfile& g;
    Rng rng;
    bool english;
    std::unique_ptr<Project> p = std::make_unique<Project>();
    // This list, branchRoot and branchCourses are indexed by the position in p->branchArray, not
    // by branch id. A branch without subgroups has its root group here, so no entry is empty.
    std::vector<std::vector<int>> branchGroups;  // subgroup ids per branch
    std::vector<int> branchRoot;                 // root group per branch
    std::vector<std::vector<int>> branchCourses;
    // Entry i belongs to p->tutorArray[i] or p->roomArray[i]. The placing code relies on this when
    // it uses one index for both.
    std::vector<int> tutorIds, roomIds;

    // The comparison is case-sensitive. GenProfileByName turns names into capitals and does not
    // know this one, so the sample form comes from a profile filled in directly, as
    // GenerateSampleProject does.
    Builder(const GenProfile& profile, uint64_t seed, bool en)
        : g(profile), rng(seed), english(en), sample(profile.name == "sample")
    {
    }
    // The sample faculty: the tutorial groups of a year form one division,
    // and every lesson fits the rooms and hours the generator uses.
    const bool sample;

    // Turns a position into an id. With a stride of 3 the positions 0, 1, 2 give 3, 6, 9, so ids
    // and positions drift apart; a stride of 0 or less counts as 1. No id is 0, which elsewhere
    // means none.
    int id(int i) const { return (i + 1) * std::max(1, g.idStride); }
    const char* programName(int i) const { return english ? kProgramsEn[i % 8] : kProgramsSl[i % 8]; }
    const char* courseName(int i) const { return english ? kCoursesEn[i % 20] : kCoursesSl[i % 20]; }

    // A null header is allowed and skipped. Must run before build() adds the weekend flags,
    // because it starts by resetting the whole header.
    void header(ProjectFileHeader* h)
    {
        if (!h) return;
        *h = ProjectFileHeader();
        h->build = PRODUCT_BUILD;
        h->schoolYear.schoolYear = 2026;
        h->schoolYear.orgCity = cp("Ljubljana");
        h->schoolYear.orgName = cp(english ? "Faculty of Computer and Information Science" : "Fakulteta za računalništvo in informatiko");
        h->schoolYear.termNames = {cp(english ? "Winter" : "Zimski"), cp(english ? "Summer" : "Poletni"), "3", "4", "5"};
        // Weeks 1 to 15 and 21 to 35 are the same spans that the course builders give to winter
        // and summer turns, so both places must change together. Terms 3 to 5 are unused and get
        // week 1 only.
        h->schoolYear.termFromWeek = {1, 21, 1, 1, 1};
        h->schoolYear.termToWeek = {15, 35, 1, 1, 1};
        h->misc.settingsFlags = DEFAULT_SETTINGS_FLAGS;
    }

    // The ids handed out here are used as plain numbers later. Among the room properties 1 is the
    // projector, 2 computers, 3 laboratory and 4 whiteboard; rooms() assigns them and the course
    // parts ask for them. Execution types 1 and 2, lectures and tutorials, are the types of the
    // course parts.
    void basics()
    {
        const char* props[] = {english ? "Projector" : "Projektor", english ? "Computers" : "Računalniki",
                               english ? "Laboratory" : "Laboratorij", english ? "Whiteboard" : "Tabla",
                               english ? "Video conference" : "Videokonferenca"};
        // Only the first property gets a unique id, so the data has entries with and without one.
        for (int i = 0; i < 5; ++i) newCustProperty(&p->roomPropertyList, i + 1, i == 0 ? rng.guid() : "", cp(props[i]), "", "");
        const char* types[][2] = {{english ? "Lectures" : "Predavanja", "P"},
                                  {english ? "Tutorials" : "Vaje", "V"},
                                  {english ? "Lab work" : "Laboratorijske vaje", "LV"},
                                  {english ? "Seminar" : "Seminar", "S"}};
        for (int i = 0; i < 4; ++i) newCustProperty(&p->executionTypeList, i + 1, "", cp(types[i][0]), types[i][1], "");
        // Read in pairs with hm: 31.10., 1.11., 1.1., 8.2., 27.4. and 1.5.
        int hd[] = {31, 1, 2, 8, 27, 1};
        int hm[] = {10, 11, 1, 2, 4, 5};
        for (int i = 0; i < 6 && !g.planted; ++i) {  // a planted week holds in every week
            AddToIntList(&p->holidayDays, hd[i]);
            AddToIntList(&p->holidayMonths, hm[i]);
        }
        const char* cities[] = {"Ljubljana", "Koper", "Maribor"};
        for (int c = 0; c < g.cities; ++c) {
            auto city = NewCity(c + 1, cp(cities[c % 3]));
            // The formula is the same in both directions: the first and second city are 4 + 2 * 1
            // = 6 apart whichever one is asked. A place gets no distance to itself.
            for (int o = 0; o < g.cities; ++o)
                if (o != c) MapAddInt(&city->distances, o + 1, 4 + 2 * (c + o));
            InsertElement(&p->cityMap, std::move(city));
        }
        for (int b = 0; b < g.buildings; ++b) {
            // Deals the buildings out to the cities in turn: three buildings in two cities go to
            // cities 1, 2 and 1. The max keeps a profile without cities from dividing by zero.
            int city = b % std::max(1, g.cities) + 1;
            auto bld = NewBuilding(b + 1, city, cp(english ? "Building " : "Stavba ") + std::string(1, static_cast<char>('A' + b)));
            // Distances between buildings come out as 1, 2 or 3 and are symmetric, as o + b does
            // not depend on the order.
            for (int o = 0; o < g.buildings; ++o)
                if (o != b) MapAddInt(&bld->distances, o + 1, 1 + (o + b) % 3);
            InsertElement(&p->buildingMap, std::move(bld));
        }
    }

    void rooms()
    {
        // Stops at MAX_ROOMS even if the profile asks for more, and the later steps then work with
        // the shorter list.
        for (int i = 0; i < g.rooms && i < MAX_ROOMS; ++i) {
            Room r;
            r.id = id(i);
            int kind = i % 8;  // 0..1 halls, 2..3 labs, others classrooms
            int building = i % std::max(1, g.buildings) + 1;
            r.building_id = building;
            // The same rule as in basics(), applied to the building, so a room's city is the one
            // its building stands in.
            r.city_id = (building - 1) % std::max(1, g.cities) + 1;
            std::string b(1, static_cast<char>('A' + building - 1));
            if (kind < 2) {
                r.name = cp(english ? "Lecture hall " : "Predavalnica ") + b + num("%d", i + 1);
                // At least 120 seats, while labs and classrooms have 70 at most.
                // placeLessonsGreedy depends on this gap, as it takes a room with 100 or more
                // seats for a lecture hall.
                r.num_of_seats = rng.in(120, 300);
                AddToIntList(&r.room_properties, 1);
                AddToIntList(&r.room_properties, 4);
                r.conference_hall = kind == 0 ? 1 : 0;
                r.final_exam = 1;
                r.seats_columns = 12;
                // Rounded down, so the grid may hold fewer places than the room has seats: 150
                // seats give 12 rows of 12, which is 144.
                r.seats_rows = r.num_of_seats / 12;
            } else if (kind < 4) {
                r.name = cp(english ? "Computer lab " : "Računalniška učilnica ") + b + num("%d", i + 1);
                // The sample needs 30 here. Its branches have up to 90 students in three tutorial
                // groups, so a group can reach 30 and would not fit a smaller lab.
                r.num_of_seats = rng.in(sample ? 30 : 20, 40);
                AddToIntList(&r.room_properties, 2);
                AddToIntList(&r.room_properties, 3);
            } else {
                r.name = cp(english ? "Classroom " : "Učilnica ") + b + num("%d", i + 1);
                r.num_of_seats = rng.in(30, 70);
                if (rng.chance(50)) AddToIntList(&r.room_properties, 4);
            }
            if (i % 5 == 0) r.unique_id = rng.guid();
            r.priority = i % 3;
            // Every seventh room is strict, and neither placeLessonsGreedy nor the free room
            // choice in plantLessons uses such a room.
            r.strict = i % 7 == 0 ? 1 : 0;
            if (i % 6 == 0) r.name_translation = r.name + " (T)";
            r.meeting_room = i % 9 == 0 ? 1 : 0;
            r.reservation_roles = i % 4 == 0 ? "110" : "000";
            roomIds.push_back(r.id);
            p->roomArray.push_back(std::move(r));
        }
    }

    void tutors()
    {
        for (int i = 0; i < g.tutors && i < MAX_TUTORS; ++i) {
            Tutor t;
            t.id = id(i);
            // Applies to positions 32, 65, 98 and so on. Their flag 0x1 is what plantLessons looks
            // at when it refuses to plant lessons for such a tutor.
            if (i % 33 == 32) {  // placeholder tutors
                t.name = "N.N.";
                t.surname = cp(english ? "Lecturer " : "Izvajalec ") + num("%d", i + 1);
                t.flags = 0x1;
            } else {
                t.name = cp(kFirstNames[rng.in(0, 23)]);
                t.surname = cp(kSurnames[rng.in(0, 20)]);
                // From the 21st tutor on the position is added to the surname, which keeps full
                // names and the e-mail addresses built from them apart.
                if (i >= 20) t.surname += num(" %d", i);
            }
            t.code = num("T%04d", i + 1);
            t.email = asciiLower(t.name) + "." + asciiLower(t.surname) + "@example.org";
            if (i % 4 == 0) t.password = num("pw%05d", rng.in(0, 99999));
            if (i % 7 == 0) t.note = cp(english ? "Prefers mornings.\nNo Fridays." : "Raje dopoldne.\nOb petkih ne.");
            if (i % 11 == 0) t.pushnote = cp("Obvestilo za študente");
            if (i % 10 == 0) t.unique_id = rng.guid();
            t.misc_flags = "10";
            t.role = i % 5 == 0 ? "110" : "100";
            // Needs rooms() to have run. The remainder wraps round when there are more tutors than
            // rooms.
            if (!roomIds.empty() && i % 6 == 0) t.default_room = roomIds[static_cast<size_t>(i) % roomIds.size()];
            tutorIds.push_back(t.id);
            p->tutorArray.push_back(std::move(t));
        }
    }

    // Creates programmes, one branch per programme and year, and each branch's groups, and fills
    // branchRoot and branchGroups in the same order as branchArray. Ids of root groups and
    // subgroups come from one counter.
    void programsAndGroups()
    {
        // The default programme takes id 0 and the first place in the array. The real ones start
        // at id 1, and the loop's test on pr + 1 counts this entry against MAX_PROGRAMS.
        Program def;
        def.id = 0;
        def.name = XMH_NO_PROGRAMS;
        def.years = 4;
        def.color = -1;
        p->programArray.push_back(def);
        int branches = g.programs * g.years;
        int groupsLeft = g.groups;
        int nextGroup = 0;
        for (int pr = 0; pr < g.programs && pr + 1 < MAX_PROGRAMS; ++pr) {
            Program prog;
            prog.id = pr + 1;
            prog.name = cp(programName(pr));
            if (pr >= 8) prog.name += num(" %d", pr / 8 + 1);
            prog.code = num("PR%02d", pr + 1);
            prog.years = g.years;
            // Every third programme has -1, which the project file leaves out; the others get
            // distinct colours.
            prog.color = pr % 3 == 0 ? -1 : 0x336699 + pr * 1111;
            prog.city_id = 0;
            p->programArray.push_back(prog);
            for (int y = 1; y <= g.years; ++y) {
                int bi = static_cast<int>(p->branchArray.size());
                // Leaves only the loop over years. The programme already added stays, and further
                // programmes are still created, without branches.
                if (bi >= MAX_BRANCHES) break;
                Branch b;
                b.id = id(bi);
                b.name = prog.name + num(english ? " year %d" : " %d. letnik", y);
                b.code = prog.code + num("-%d", y);
                b.year = y;
                b.program_id = prog.id;
                b.order = bi + 1;
                b.students = rng.in(40, sample ? 90 : 150);
                p->branchArray.push_back(b);
                // Groups: one root per branch, the rest as subgroups.
                int share = std::max(1, groupsLeft / std::max(1, branches - bi));
                // Each branch takes what is left divided by the branches still to come, so the
                // remainder is spread and not lost. 400 groups over 18 branches give fourteen
                // branches 22 groups and the last four 23. The share includes the root, so a share
                // of 22 means 21 subgroups.
                groupsLeft -= share;
                auto root = std::make_unique<Group>();
                root->id = id(nextGroup++);
                root->branch_id = b.id;
                root->name = b.code;
                root->size = b.students;
                root->misc_flags = "10";
                root->email = asciiLower(b.code) + "@students.example.org";
                if (bi % 3 == 0) root->password = num("g%04d", rng.in(0, 9999));
                int rootId = root->id;
                InsertElement(&p->groupMap, std::move(root));
                branchRoot.push_back(rootId);
                std::vector<int> subs;
                for (int s = 1; s < share; ++s) {
                    auto sg = std::make_unique<Group>();
                    sg->id = id(nextGroup++);
                    sg->branch_id = b.id;
                    sg->parent_id = rootId;
                    sg->name = b.code + num(english ? " group %d" : " skupina %d", s);
                    // The students are split evenly over the subgroups, rounded down and with 8 as
                    // the least: 100 students in 11 subgroups give 9 each. The sizes need not add
                    // up to the branch.
                    sg->size = std::max(8, b.students / std::max(1, share - 1));
                    // In the sample all tutorial groups of a year carry class 1; otherwise the
                    // classes alternate 1, 0, 1, 0.
                    sg->group_class = sample ? 1 : s % 2;
                    sg->misc_flags = "10";
                    if (s % 4 == 0) sg->note = cp(english ? "Part-time" : "Izredni študij");
                    subs.push_back(sg->id);
                    InsertElement(&p->groupMap, std::move(sg));
                }
                // With a share of 1 there are no subgroups, and the root stands in. Later code
                // takes a remainder by the size of this list, which must therefore not be 0.
                if (subs.empty()) subs.push_back(rootId);
                branchGroups.push_back(subs);
            }
        }
        // Done in a second pass, since a root's children are inserted only after the root itself.
        for (Group* gr : p->groupMap)
            if (gr->parent_id == 0 && GetGroupParentCount(gr->id) > 0) gr->tree_flags |= GROUP_TREE_HAS_CHILDREN;
    }

    // Counts the groups that have gid as their parent, that is its children, in one pass over all
    // groups. It is asked for root groups only; 18 roots among 400 groups cost 7,200 comparisons.
    int GetGroupParentCount(int gid)
    {
        int n = 0;
        for (const Group* gr : p->groupMap)
            if (gr->parent_id == gid) ++n;
        return n;
    }

    // Reservations get ids from 1 upwards. The helper add stores an otherwise empty reservation
    // and returns a reference to the stored object, so the caller can still fill in tutors, rooms,
    // groups, note and owner.
    void reservations()
    {
        int rid = 0;
        auto add = [&](int type, int day, int start, int dur, int from, int to) -> Reservation& {
            auto r = std::make_unique<Reservation>();
            r->id = ++rid;
            r->type = type;
            r->fromWeek = from;
            r->toWeek = to;
            r->fromDay = r->toDay = day;
            r->start = start;
            r->duration = dur;
            // The plain pointer is taken from the map because r is empty after the move.
            Reservation* raw = InsertElement(&p->reservationMap, std::move(r));
            return *raw;
        };
        // Availability blocks of tutors: about 10 % of a five-day week of 30 slots.
        for (size_t i = 0; i < tutorIds.size(); ++i) {
            // The second day is 1 to 4 days after the first, modulo 5, so the two blocks of a
            // tutor do not share a day.
            int d1 = rng.in(0, 4), d2 = (d1 + rng.in(1, 4)) % 5;
            // Start 22 plus 8 slots ends at 30, as does start 23 plus 7 in the next call. With a
            // shorter day a block may run past the end, and the placing code cuts it off there.
            // Both blocks together are 15 of 150 weekly slots.
            AddToIntList(&add(1, d1, rng.in(0, 22), 8, 1, 52).tutors, tutorIds[i]);
            AddToIntList(&add(2, d2, rng.in(0, 23), 7, 1, 52).tutors, tutorIds[i]);
        }
        // Every fifth room is reserved on Friday from slot 20 for six slots. placeLessonsGreedy
        // keeps these cells free, while plantLessons passes over type 5.
        for (size_t i = 0; i < roomIds.size(); i += 5) {
            Reservation& r = add(5, 4, 20, 6, 1, 52);
            AddToIntList(&r.rooms, roomIds[i]);
            r.note = cp(english ? "Maintenance" : "Vzdrževanje");
        }
        if (!branchRoot.empty()) {
            // Covers week 10 only. placeLessonsGreedy ignores reservations that do not span the
            // year, whereas plantLessons blocks the cells in all weeks.
            Reservation& r = add(3, 2, 12, 4, 10, 10);
            AddToIntList(&r.groups, branchRoot[0]);
            r.note = cp(english ? "Excursion" : "Ekskurzija");
            r.owner = tutorIds.empty() ? 0 : tutorIds[0];
        }
    }

    // Builds the tree from course through part and turn to turn part for the general profiles. The
    // profile's totals are met by running balances: each level takes what is left divided by the
    // parents still to come. Rounding and the minimum of one child mean that the final counts can
    // differ a little from the totals asked for.
    void courses()
    {
        int nBranches = static_cast<int>(p->branchArray.size());
        branchCourses.assign(static_cast<size_t>(nBranches), {});
        // Totals that the profile leaves at 0 are derived here. For 60 courses and 200 turn parts
        // this gives 60 * 8 / 5 = 96 course parts and the larger of 96 and 160 turns, so 160.
        int cps = g.courseParts > 0 ? g.courseParts : g.courses * 8 / 5;
        int tps = g.turnParts;
        int turns = g.turns > 0 ? g.turns : std::max(cps, tps * 4 / 5);
        int cpId = 0, turnId = 0, tpId = 0;
        int cpLeft = cps, turnLeft = turns, tpLeft = tps;
        for (int c = 0; c < g.courses; ++c) {
            // Courses are dealt out to the branches in turn, and even positions take the winter
            // weeks, odd ones the summer weeks.
            int bi = c % std::max(1, nBranches);
            auto course = std::make_unique<Course>();
            course->id = id(c);
            const char* base = courseName(c);
            course->name = cp(base);
            if (c >= 20) course->name += num(" %d", c / 20 + 1);
            course->translation = english ? "" : cp(kCoursesEn[c % 20]);
            course->code = num("C%05d", c + 1);
            course->order = c + 1;
            course->points = 6;
            // The semester is told by the turns' weeks; a course's term is a
            // rule on the start times of its lessons, left unset.
            const bool sem1 = c % 2 == 0;
            course->filter_aid = std::string(1, static_cast<char>('A' + c % 26));
            if (c % 9 == 0) course->unique_id = rng.guid();
            if (c % 13 == 0) course->pushnote = cp("Pozor: sprememba urnika");
            if (c % 17 == 0) course->flags = COURSE_FLAG_SELECTABLE;
            if (c % 10 == 3 && !tutorIds.empty()) course->exam_supervisor = tutorIds[static_cast<size_t>(c) % tutorIds.size()];
            if (nBranches > 0) AddToIntList(&course->branches, p->branchArray[static_cast<size_t>(bi)].id);
            // Every fifteenth course is shared with the next branch, wrapping from the last to the
            // first. With a single branch this would add the same branch twice, hence the test.
            if (c % 15 == 0 && nBranches > 1)
                AddToIntList(&course->branches, p->branchArray[static_cast<size_t>((bi + 1) % nBranches)].id);
            int coursesLeft = g.courses - c;
            // With 96 parts for 60 courses the division gives 1 and leaves 36 over, so a coin toss
            // decides whether this course gets a second part. The number stays between 1 and 3.
            int nParts = std::clamp(cpLeft / coursesLeft, 1, 3);
            if (cpLeft % coursesLeft > 0 && nParts < 3 && rng.chance(50)) ++nParts;
            // The owner is moved into the map at the end, but the object stays where it is, so
            // children can keep this plain pointer as their parent link. praw and traw work the
            // same way.
            Course* craw = course.get();
            for (int k = 0; k < nParts; ++k) {
                auto part = std::make_unique<CoursePart>();
                part->id = ++cpId;
                part->type = k + 1;
                part->course = craw;
                // Asks for a room with computers, property 2 of basics(). The next line asks for a
                // projector, property 1, for the lectures of every fourth course.
                if (k == 2) AddToIntList(&part->prerequisites, 2);
                if (k == 0 && c % 4 == 0) AddToIntList(&part->prerequisites, 1);
                CoursePart* praw = part.get();
                NewMap(&part->turns, 1, 1, false);
                // The value before the decrement is used, so this part counts among those still to
                // be served.
                int partsLeft = std::max(1, cpLeft--);
                int nTurns = std::max(1, turnLeft / partsLeft);
                for (int t = 0; t < nTurns; ++t) {
                    auto turn = std::make_unique<Turn>();
                    turn->id = ++turnId;
                    turn->index = t;
                    turn->coursePart = praw;
                    turn->fromWeek = sem1 ? 1 : 21;
                    turn->toWeek = sem1 ? 15 : 35;
                    // Lectures have a single two-hour lesson. In the other parts every third turn
                    // has "1+1", which plantLessons splits into two lessons on separate days.
                    insertDurationForPeriod(&turn->durations, turn->fromWeek, turn->toWeek,
                                            k == 0 ? "2" : (t % 3 == 0 ? "1+1" : "2"));
                    if (!tutorIds.empty()) AddToIntList(&turn->tutors, tutorIds[static_cast<size_t>(rng.in(0, static_cast<int>(tutorIds.size()) - 1))]);
                    if (k == 0 && tutorIds.size() > 1 && t % 5 == 0) {
                        int extra = tutorIds[static_cast<size_t>(rng.in(0, static_cast<int>(tutorIds.size()) - 1))];
                        // The second draw may hit the same tutor again; the turn then simply keeps
                        // one.
                        if (!IntListContains(&turn->tutors, extra)) AddToIntList(&turn->tutors, extra);
                    }
                    // Collects the tutors of all turns of the part, each once, so a turn's tutors
                    // are found among the possible ones.
                    for (int tu : turn->tutors)
                        if (!IntListContains(&praw->possible_tutors, tu)) AddToIntList(&praw->possible_tutors, tu);
                    if (t % 7 == 3 && !roomIds.empty()) turn->room_id = roomIds[static_cast<size_t>(t) % roomIds.size()];
                    // plantLessons does not look at start hours, anchors or advanced timing when
                    // it places lessons. Planted projects leave them unset, because a planted week
                    // could otherwise break them.
                    if (t % 6 == 1 && !g.planted) turn->start_hour = 2;
                    if (turnId % 20 == 0 && turnId > 1 && !g.planted) {  // anchors
                        // Ties the turn to the one created just before it: turn 20 refers to turn
                        // 19. That turn can belong to another course part or course.
                        turn->anchors[0] = Anchor{turnId - 1, 0, 1, 0};
                        turn->numOfAnchors = 1;
                    }
                    if (turnId % 25 == 0 && !g.planted) {  // advanced timing: mornings only
                        // Monday to Friday are limited with 0 and 11, and the two weekend days get
                        // the whole day up to the last slot of the time list.
                        for (int d = 0; d < 7; ++d) turn->advancedTiming[static_cast<size_t>(d)] = d < 5 ? AdvancedTiming{1, 0, 11} : AdvancedTiming{0, 0, p->timeList.count - 1};
                    }
                    turn->flags = TURN_ALL_DAYS | (t % 10 == 0 ? TURN_FLAG_FREE_DAY : 0);
                    NewMap(&turn->turnParts, 1, 1, false);
                    Turn* traw = turn.get();
                    int turnsLeft = std::max(1, turnLeft--);
                    int nTp = std::max(1, tpLeft / turnsLeft);
                    // Mixing a temporary with a list element in the conditional makes a copy,
                    // which the reference keeps alive to the end of this pass through the loop.
                    const std::vector<int>& subs = branchGroups.empty() ? std::vector<int>() : branchGroups[static_cast<size_t>(bi)];
                    for (int q = 0; q < nTp; ++q) {
                        auto tp = std::make_unique<TurnPart>();
                        tp->id = ++tpId;
                        tp->turn = traw;
                        // The first part is taught to the whole branch through its root group. The
                        // others take subgroups in turn, and t + q makes neighbouring turns start
                        // with different ones.
                        if (k == 0 && !branchRoot.empty())
                            AddToIntList(&tp->groups, branchRoot[static_cast<size_t>(bi)]);
                        else if (!subs.empty())
                            AddToIntList(&tp->groups, subs[static_cast<size_t>(t + q) % subs.size()]);
                        if (tp->id % 12 == 0) tp->display_name = cp(english ? "Joint group" : "Skupna skupina");
                        // For these parts 25 students count instead of the sizes of the groups;
                        // plantLessons applies the same rule when it looks for a room.
                        if (tp->id % 19 == 0) {
                            tp->use_cust_stud_num = 1;
                            tp->actual_students = 25;
                        }
                        --tpLeft;
                        // The id is read first because the order in which arguments are evaluated
                        // is not fixed: tp could already be empty when tp->id is read. The same
                        // holds for the keys of turns and parts.
                        int key = tp->id;
                        AddElement(&traw->turnParts, key, std::move(tp));
                    }
                    int key = turn->id;
                    AddElement(&praw->turns, key, std::move(turn));
                }
                // Course parts are keyed by type, not by id, so a course can hold only one part of
                // each type.
                int key = part->type;
                AddElement(&craw->courseParts, key, std::move(part));
            }
            // Has to come before the next line, which moves the course away.
            if (nBranches > 0) branchCourses[static_cast<size_t>(bi)].push_back(course->id);
            InsertElement(&p->courseMap, std::move(course));
        }
        // Ids here count through the whole project, not within a course. These fields keep the
        // last number given out at each level.
        p->coursePartIdsIssued = cpId;
        p->turnIdsIssued = turnId;
        p->turnPartIdsIssued = tpId;
    }

    // Deals students out to the branches in turn and enrols them in courses of their own branch.
    // Needs branchGroups and branchCourses, and with no branches it creates nobody.
    void students()
    {
        int nBranches = static_cast<int>(p->branchArray.size());
        for (int i = 0; i < g.students && i < MAX_STUDENTS && nBranches > 0; ++i) {
            Student s;
            s.id = id(i);
            s.name = cp(kFirstNames[rng.in(0, 23)]);
            s.surname = cp(kSurnames[rng.in(0, 20)]);
            int bi = i % nBranches;
            const Branch& b = p->branchArray[static_cast<size_t>(bi)];
            s.branch_code = b.code;
            s.year = b.year;
            s.enrol_num = num("6%07d", 3000000 + i);
            if (i % 3 == 0) s.email = num("s%07d@student.example.org", i);
            const std::vector<int>& subs = branchGroups[static_cast<size_t>(bi)];
            AddToIntList(&s.groups, subs[static_cast<size_t>(i) % subs.size()]);
            const std::vector<int>& cs = branchCourses[static_cast<size_t>(bi)];
            // A branch with fewer courses than the profile's enrolments gives the student all it
            // has.
            for (int e = 0; e < g.enrolments && e < static_cast<int>(cs.size()); ++e) {
                AddToIntList(&s.courses, cs[static_cast<size_t>(e)]);
                // Added in step with courses, so entry e of both lists belongs together: every
                // third course gets 2, the others -1.
                AddToIntList(&s.courseTypes, e % 3 == 2 ? 2 : -1);
            }
            p->studentArray.push_back(std::move(s));
        }
    }

    // Spreads lessons over the week by arithmetic alone, with no look at clashes, reservations or
    // room sizes, so the result normally contains conflicts.
    void lessons()
    {
        std::vector<std::pair<const Course*, const TurnPart*>> parts;
        for (const Course* c : p->courseMap)
            for (const CoursePart* cpp : c->courseParts)
                for (const Turn* t : cpp->turns)
                    for (const TurnPart* tp : t->turnParts) parts.push_back({c, tp});
        if (parts.empty()) return;
        // Without a number in the profile there are three lessons for every two turn parts: 200
        // parts get 300 lessons.
        int target = g.lessons > 0 ? g.lessons : static_cast<int>(parts.size()) * 3 / 2;
        target = std::min(target, MAX_SCHEDULES);
        const int slots = p->timeList.count;
        for (int i = 0; i < target; ++i) {
            // After the last part the list starts again, so with 200 parts lesson 201 is a second
            // one for the first part.
            const auto& [c, tp] = parts[static_cast<size_t>(i) % parts.size()];
            Schedule s;
            s.id = i + 1;
            s.course_id = c->id;
            s.turn_part_id = tp->id;
            s.duration = (i % 4 == 0) ? 3 : 2;
            // Three lessons in a row share a day, and after 15 lessons the week begins again on
            // Monday.
            s.day = (i / 3) % 5;
            // The remainder keeps start + duration within the day: with 30 slots and a duration of
            // 2 the start is 28 at most. The day must have at least as many slots as the lesson,
            // or the divisor would not be positive.
            s.start = (i * 2) % (slots - s.duration + 1);
            s.room_id = roomIds.empty() ? 0 : roomIds[static_cast<size_t>(i) % roomIds.size()];
            s.fromWeek = tp->turn->fromWeek;
            s.toWeek = tp->turn->toWeek;
            if (i % 20 == 0) s.flags = SCHEDULE_FLAG_LOCKED;
            // The position is counted from the lesson's first week, so winter lessons are marked
            // at index 5 and summer lessons at index 25. The first lesson satisfies both tests and
            // gets an H and a D.
            if (i % 11 == 0) s.week_flags[static_cast<size_t>(s.fromWeek + 4)] = 'H';
            if (i % 23 == 0) s.week_flags[static_cast<size_t>(s.fromWeek + 1)] = 'D';
            if (i % 29 == 0) s.misc_flags = cp(english ? "Bring laptops" : "Prinesite prenosnike");
            p->scheduleArray.push_back(std::move(s));
        }
    }


    // ---- the sample faculty: lectures for whole years, tutorials per subgroup ----

    void sampleCourses()
    {
        // Gives each branch the same number of courses, each with one lecture turn for the whole
        // year and one tutorial turn per subgroup. Tutors must exist, as the lists are indexed
        // with a remainder by their count. No random numbers are drawn.
        int cpId = 0, turnId = 0, tpId = 0, courseNo = 0;
        const int nBranches = static_cast<int>(p->branchArray.size());
        branchCourses.assign(static_cast<size_t>(nBranches), {});
        // The sample's 30 courses over 6 branches give 5 each.
        const int perBranch = std::max(1, g.courses / std::max(1, nBranches));
        for (int bi = 0; bi < nBranches; ++bi) {
            const Branch& b = p->branchArray[static_cast<size_t>(bi)];
            const bool computing = b.program_id == 1;
            for (int k = 0; k < perBranch; ++k, ++courseNo) {
                auto course = std::make_unique<Course>();
                course->id = id(courseNo);
                // Picks names from the list so that programmes begin 10 entries apart and years 3
                // apart. The last course of programme 2, year 3 gets 10 + 6 + 4 = 20, which wraps
                // to the first name with a 2 after it. Years overlap, so a name can recur; the
                // code stays unique.
                int pool = (b.program_id - 1) * 10 + (b.year - 1) * 3 + k;
                course->name = cp(courseName(pool));
                if (pool >= 20) course->name += num(" %d", pool / 20 + 1);
                course->translation = english ? "" : cp(kCoursesEn[pool % 20]);
                course->code = num("%d", 63200 + courseNo);
                course->order = courseNo + 1;
                course->points = k % 2 ? 5 : 6;
                // Even positions are winter courses, so a branch with five courses has three in
                // winter and two in summer.
                const bool winter = k % 2 == 0;
                course->filter_aid = std::string(1, static_cast<char>('A' + k));
                AddToIntList(&course->branches, b.id);
                Course* craw = course.get();
                const int from = winter ? 1 : 21, to = winter ? 15 : 35;
                // With the sample's 20 tutors the lecturer and the assistant of a course differ:
                // their positions are 6 * courseNo + 3 apart, an odd number and so no multiple of
                // 20.
                const int lecturer = tutorIds[static_cast<size_t>(courseNo) % tutorIds.size()];
                const int assistant = tutorIds[static_cast<size_t>(courseNo * 7 + 3) % tutorIds.size()];
                for (int type = 1; type <= 2; ++type) {
                    auto part = std::make_unique<CoursePart>();
                    part->id = ++cpId;
                    part->type = type;
                    part->course = craw;
                    // Tutorials of programme 1 need computers and therefore a lab. Lectures need a
                    // projector, which rooms() gives to every hall.
                    if (type == 2 && computing) AddToIntList(&part->prerequisites, 2);
                    if (type == 1) AddToIntList(&part->prerequisites, 1);
                    NewMap(&part->turns, 1, 1, false);
                    CoursePart* praw = part.get();
                    // The whole year meets through its root group for the lecture, while the
                    // tutorials get one turn for each entry of branchGroups.
                    std::vector<int> groups = type == 1 ? std::vector<int>{branchRoot[static_cast<size_t>(bi)]}
                                                         : branchGroups[static_cast<size_t>(bi)];
                    for (size_t t = 0; t < groups.size(); ++t) {
                        auto turn = std::make_unique<Turn>();
                        turn->id = ++turnId;
                        turn->index = static_cast<int>(t);
                        turn->coursePart = praw;
                        turn->fromWeek = from;
                        turn->toWeek = to;
                        insertDurationForPeriod(&turn->durations, from, to, "2");
                        AddToIntList(&turn->tutors, type == 1 ? lecturer : assistant);
                        if (!IntListContains(&praw->possible_tutors, turn->tutors[0]))
                            AddToIntList(&praw->possible_tutors, turn->tutors[0]);
                        NewMap(&turn->turnParts, 1, 1, false);
                        auto tp = std::make_unique<TurnPart>();
                        tp->id = ++tpId;
                        tp->turn = turn.get();
                        AddToIntList(&tp->groups, groups[t]);
                        // Read before the move in the next line, as in courses().
                        int tpKey = tp->id;
                        AddElement(&turn->turnParts, tpKey, std::move(tp));
                        int key = turn->id;
                        AddElement(&praw->turns, key, std::move(turn));
                    }
                    int key = part->type;
                    AddElement(&craw->courseParts, key, std::move(part));
                }
                branchCourses[static_cast<size_t>(bi)].push_back(course->id);
                InsertElement(&p->courseMap, std::move(course));
            }
        }
        p->coursePartIdsIssued = cpId;
        p->turnIdsIssued = turnId;
        p->turnPartIdsIssued = tpId;
    }

    // One weekly lesson per turn part, placed without clashes of rooms,
    // tutors or overlapping groups, and outside the tutors' and rooms' blocks.
    void placeLessonsGreedy()
    {
        // Goes through the turn parts in order and gives each the first free combination of day,
        // start and room, without going back on earlier choices. A part that finds no place gets
        // no lesson. Occupied cells are kept per slot in three tables, for rooms, tutors and
        // groups.
        const int slots = p->timeList.count;
        struct Busy {
            std::vector<char> cells;
            int slots;
            void size(int n, int s) { cells.assign(static_cast<size_t>(n) * 5 * static_cast<size_t>(s), 0), slots = s; }
            // Cells lie slot by slot, then day by day, then item by item. With 30 slots, item 2,
            // day 3, slot 4 is (2 * 5 + 3) * 30 + 4 = 394. Nothing checks the bounds, so callers
            // must stay within five days.
            char& at(int i, int day, int slot) { return cells[(static_cast<size_t>(i) * 5 + static_cast<size_t>(day)) * static_cast<size_t>(slots) + static_cast<size_t>(slot)]; }
        };
        auto indexOf = [](const std::vector<int>& ids, int v) {
            auto it = std::find(ids.begin(), ids.end(), v);
            return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
        };
        std::vector<int> groupIds(p->groupMap.ids.begin(), p->groupMap.ids.end());
        // Winter and summer weeks do not overlap, so each term starts with fresh tables and may
        // use the same cells again.
        for (int term = 0; term < 2; ++term) {
            Busy rooms, tutors, groups;
            rooms.size(static_cast<int>(roomIds.size()), slots);
            tutors.size(static_cast<int>(tutorIds.size()), slots);
            groups.size(static_cast<int>(groupIds.size()), slots);
            for (const Reservation* r : p->reservationMap) {
                // Only reservations covering weeks 1 to 52 block cells; a one-week event such as
                // the excursion is passed over.
                if (r->fromWeek > 1 || r->toWeek < 52) continue;
                for (int day = r->fromDay; day <= r->toDay && day < 5; ++day)
                    for (int s = r->start; s < r->start + r->duration && s < slots; ++s) {
                        for (int t : r->tutors) tutors.at(indexOf(tutorIds, t), day, s) = 1;
                        for (int rm : r->rooms) rooms.at(indexOf(roomIds, rm), day, s) = 1;
                    }
            }
            int n = 0;
            for (const Course* c : p->courseMap) {
                // The first turn of the first part tells the term of the whole course, which works
                // because sampleCourses gives all turns of a course the same weeks.
                if (c->courseParts.empty() || c->courseParts.at(0)->turns.empty() ||
                    (c->courseParts.at(0)->turns.at(0)->fromWeek == 1) != (term == 0))
                    continue;
                for (const CoursePart* cpp : c->courseParts)
                    for (const Turn* t : cpp->turns)
                        for (const TurnPart* tp : t->turnParts) {
                            const int dur = 4;
                            // Only the first group is looked at; sampleCourses puts exactly one
                            // into each turn part.
                            int gi = indexOf(groupIds, tp->groups[0]);
                            const Group* grp = p->groupMap.at(gi);
                            // the groups that may not meet with it, as the conflict check has them
                            std::vector<int> family;
                            // Cells are marked for the lesson's own group alone and looked up for
                            // the whole family. A lecture of the year thus blocks its tutorial
                            // groups and the other way round.
                            if (auto set = GetForbiddenGroups(&p->groupMap, grp->id, true))
                                for (const Group* o : *set) family.push_back(indexOf(groupIds, o->id));
                            int ti = indexOf(tutorIds, t->tutors[0]);
                            bool placed = false;
                            // Mornings and early afternoons, the generator's hours.
                            for (int attempt = 0; attempt < 5 * 5 && !placed; ++attempt) {
                                // The 25 attempts visit each pair of five days and the starts 2,
                                // 4, 6, 8 and 10 once. For n = 7 the first try is day 2 at slot 4.
                                // Beginning at n spreads consecutive turn parts over the week.
                                int day = (n + attempt) % 5;
                                int start = 2 + 2 * ((n / 5 + attempt / 5) % 5);
                                if (start + dur > slots) continue;
                                for (size_t ri = 0; ri < roomIds.size() && !placed; ++ri) {
                                    const Room& room = p->roomArray[ri];
                                    bool hall = room.num_of_seats >= 100;
                                    // Lectures go only into halls and tutorials only into other
                                    // rooms.
                                    if ((cpp->type == 1) != hall) continue;
                                    // A strict room or one with fewer seats than the group is
                                    // passed over; properties and free cells are tested after
                                    // that.
                                    if (room.strict || room.num_of_seats < grp->size) continue;
                                    bool fits = true;
                                    for (int pre : cpp->prerequisites)
                                        if (!IntListContains(&room.room_properties, pre)) fits = false;
                                    for (int s = start; s < start + dur && fits; ++s) {
                                        if (rooms.at(static_cast<int>(ri), day, s) || tutors.at(ti, day, s)) fits = false;
                                        for (int f : family)
                                            if (groups.at(f, day, s)) fits = false;
                                    }
                                    if (!fits) continue;
                                    // Reached only when all four slots were free, so no other
                                    // lesson's cells are overwritten.
                                    for (int s = start; s < start + dur; ++s) {
                                        rooms.at(static_cast<int>(ri), day, s) = 1;
                                        tutors.at(ti, day, s) = 1;
                                        groups.at(gi, day, s) = 1;
                                    }
                                    Schedule les;
                                    les.id = static_cast<int>(p->scheduleArray.size()) + 1;
                                    les.course_id = c->id;
                                    les.turn_part_id = tp->id;
                                    les.room_id = room.id;
                                    les.day = day;
                                    les.start = start;
                                    les.duration = dur;
                                    les.fromWeek = t->fromWeek;
                                    les.toWeek = t->toWeek;
                                    if (les.id % 10 == 0) les.flags = SCHEDULE_FLAG_LOCKED;
                                    p->scheduleArray.push_back(les);
                                    placed = true;
                                }
                            }
                            // Moves on even when nothing was placed, so the next part begins its
                            // search at another cell.
                            ++n;
                        }
            }
        }
    }

    // ---- planted form: a clash-free timetable laid down first ----

    // Every turn part gets its week's lessons where its rooms, tutors, groups
    // (with every group that may not meet them, as the conflict check has
    // them) and their reservations are free, within the generator's hours
    // (Monday to Friday, from the primary start to the secondary end), in a
    // room the generator may choose. A turn part that fits nowhere, even with
    // another tutor, is left out of the project. Of the lessons laid down,
    // every twentieth stays as a locked lesson; the others are dropped, so
    // the project holds the demand of a timetable known to exist.
    void plantLessons()
    {
        // Two semesters have separate tables for occupied cells and for where tutors and groups
        // are on each day. Each turn part is tried as a whole: tryTutors marks cells as it places
        // lessons, and unmark takes them back if the part cannot be completed. The marks of
        // dropped demand lessons stay to the end, since they are the timetable that is known to
        // exist.
        constexpr int kDays = 5, kFrom = 2, kTo = 15;  // primaryFrom .. secondaryTo + 2 (defaults)
        const int slots = p->timeList.count;
        // With fewer than 15 slots the day ends at its last slot.
        const int to = std::min(kTo, slots);
        struct Busy {
            std::vector<char> cells;
            int slots = 0;
            void size(size_t n, int s)
            {
                cells.assign(n * kDays * static_cast<size_t>(s), 0);
                slots = s;
            }
            char& at(size_t i, int day, int slot)
            {
                return cells[(i * kDays + static_cast<size_t>(day)) * static_cast<size_t>(slots) + static_cast<size_t>(slot)];
            }
        };
        // Map ids to positions in the tables. Looking up an unknown id with [] would add it with
        // position 0, which is why the reservation loop asks count() first.
        std::unordered_map<int, size_t> roomAt, tutorAt, groupAt;
        for (size_t i = 0; i < roomIds.size(); ++i) roomAt[roomIds[i]] = i;
        for (size_t i = 0; i < tutorIds.size(); ++i) tutorAt[tutorIds[i]] = i;
        std::vector<int> groupIds(p->groupMap.ids.begin(), p->groupMap.ids.end());
        for (size_t i = 0; i < groupIds.size(); ++i) groupAt[groupIds[i]] = i;
        std::vector<std::vector<size_t>> forbidden(groupIds.size());
        {
            // Worked out once for all groups, as asking for each lesson would repeat the same
            // work. Set i belongs to the group at position i of groupMap, the order used for
            // groupIds too.
            std::vector<GroupSet> sets = GetForbiddenGroupsOfAll(&p->groupMap, true);
            for (size_t i = 0; i < sets.size(); ++i)
                for (const Group* o : sets[i]) forbidden[i].push_back(groupAt[o->id]);
        }
        // A class too big for every room may still be given a room of the largest size. With 400
        // students and at most 300 seats, the rooms with 300 seats qualify.
        int largest = 0;
        for (const Room& r : p->roomArray) largest = std::max(largest, r.num_of_seats);
        Busy rooms[2], tutors[2], groups[2];  // winter, summer
        // The building a tutor or group is in on a day (0: none yet): a
        // planted day needs no travel between places.
        std::vector<std::array<int, kDays>> tutorPlace[2], groupPlace[2];
        std::vector<std::array<int, kDays>> tutorCount[2], groupCount[2];  // lessons of the day
        // A place as a bit set: a room's building, else its city; one bit
        // for a room of neither.
        auto placeOf = [](const Room& r) {
            // Each place is a single bit, so one test with ~place finds out whether a day already
            // has another place. Building 2 gives 4 and building 3 gives 8; 4 & ~8 is not 0, so
            // the room is refused. A day still at 0 accepts every place. Buildings from 20 up
            // share one bit.
            if (r.building_id > 0) return 1 << std::min(r.building_id, 20);
            if (r.city_id > 0) return 1 << std::min(21 + r.city_id, 29);
            return 1 << 30;
        };
        for (int sem = 0; sem < 2; ++sem) {
            rooms[sem].size(roomIds.size(), slots);
            tutors[sem].size(tutorIds.size(), slots);
            groups[sem].size(groupIds.size(), slots);
            tutorPlace[sem].assign(tutorIds.size(), {});
            groupPlace[sem].assign(groupIds.size(), {});
            tutorCount[sem].assign(tutorIds.size(), {});
            groupCount[sem].assign(groupIds.size(), {});
            // Reservations block their cells in every week (type 5 blocks nothing).
            for (const Reservation* r : p->reservationMap) {
                if (r->type == 5) continue;
                // Clipped to Monday to Friday and to the time list, because a reservation may
                // reach beyond both and the tables have no cells there.
                for (int day = std::max(0, r->fromDay); day <= std::min(kDays - 1, r->toDay); ++day)
                    for (int c = std::max(0, r->start); c < std::min(slots, r->start + r->duration); ++c) {
                        for (int id : r->rooms)
                            if (roomAt.count(id)) rooms[sem].at(roomAt[id], day, c) = 1;
                        for (int id : r->tutors)
                            if (tutorAt.count(id)) tutors[sem].at(tutorAt[id], day, c) = 1;
                        for (int id : r->groups)
                            if (groupAt.count(id)) groups[sem].at(groupAt[id], day, c) = 1;
                    }
            }
        }
        int seq = 0, planted = 0;
        for (Course* c : p->courseMap)
            for (CoursePart* cp : c->courseParts)
                for (Turn* t : cp->turns) {
                    // The course builders use only weeks 1 to 15 and 21 to 35, so the first week
                    // is enough to tell the semester.
                    const int sem = t->fromWeek >= 21 ? 1 : 0;
                    std::vector<TurnPart*> dropped;
                    for (TurnPart* tp : t->turnParts) {
                        // Taken from the turn's first week. A turn without a duration text yields
                        // no hours, and its parts are dropped below.
                        const std::string* text = getDurationString(&t->durations, t->fromWeek);
                        int pieces = 0;
                        std::vector<float> hours = text ? analizeDurationString(*text, &pieces) : std::vector<float>{};
                        int size = 0;
                        std::vector<size_t> own;
                        for (int gid : tp->groups) {
                            if (const Group* gr = GetElementById(&p->groupMap, gid)) size += gr->size;
                            own.push_back(groupAt[gid]);
                        }
                        // The entered number replaces the sum of the group sizes, even if it is
                        // smaller.
                        if (tp->use_cust_stud_num) size = tp->actual_students;
                        std::vector<size_t> roomChoice;
                        // A room fixed on the turn is the only choice, and its seats, properties
                        // and strictness are not tested.
                        if (t->room_id && roomAt.count(t->room_id)) {
                            roomChoice.push_back(roomAt[t->room_id]);
                        } else {
                            for (size_t ri = 0; ri < p->roomArray.size(); ++ri) {
                                const Room& r = p->roomArray[ri];
                                // Strict rooms are left out even when they are the largest.
                                bool fits = !r.strict && (r.num_of_seats >= size || r.num_of_seats == largest);
                                for (int pre : cp->prerequisites)
                                    if (!IntListContains(&r.room_properties, pre)) fits = false;
                                if (fits) roomChoice.push_back(ri);
                            }
                        }
                        // one lesson per piece, on days two apart
                        auto tryTutors = [&](const std::vector<size_t>& tutorSet, std::vector<Schedule>& made) {
                            // Returns true only if each piece of the duration found a place. On
                            // failure the pieces already placed stay marked and listed in made, so
                            // the caller must call unmark with the same tutors before trying
                            // again.
                            made.clear();
                            std::vector<int> usedDays;
                            for (size_t k = 0; k < hours.size(); ++k) {
                                const int dur = HrsToSchedule(static_cast<int>(2 * hours[k]), t->no_pauses);
                                bool placed = false;
                                // With 15 as the end there are 5 * 13 = 65 attempts, which visit
                                // every pair of day and start once. Five attempts run through the
                                // days before the start moves on, and seq shifts the beginning for
                                // each turn part.
                                for (int a = 0; a < kDays * (to - kFrom) && !placed; ++a) {
                                    const int day = (seq + a) % kDays;
                                    const int start = kFrom + (a / kDays + seq / kDays) % std::max(1, to - kFrom);
                                    if (start + dur > to) continue;
                                    bool apart = true;
                                    // A piece on Monday rules out Monday and Tuesday for the next,
                                    // so Wednesday is the earliest day left after it.
                                    for (int d : usedDays)
                                        if (std::abs(d - day) < 2) apart = false;
                                    if (!apart) continue;
                                    bool free = true;
                                    for (int cc = start; cc < start + dur && free; ++cc) {
                                        for (size_t ti : tutorSet)
                                            if (tutors[sem].at(ti, day, cc)) free = false;
                                        // Asks for every group that may not meet with one of the
                                        // part's own groups, while marking touches only the own
                                        // groups.
                                        for (size_t gi : own)
                                            for (size_t f : forbidden[gi])
                                                if (groups[sem].at(f, day, cc)) free = false;
                                    }
                                    if (!free) continue;
                                    for (size_t ri : roomChoice) {
                                        // The room must be free for the whole length, and it must
                                        // lie in the same place as everything else that its tutors
                                        // and the related groups have on that day.
                                        const int place = placeOf(p->roomArray[ri]);
                                        bool roomFree = true;
                                        for (int cc = start; cc < start + dur; ++cc)
                                            if (rooms[sem].at(ri, day, cc)) roomFree = false;
                                        for (size_t ti : tutorSet)
                                            if (tutorPlace[sem][ti][static_cast<size_t>(day)] & ~place) roomFree = false;
                                        for (size_t gi : own)
                                            for (size_t f : forbidden[gi])
                                                if (groupPlace[sem][f][static_cast<size_t>(day)] & ~place) roomFree = false;
                                        if (!roomFree) continue;
                                        for (int cc = start; cc < start + dur; ++cc) {
                                            rooms[sem].at(ri, day, cc) = 1;
                                            for (size_t ti : tutorSet) tutors[sem].at(ti, day, cc) = 1;
                                            for (size_t gi : own) groups[sem].at(gi, day, cc) = 1;
                                        }
                                        // Counts lessons per day so that unmark can tell when the
                                        // last one is gone and the place may be forgotten.
                                        for (size_t ti : tutorSet) ++tutorCount[sem][ti][static_cast<size_t>(day)];
                                        for (size_t ti : tutorSet) tutorPlace[sem][ti][static_cast<size_t>(day)] = place;
                                        for (size_t gi : own) {
                                            groupPlace[sem][gi][static_cast<size_t>(day)] = place;
                                            ++groupCount[sem][gi][static_cast<size_t>(day)];
                                        }
                                        Schedule les;
                                        les.course_id = c->id;
                                        les.turn_part_id = tp->id;
                                        les.room_id = roomIds[ri];
                                        les.day = day;
                                        les.start = start;
                                        les.duration = dur;
                                        les.fromWeek = t->fromWeek;
                                        les.toWeek = t->toWeek;
                                        made.push_back(les);
                                        usedDays.push_back(day);
                                        placed = true;
                                        break;
                                    }
                                }
                                // One piece without a place fails the whole part; lessons for only
                                // some of the pieces would not meet the demand.
                                if (!placed) return false;
                            }
                            return !made.empty();
                        };
                        auto unmark = [&](const std::vector<Schedule>& made, const std::vector<size_t>& tutorSet) {
                            // Takes back what tryTutors marked for these lessons. Clearing to 0 is
                            // right because the cells were tested as free before they were marked,
                            // so no reservation is lost. tutorSet must be the one the lessons were
                            // placed with.
                            for (const Schedule& l : made) {
                                for (int cc = l.start; cc < l.start + l.duration; ++cc) {
                                    rooms[sem].at(roomAt[l.room_id], l.day, cc) = 0;
                                    for (size_t ti : tutorSet) tutors[sem].at(ti, l.day, cc) = 0;
                                    for (size_t gi : own) groups[sem].at(gi, l.day, cc) = 0;
                                }
                                const size_t d = static_cast<size_t>(l.day);
                                // The place is cleared only when no lesson is left on the day;
                                // earlier planted lessons may still hold the tutor there.
                                for (size_t ti : tutorSet)
                                    if (--tutorCount[sem][ti][d] == 0) tutorPlace[sem][ti][d] = 0;
                                for (size_t gi : own)
                                    if (--groupCount[sem][gi][d] == 0) groupPlace[sem][gi][d] = 0;
                            }
                        };
                        std::vector<Schedule> made;
                        std::vector<size_t> tutorSet;
                        bool placeholder = false;  // a stand-in the generator would replace
                        for (int id : t->tutors) {
                            tutorSet.push_back(tutorAt[id]);
                            // Lessons are not planted for a placeholder tutor. If it is the turn's
                            // only tutor, the loop below looks for a real one.
                            if (p->tutorArray[tutorAt[id]].flags & 0x1) placeholder = true;
                        }
                        bool ok = !placeholder && !roomChoice.empty() && !hours.empty() && tryTutors(tutorSet, made);
                        // another tutor for a turn of one tutor
                        for (int tries = 0; !ok && tries < 12 && t->tutors.count() == 1 && !roomChoice.empty() && !hours.empty();
                             ++tries) {
                            // Removes what the previous attempt left behind, using the old
                            // tutorSet, before a new tutor is drawn. After made.clear() a repeated
                            // call finds nothing to undo.
                            unmark(made, tutorSet);
                            made.clear();
                            const size_t other = static_cast<size_t>(rng.in(0, static_cast<int>(tutorIds.size()) - 1));
                            // Drawing a placeholder uses up one of the twelve tries.
                            if (p->tutorArray[other].flags & 0x1) continue;
                            tutorSet = {other};
                            if ((ok = tryTutors(tutorSet, made))) {
                                // The turn takes over the tutor that worked, and possible_tutors
                                // gains the name so that the two still agree.
                                t->tutors[0] = tutorIds[other];
                                if (!IntListContains(&cp->possible_tutors, tutorIds[other]))
                                    AddToIntList(&cp->possible_tutors, tutorIds[other]);
                            }
                        }
                        ++seq;
                        if (!ok) {
                            if (!placeholder || t->tutors.count() == 1) unmark(made, tutorSet);
                            dropped.push_back(tp);
                            continue;
                        }
                        for (Schedule& l : made) {
                            // Keeps lessons 0, 20, 40 and so on, counted over the whole project,
                            // so 45 planted lessons leave 3. Ids are given only to these, which
                            // makes them run from 1 without gaps.
                            if (planted++ % 20 == 0) {
                                l.id = static_cast<int>(p->scheduleArray.size()) + 1;
                                l.flags = SCHEDULE_FLAG_LOCKED;
                                p->scheduleArray.push_back(l);
                            }
                        }
                    }
                    // Deleted after the loop over turnParts has ended, because removing entries
                    // during it would disturb the iteration.
                    for (TurnPart* tp : dropped) DeleteElementById(&t->turnParts, tp->id);
                }
        // Turns, course parts and courses left without turn parts go too.
        for (Course* c : p->courseMap) {
            // Works from the inside out: removing turns can empty a part, and removing parts can
            // empty a course. Ids are collected first and deleted afterwards at each level.
            for (CoursePart* cp : c->courseParts) {
                std::vector<int> empty;
                for (Turn* t : cp->turns)
                    if (t->turnParts.empty()) empty.push_back(t->id);
                for (int id : empty) DeleteElementById(&cp->turns, id);
            }
            std::vector<int> empty;
            // Uses the map's key, since course parts are stored under their type and not under
            // their id.
            for (int i = 0; i < c->courseParts.count(); ++i)
                if (c->courseParts.at(i)->turns.empty()) empty.push_back(c->courseParts.idAt(i));
            for (int id : empty) DeleteElementById(&c->courseParts, id);
        }
        std::vector<int> emptyCourses;
        for (const Course* c : p->courseMap)
            if (c->courseParts.empty()) emptyCourses.push_back(c->id);
        for (int id : emptyCourses) DeleteElementById(&p->courseMap, id);
        // students() enrols from these lists, so deleted courses must leave them before it runs.
        for (auto& list : branchCourses)
            std::erase_if(list, [&](int id) { return std::find(emptyCourses.begin(), emptyCourses.end(), id) != emptyCourses.end(); });
    }

    // ---- the wide faculty: lectures for many groups at once ----

    // One lecture course per turn part, weeks 1 to 15; a turn part lists 1 to
    // 144 subgroups of the branches of one year, the lists of neighbouring
    // turn parts overlapping.
    void wideCourses()
    {
        // Each course has a single part, turn and turn part, so the interest lies in the group
        // lists. They are taken from one pool per year, as a window that starts further along for
        // each course and wraps at the end.
        const int nBranches = static_cast<int>(p->branchArray.size());
        branchCourses.assign(static_cast<size_t>(nBranches), {});
        // Indexed by the year itself, from 1; entry 0 stays empty.
        std::vector<std::vector<int>> byYear(static_cast<size_t>(g.years) + 1);
        for (int bi = 0; bi < nBranches; ++bi)
            for (int gid : branchGroups[static_cast<size_t>(bi)])
                byYear[static_cast<size_t>(p->branchArray[static_cast<size_t>(bi)].year)].push_back(gid);
        int cpId = 0, turnId = 0, tpId = 0;
        for (int i = 0; i < g.turnParts; ++i) {
            const int year = i % g.years + 1;
            const std::vector<int>& pool = byYear[static_cast<size_t>(year)];
            // A year without groups gives no course. The position is still used up, so course ids
            // may have gaps.
            if (pool.empty()) continue;
            auto course = std::make_unique<Course>();
            course->id = id(i);
            course->name = cp(courseName(i)) + num(" %d", i / 20 + 1);
            course->code = num("W%04d", i + 1);
            course->order = i + 1;
            course->points = 3;
            const int bi = (i / g.years) % std::max(1, nBranches);
            AddToIntList(&course->branches, p->branchArray[static_cast<size_t>(bi)].id);
            Course* craw = course.get();
            auto part = std::make_unique<CoursePart>();
            part->id = ++cpId;
            part->type = 1;
            part->course = craw;
            NewMap(&part->turns, 1, 1, false);
            auto turn = std::make_unique<Turn>();
            turn->id = ++turnId;
            // The pointer to the part stays valid when part is moved into the map below, as only
            // the ownership changes hands.
            turn->coursePart = part.get();
            turn->fromWeek = 1;
            turn->toWeek = 15;
            insertDurationForPeriod(&turn->durations, 1, 15, "2");
            AddToIntList(&turn->tutors, tutorIds[static_cast<size_t>(i) % tutorIds.size()]);
            AddToIntList(&part->possible_tutors, turn->tutors[0]);
            NewMap(&turn->turnParts, 1, 1, false);
            auto tp = std::make_unique<TurnPart>();
            tp->id = ++tpId;
            tp->turn = turn.get();
            // Gives 1, 54, 107 and 16 groups for the first four courses. As 53 and 144 have no
            // common factor, 144 courses in a row have every size from 1 to 144 once. Limiting it
            // to the pool size keeps a group from being listed twice.
            const int count = std::min(1 + (i * 53) % 144, static_cast<int>(pool.size()));
            const size_t first = static_cast<size_t>(i * 31) % pool.size();
            for (int k = 0; k < count; ++k) AddToIntList(&tp->groups, pool[(first + static_cast<size_t>(k)) % pool.size()]);
            int key = tp->id;
            AddElement(&turn->turnParts, key, std::move(tp));
            key = turn->id;
            AddElement(&part->turns, key, std::move(turn));
            key = part->type;
            AddElement(&craw->courseParts, key, std::move(part));
            branchCourses[static_cast<size_t>(bi)].push_back(course->id);
            InsertElement(&p->courseMap, std::move(course));
        }
        p->coursePartIdsIssued = cpId;
        p->turnIdsIssued = turnId;
        p->turnPartIdsIssued = tpId;
    }

    // Runs the steps in the order their data needs: rooms before tutors for the default rooms,
    // groups and tutors before reservations and courses, courses before students. h may be null. A
    // second call would find no project, as the first moved it out.
    std::unique_ptr<Project> build(ProjectFileHeader* h)
    {
        header(h);
        if (g.slotsPerDay > 0) {
            TimeList& tl = p->timeList;
            // A profile can only shorten the day, not lengthen it. The label lists are cut to the
            // same length, since they are read up to count.
            tl.count = std::min(tl.count, g.slotsPerDay);
            tl.startLabels.resize(static_cast<size_t>(tl.count));
            tl.endLabels.resize(static_cast<size_t>(tl.count));
            tl.hasStart.resize(static_cast<size_t>(tl.count));
            tl.hasEnd.resize(static_cast<size_t>(tl.count));
        }
        // Weekend profiles also widen the hours; with 9 slots a day the secondary range becomes 0
        // to 7. Without a header there is nowhere to store this, so it is skipped.
        if (g.weekend && h) {
            h->misc.settingsFlags |= GENERATE_SATURDAYS | GENERATE_SUNDAYS | SHOW_SATURDAYS | SHOW_SUNDAYS;
            h->misc.primaryFrom = 1;
            h->misc.primaryTo = 6;
            h->misc.secondaryFrom = 0;
            h->misc.secondaryTo = std::max(0, g.slotsPerDay - 2);
        }
        basics();
        rooms();
        tutors();
        programsAndGroups();
        reservations();
        const bool sample = g.name == "sample";
        const bool wide = g.name == "WIDE";
        if (sample)
            sampleCourses();
        else if (wide)
            wideCourses();
        else
            courses();
        // Comes before students(), because planting may delete courses that students would
        // otherwise be enrolled in.
        if (g.planted) plantLessons();
        students();
        if (sample)
            placeLessonsGreedy();
        else if (!g.planted && !wide)
            lessons();
        return std::move(p);
    }
};

}  // namespace

// Accepts names in any case and returns false for an unknown one, leaving *out untouched. A null
// out merely tests the name. Sizes not set for a profile keep the defaults of GenProfile.
bool GenProfileByName(const std::string& name, GenProfile* out)
{
    std::string n;
    // The cast to unsigned char is required, as toupper is undefined for negative values other
    // than EOF.
    for (char c : name) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    GenProfile g;
    // Stored before the suffix is cut off, so the profile is called "S-PLANTED" while its sizes
    // are those of S.
    g.name = n;
    const std::string plantedSuffix = "-PLANTED";
    // The name must be longer than the suffix, so "-planted" alone is not accepted as a profile.
    if (n.size() > plantedSuffix.size() && n.ends_with(plantedSuffix)) {
        n.resize(n.size() - plantedSuffix.size());
        g.planted = true;
    }
    if (n == "S") {
        g.programs = 1, g.years = 4, g.groups = 48, g.courses = 60, g.turnParts = 200, g.tutors = 50, g.rooms = 30,
        g.students = 700;
    } else if (n == "M") {
        g.programs = 6, g.years = 3, g.groups = 400, g.courses = 300, g.turnParts = 1800, g.tutors = 200,
        g.rooms = 80, g.students = 3000;
    } else if (n == "L") {
        // Sets the numbers of course parts, turns and lessons itself; for S and M, courses() and
        // lessons() derive the ones left unset.
        g.programs = 25, g.years = 4, g.groups = 1500, g.courses = 1000, g.courseParts = 2200, g.turns = 5000,
        g.turnParts = 7000, g.tutors = 700, g.rooms = 220, g.buildings = 3, g.cities = 2, g.students = 10000,
        g.enrolments = 10, g.lessons = 12000;
    } else if (n == "WIDE") {
        g.programs = 12, g.years = 4, g.groups = 1789, g.courses = 576, g.turnParts = 576, g.tutors = 200,
        g.rooms = 60, g.students = 0, g.slotsPerDay = 9, g.weekend = true;
    } else if (n == "XL") {
        // Tutors, rooms, students and lessons are set to their limits, and with a stride of 3 the
        // ids are not consecutive.
        g.programs = 40, g.years = 4, g.groups = 3000, g.courses = 2000, g.courseParts = 4400, g.turns = 10000,
        g.turnParts = 14000, g.tutors = MAX_TUTORS, g.rooms = MAX_ROOMS, g.buildings = 4, g.cities = 2,
        g.students = MAX_STUDENTS, g.enrolments = 10, g.lessons = MAX_SCHEDULES, g.idStride = 3;
    } else {
        return false;
    }
    if (out) *out = g;
    return true;
}

// The same profile and seed give the same project again in the same build. Names are Slovene; the
// profile is only read, and only during the call.
std::unique_ptr<Project> GenerateProject(const GenProfile& profile, uint64_t seed, ProjectFileHeader* header)
{
    Builder b(profile, seed, false);
    return b.build(header);
}

// Language 1 gives English texts, every other value Slovene. The seed is fixed and no draw depends
// on the language, so the two versions have the same structure and numbers.
std::unique_ptr<Project> GenerateSampleProject(int language, ProjectFileHeader* header)
{
    GenProfile g;
    g.name = "sample";
    // Two programmes of three years make 6 branches, and 24 groups give each of them a root and
    // three tutorial groups.
    g.programs = 2, g.years = 3, g.groups = 24, g.courses = 30, g.tutors = 20, g.rooms = 12, g.buildings = 2,
    g.cities = 1, g.students = 120, g.enrolments = 5;
    Builder b(g, 20260901, language == 1);
    return b.build(header);
}
