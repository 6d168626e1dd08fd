// Merge import of another project file, undo of a batch, the file check.
#include "project/projectmerge.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_map>

#include "model/cascade.h"
#include "model/course.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/strutil.h"
#include "model/trim.h"
#include "model/tutor.h"
#include "platform/text.h"
#include "project/projectfile.h"

namespace {

// Path of the last file that LoadXml read without an error. It is set before the test for left-out
// records and before the merge itself, so it also names a file whose import was then stopped.
std::string g_lastImportPath;

// The format attribute lets the compiler check the arguments against the format string;
// std::string values have to be passed through c_str().
std::string strprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string strprintf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string out = vformat(format, ap);
    va_end(ap);
    return out;
}

// What each component needs; the lists are complete (no second round).
struct ComponentRule {
    // Indirect needs are listed too: group blocks name groups, branches and programmes, although
    // groups already need the other two.
    std::vector<int> needs;      // ticked with the item
    // The reverse direction, also with indirect dependants. The lists are walked once, so an entry
    // missing here would leave a dependant ticked without its base.
    std::vector<int> neededBy;   // cleared with the item
};

// Builds the table on the first call and returns the same object afterwards. Rows are picked by
// component number, so their order must match the COMPONENT_ constants. A new component needs a
// row at its own place and entries in the lists of the components it relates to.
const std::array<ComponentRule, COMPONENT_COUNT>& componentRules()
{
    static const std::array<ComponentRule, COMPONENT_COUNT> rules = {{
        /* rooms */ {{}, {COMPONENT_ROOM_BLOCKS, COMPONENT_COURSES, COMPONENT_LESSONS}},
        /* room blocks */ {{COMPONENT_ROOMS}, {}},
        /* tutors */ {{}, {COMPONENT_TUTOR_BLOCKS, COMPONENT_COURSES, COMPONENT_LESSONS}},
        /* tutor blocks */ {{COMPONENT_TUTORS}, {}},
        /* programmes */
        {{},
         {COMPONENT_BRANCHES, COMPONENT_COURSES, COMPONENT_GROUPS, COMPONENT_GROUP_BLOCKS, COMPONENT_LESSONS}},
        /* branches */
        {{COMPONENT_PROGRAMS}, {COMPONENT_COURSES, COMPONENT_GROUPS, COMPONENT_GROUP_BLOCKS, COMPONENT_LESSONS}},
        /* courses */
        {{COMPONENT_ROOMS, COMPONENT_TUTORS, COMPONENT_BRANCHES, COMPONENT_PROGRAMS}, {COMPONENT_LESSONS}},
        /* groups */ {{COMPONENT_BRANCHES, COMPONENT_PROGRAMS}, {COMPONENT_GROUP_BLOCKS, COMPONENT_LESSONS}},
        /* group blocks */ {{COMPONENT_GROUPS, COMPONENT_BRANCHES, COMPONENT_PROGRAMS}, {}},
        /* students */ {{}, {}},
        /* lessons */
        {{COMPONENT_ROOMS, COMPONENT_TUTORS, COMPONENT_COURSES, COMPONENT_GROUPS, COMPONENT_BRANCHES,
          COMPONENT_PROGRAMS},
         {}},
    }};
    return rules;
}

// ---- progress ----

struct Progress {
    // done and count belong to the current section. shown is the last percentage sent; -1 matches
    // no real value, so even a first 0 is reported.
    int done = 0, count = 0, shown = -1;
    // Not reset by section(), so the pause between two rounds of event handling is measured across
    // the whole merge.
    std::chrono::steady_clock::time_point lastPump = std::chrono::steady_clock::now();

    // Starts a new count for one kind of record. Both callbacks are optional, and with n equal to
    // 0 step() sends no percentage, which also avoids a division by zero.
    void section(const std::string& title, size_t n)
    {
        done = 0;
        shown = -1;
        count = static_cast<int>(n);
        if (projectFileProgress().section) projectFileProgress().section(title);
    }
    void step()
    {
        ++done;
        if (projectFileProgress().percent && count > 0) {
            // 100LL makes the product 64 bits wide before the division, and min() caps the result
            // at 100 if more steps come than were announced. Record 3 of 8 gives 300 / 8 = 37.
            int pc = static_cast<int>(100LL * std::min(done, count) / count);
            // The callback runs only when the whole number changes: 1000 records lead to 101
            // calls, for 0 to 100, and not to 1000.
            if (pc != shown) projectFileProgress().percent(shown = pc);
        }
        auto now = std::chrono::steady_clock::now();
        // Lets the application handle waiting events about ten times a second at most, however
        // fast the records go by. The steady clock is not disturbed when the system time is
        // changed.
        if (now - lastPump >= std::chrono::milliseconds(100)) {
            lastPump = now;
            if (services().processEvents) services().processEvents();
        }
    }
};

// ---- the merge ----

using IdMap = std::unordered_map<int, int>;

// Why a stage stopped the merge. logLine is a bare pointer that MergeProjectFile copies into the
// report, so it has to point to text that outlives the merger, as the string literals passed to
// fail() do.
struct Failure {
    const char* logLine;
    std::string reason;
    bool storeFull = false;
};

// State of one merge. Records are read from src and written to dst, and the id maps carry what one
// stage learned to the later ones. Apart from mergeId, the constructor arguments are held by
// reference, so both projects, the checks and the report must outlive this object.
struct Merger {
    const Project& src;
    Project& dst;
    const ComponentChecks& on;
    // Stamped on added records only. A matched record keeps the merge_id it had, and so UndoMerge
    // with this id does not pick it for removal.
    int mergeId;
    MergeReport& rep;
    Progress progress;

    Merger(const Project& from, Project& into, const ComponentChecks& checks, int id, MergeReport& report)
        : src(from), dst(into), on(checks), mergeId(id), rep(report)
    {
    }

    // Source id to id in the open project, entered for matched and added records alike. A
    // component that is not in the run leaves its map empty, and each lookup in it gives -1.
    IdMap tutorIds, roomIds, propertyIds, typeIds, programIds, branchIds, groupIds, courseIds;
    // Source turn-part id -> (open project's course id, turn-part id).
    std::unordered_map<int, std::pair<int, int>> turnPartIds;
    // MergeProjectFile reads this without a test whenever run() returns false, so every false
    // result of a stage must come from fail().
    std::optional<Failure> failure;

    // Returns false in every case, so a stage can record the reason and leave in one statement.
    // storeFull marks the failures caused by a size limit of the open project.
    bool fail(const char* logLine, std::string reason, bool storeFull = false)
    {
        failure = Failure{logLine, std::move(reason), storeFull};
        return false;
    }

    // -1 stands for "no entry". 0 is a valid result, because programme 0 is mapped to itself, so
    // callers have to test for a negative value and not for zero.
    static int lookup(const IdMap& ids, int id)
    {
        auto it = ids.find(id);
        return it == ids.end() ? -1 : it->second;
    }

    // A reference that may be 0 ("none"): 0 stays, an untranslated one becomes 0.
    int optionalRef(const IdMap& ids, int id)
    {
        // Negative ids are treated as "none" as well. Neither case counts as unresolved; the
        // counter rises only for a positive id without an entry.
        if (id <= 0) return 0;
        int v = lookup(ids, id);
        if (v >= 0) return v;
        ++rep.unresolvedReferences;
        return 0;
    }

    // A list of references: untranslated entries are dropped.
    IntList listRef(const IdMap& ids, const IntList& list)
    {
        IntList out;
        for (int id : list) {
            int v = lookup(ids, id);
            if (v < 0) {
                ++rep.unresolvedReferences;
                continue;
            }
            // Two source ids can lead to one target when two records of the file match by name. If
            // 4 and 9 both map to 12, the list gets a single 12.
            if (!IntListContains(&out, v)) AddToIntList(&out, v);
        }
        return out;
    }

    // Serves room properties and execution types alike. Entries are matched by name; a matched one
    // takes over code and flags only where the file has some, so blanks in the file erase nothing.
    // ids receives the translation that later stages use.
    void importProperties(PropertyList& list, const PropertyList& from, IdMap& ids, MergeCounts& counts)
    {
        // Source ids left from an earlier import are cleared first, so that afterwards only
        // entries met in this run carry one.
        for (Property& p : list.items) p.old_id = -1;
        for (const Property& s : from.items) {
            int i = getPropertyByName(&list, s.name);
            if (i < 0) {
                i = newProperty(&list, s.name, s.code, s.misc_flags);
                ++counts.added;
            } else {
                ++counts.matched;
                Property& p = list.items[static_cast<size_t>(i)];
                if (!s.code.empty()) p.code = s.code;
                if (!s.misc_flags.empty()) p.misc_flags = s.misc_flags;
            }
            Property& p = list.items[static_cast<size_t>(i)];
            p.old_id = s.id;
            ids[s.id] = p.id;
        }
    }

    // Tutors whose default room waits for the rooms: (slot, source room, new).
    struct PendingRoom {
        // An index stays right while more tutors are appended, which a pointer into the array
        // might not.
        size_t slot;
        int sourceRoom;
        bool added;
    };
    std::vector<PendingRoom> pendingRooms;

    // Matches tutors by name and surname together. Default rooms cannot be translated yet, since
    // rooms() fills roomIds later; they are parked in pendingRooms until tutorDefaultRooms() runs.
    bool tutors()
    {
        progress.section(XMH_LOADING_TUTORS, src.tutorArray.size());
        std::unordered_map<std::string, size_t> byName;
        for (size_t i = 0; i < dst.tutorArray.size(); ++i) {
            Tutor& t = dst.tutorArray[i];
            t.old_id = -1;
            // The zero character keeps the two names apart in the key: without it "Ann" + "aLee"
            // and "Anna" + "Lee" would be equal. emplace() keeps the first entry, so among
            // namesakes in the open project the earliest is the one matched.
            byName.emplace(t.name + '\0' + t.surname, i);
        }
        for (const Tutor& s : src.tutorArray) {
            progress.step();
            // The trimmed names serve both as the key and as the stored names, so blanks around a
            // name in the file do not reach a new tutor.
            std::string name = TrimmedCopy(s.name), surname = TrimmedCopy(s.surname);
            std::string key = name + '\0' + surname;
            auto it = byName.find(key);
            size_t slot;
            bool added = it == byName.end();
            if (added) {
                Tutor* t = addTutor(dst.tutorArray);
                if (!t)
                    return fail("Error by importing tutors!",
                                strprintf("the open project holds the most tutors it can (%d)", MAX_TUTORS), true);
                t->name = name;
                t->surname = surname;
                t->merge_id = mergeId;
                // Counts on addTutor() appending at the end of the array.
                slot = dst.tutorArray.size() - 1;
                // Entered at once, so that a second tutor of this name in the file matches the new
                // one and is not added again.
                byName.emplace(key, slot);
                ++rep.tutors.added;
            } else {
                slot = it->second;
                ++rep.tutors.matched;
            }
            Tutor& t = dst.tutorArray[slot];
            t.old_id = s.id;
            // A filled code or password in the file replaces the present one; an empty one leaves
            // it alone.
            if (!s.code.empty()) t.code = s.code;
            if (!s.password.empty()) t.password = s.password;
            tutorIds[s.id] = t.id;
            pendingRooms.push_back({slot, s.default_room, added});
        }
        return true;
    }

    // Room properties are merged before the rooms, because each room's property list is translated
    // through propertyIds. Rooms are matched by their exact name.
    bool rooms()
    {
        if (src.roomArray.empty()) return true;
        importProperties(dst.roomPropertyList, src.roomPropertyList, propertyIds, rep.roomProperties);
        progress.section(XMH_LOADING_ROOMS, src.roomArray.size());
        std::unordered_map<std::string, size_t> byName;
        for (size_t i = 0; i < dst.roomArray.size(); ++i) {
            dst.roomArray[i].old_id = -1;
            byName.emplace(dst.roomArray[i].name, i);
        }
        for (const Room& s : src.roomArray) {
            progress.step();
            auto it = byName.find(s.name);
            size_t slot;
            if (it == byName.end()) {
                Room* r = addRoom(dst.roomArray);
                if (!r)
                    return fail("Error by importing rooms file!",
                                strprintf("the open project holds the most rooms it can (%d)", MAX_ROOMS), true);
                r->name = s.name;
                r->merge_id = mergeId;
                slot = dst.roomArray.size() - 1;
                byName.emplace(s.name, slot);
                ++rep.rooms.added;
            } else {
                slot = it->second;
                ++rep.rooms.matched;
            }
            Room& r = dst.roomArray[slot];
            r.old_id = s.id;
            // Seats and the strict flag are taken from the file for matched rooms too. The
            // property list is replaced, not joined, and only when the file's room has at least
            // one property.
            r.num_of_seats = s.num_of_seats;
            r.strict = s.strict;
            if (s.room_properties.count() > 0) r.room_properties = listRef(propertyIds, s.room_properties);
            roomIds[s.id] = r.id;
        }
        return true;
    }

    // Default rooms of the imported tutors: translated when rooms are in the
    // run; otherwise a new tutor has none and a matched one keeps its own.
    void tutorDefaultRooms()
    {
        for (const PendingRoom& p : pendingRooms) {
            Tutor& t = dst.tutorArray[p.slot];
            // With rooms in the run this also writes to matched tutors: a source room of 0 clears
            // their present default room, and a room id that was not imported becomes 0 and is
            // counted as unresolved.
            if (on[COMPONENT_ROOMS])
                t.default_room = optionalRef(roomIds, p.sourceRoom);
            else if (p.added)
                t.default_room = 0;
        }
    }

    bool programs()
    {
        programIds[0] = 0;  // the default programme of every project
        // A file with no more than the default programme has nothing to merge here, but the entry
        // for programme 0 is already set, so branches below that programme can still be
        // translated.
        if (src.programArray.size() <= 1) return true;
        progress.section(XMH_LOADING_PROGRAMS, src.programArray.size() - 1);
        for (Program& g : dst.programArray) g.old_id = -1;
        for (const Program& s : src.programArray) {
            if (s.id == 0) continue;
            progress.step();
            // The search covers programmes added earlier in this loop, so two of the same name in
            // the file end up as one.
            Program* g = findProgramByName(s.name, dst.programArray);
            if (!g) {
                g = addProgram(dst.programArray);
                if (!g) {
                    qmzLog(LOG_MAJOR, "Error importing programs!");
                    return fail("Error by importing programs!",
                                strprintf("the open project holds the most programmes it can (%d)", MAX_PROGRAMS),
                                true);
                }
                g->name = s.name;
                g->merge_id = mergeId;
                g->color = -1;
                g->city_id = 0;
                ++rep.programs.added;
            } else {
                ++rep.programs.matched;
            }
            g->old_id = s.id;
            if (!s.translation.empty()) g->translation = s.translation;
            // The number of years can only grow. A matched programme with 5 years stays at 5 when
            // the file says 3, whereas colour and code are always taken from the file.
            g->years = std::max(g->years, s.years);
            g->color = s.color;
            g->code = s.code;
            programIds[s.id] = g->id;
        }
        return true;
    }

    // A branch matches only if name, translated programme and year all agree; the same name in
    // another year is a new branch. An unknown programme stops the whole import, since the branch
    // would have nowhere to belong.
    bool branches()
    {
        if (src.branchArray.empty()) return true;
        progress.section(XMH_LOADING_BRANCHES, src.branchArray.size());
        for (Branch& b : dst.branchArray) b.old_id = -1;
        int previousProgram = -1, position = 0;
        for (const Branch& s : src.branchArray) {
            progress.step();
            ++position;
            int oldProgram = s.program_id;
            // A negative programme id is replaced by the programme of the branch before it in the
            // file. The first branch has no predecessor, so its id remains -1 and ends in the
            // failure below.
            if (oldProgram < 0) {
                qmzLog(LOG_MAJOR, "Error importing branch with id %d!", s.id);
                oldProgram = previousProgram;
            }
            previousProgram = oldProgram;
            int program = lookup(programIds, oldProgram);
            if (program < 0)
                return fail("Error by importing branches!",
                            strprintf("the branch '%s' (id %d) belongs to programme id %d, which was not imported",
                                      s.name.c_str(), s.id, oldProgram));
            Branch* b = getBranchByNameAndProgramId(s.name, program, s.year, dst.branchArray);
            if (!b) {
                b = addBranch(dst.branchArray);
                if (!b) {
                    qmzLog(LOG_MAJOR, "Error importing branches!");
                    return fail("Error by importing branches!",
                                strprintf("the open project holds the most branches it can (%d)", MAX_BRANCHES),
                                true);
                }
                b->name = s.name;
                b->program_id = program;
                b->year = s.year;
                // A provisional code made from the branch's own id; it is overwritten below when
                // the file supplies one.
                b->code = std::to_string(b->id);
                b->merge_id = mergeId;
                adjustProgramYears(program, s.year, dst.programArray);
                ++rep.branches.added;
            } else {
                ++rep.branches.matched;
            }
            b->old_id = s.id;
            if (!s.translation.empty()) b->translation = s.translation;
            if (!s.code.empty()) b->code = s.code;
            b->students = s.students;
            // Positions count from 1 in file order. The third branch of the file gets order 3 if
            // its own order is 0 or less.
            b->order = s.order > 0 ? s.order : position;
            branchIds[s.id] = b->id;
        }
        return true;
    }

    // Groups are matched by name alone, whatever their branch. A matched group takes the branch
    // and size of the file's group, so the import can move it to another branch. A group without a
    // branch is accepted, but one that names an untranslated branch stops the import.
    bool groups()
    {
        if (src.groupMap.empty()) return true;
        progress.section(XMH_LOADING_GROUPS, static_cast<size_t>(src.groupMap.count()));
        std::unordered_map<std::string, int> byName;
        for (Group* g : dst.groupMap) {
            g->old_id = -1;
            byName.emplace(g->name, g->id);
        }
        for (const Group* s : src.groupMap) {
            progress.step();
            int branch = 0;
            if (s->branch_id > 0) {
                branch = lookup(branchIds, s->branch_id);
                if (branch < 0)
                    return fail("Error by importing groups!",
                                strprintf("the group '%s' (id %d) belongs to branch id %d, which was not imported",
                                          s->name.c_str(), s->id, s->branch_id));
            }
            // Groups without a name are never matched; each one in the file becomes a group of its
            // own.
            auto it = s->name.empty() ? byName.end() : byName.find(s->name);
            Group* g = it == byName.end() ? nullptr : GetElementById(&dst.groupMap, it->second);
            if (!g) {
                g = AddGroup(&dst.groupMap);
                g->name = s->name;
                g->merge_id = mergeId;
                byName.emplace(g->name, g->id);
                ++rep.groups.added;
            } else {
                ++rep.groups.matched;
            }
            g->old_id = s->id;
            if (!s->note.empty()) g->note = s->note;
            if (!s->email.empty()) g->email = s->email;
            g->branch_id = branch;
            g->size = s->size;
            groupIds[s->id] = g->id;
        }
        SetGroupChildrenFlags(&dst.groupMap);
        return true;
    }

    // Next ids of the course tree: above every id in use or handed out.
    int coursePartCounter = 0, turnCounter = 0, turnPartCounter = 0;

    // Looks at the ids in the tree and at the highest ids ever issued, so numbers of parts deleted
    // since are not given out again. With 40 as the largest in the tree and 45 issued, the counter
    // starts at 46 and the first import gets 47.
    void seedCounters()
    {
        int cp = 0, t = 0, tp = 0;
        for (const Course* c : dst.courseMap)
            for (const CoursePart* part : c->courseParts) {
                cp = std::max(cp, part->id);
                for (const Turn* turn : part->turns) {
                    t = std::max(t, turn->id);
                    for (const TurnPart* p : turn->turnParts) tp = std::max(tp, p->id);
                }
            }
        // As the counters are first issued and then raised for each record,
        // the first imported id is the largest in use plus two.
        coursePartCounter = std::max(cp, dst.coursePartIdsIssued) + 1;
        turnCounter = std::max(t, dst.turnIdsIssued) + 1;
        turnPartCounter = std::max(tp, dst.turnPartIdsIssued) + 1;
    }

    // The caller receives ownership; owner is only a back pointer to the turn that will hold this
    // part.
    std::unique_ptr<TurnPart> importTurnPart(const TurnPart& s, Turn* owner, int courseId)
    {
        auto tp = std::make_unique<TurnPart>();
        tp->id = ++turnPartCounter;
        tp->turn = owner;
        tp->old_id = s.id;
        tp->merge_id = mergeId;
        if (on[COMPONENT_GROUPS]) tp->groups = listRef(groupIds, s.groups);
        tp->display_name = s.display_name;
        tp->code = s.code;
        tp->actual_students = s.actual_students;
        tp->use_cust_stud_num = s.use_cust_stud_num;
        tp->extra = s.extra;
        // The course id is kept beside the part id so that lessons() can check that a lesson's
        // course and turn part belong together.
        turnPartIds[s.id] = {courseId, tp->id};
        return tp;
    }

    // Builds the turn with all its parts before handing it over. The parts keep t.get() as their
    // back pointer, which stays right because moving a unique_ptr does not move the turn itself.
    std::unique_ptr<Turn> importTurn(const Turn& s, CoursePart* owner, int courseId)
    {
        auto t = std::make_unique<Turn>();
        t->id = ++turnCounter;
        t->coursePart = owner;
        t->old_id = s.id;
        t->index = s.index;
        // A turn whose room was not imported is kept with room 0, and tutors that cannot be
        // translated are dropped from its list; both are counted as unresolved.
        t->room_id = optionalRef(roomIds, s.room_id);
        t->fromWeek = s.fromWeek;
        t->toWeek = s.toWeek;
        t->no_pauses = s.no_pauses;
        t->start_hour = s.start_hour;
        t->durations = s.durations;
        t->anchors = s.anchors;
        t->numOfAnchors = s.numOfAnchors;
        t->advancedTiming = s.advancedTiming;
        t->dynamicNum = s.dynamicNum;
        t->flags = s.flags;
        t->tutors = listRef(tutorIds, s.tutors);
        NewMap(&t->turnParts, std::max(1, s.turnParts.count()), 1, false);
        for (const TurnPart* p : s.turnParts) {
            auto tp = importTurnPart(*p, t.get(), courseId);
            // The key is read before the move, since tp is empty once its turn part has been
            // handed over.
            int key = tp->id;
            AddElement(&t->turnParts, key, std::move(tp));
        }
        return t;
    }

    // A course holds one part per execution type, as the type is the key in courseParts. Only a
    // type missing from typeIds makes this return false.
    bool importCoursePart(const CoursePart& s, Course* course)
    {
        int type = lookup(typeIds, s.type);
        if (type < 0)
            return fail("Error by importing courses!",
                        strprintf("a part of the course '%s' has execution type id %d, which is not in the file",
                                  course->name.c_str(), s.type));
        // The turns below a skipped part are not imported either. They get no entry in
        // turnPartIds, so lessons() later leaves out the lessons that point to them.
        if (MapContainsId(&course->courseParts, type)) {
            // Two types of the file with one name: the part is kept only once.
            qmzLog(LOG_WARNING, "Course '%s' holds two parts of execution type %d; the second was left out",
                   course->name.c_str(), type);
            ++rep.unresolvedReferences;
            return true;
        }
        auto cp = std::make_unique<CoursePart>();
        cp->id = ++coursePartCounter;
        cp->type = type;
        cp->course = course;
        cp->flags = s.flags;
        // Zero and negative values are copied as they are. A positive id without a translation
        // becomes -1, not 0, and is counted on the next line.
        cp->exam_supervisor = s.exam_supervisor <= 0 ? s.exam_supervisor : lookup(tutorIds, s.exam_supervisor);
        if (s.exam_supervisor > 0 && cp->exam_supervisor < 0) ++rep.unresolvedReferences;
        cp->possible_tutors = listRef(tutorIds, s.possible_tutors);
        cp->prerequisites = listRef(propertyIds, s.prerequisites);
        NewMap(&cp->turns, std::max(1, s.turns.count()), 1, false);
        for (const Turn* t : s.turns) {
            auto turn = importTurn(*t, cp.get(), course->id);
            int key = turn->id;
            AddElement(&cp->turns, key, std::move(turn));
        }
        AddElement(&course->courseParts, type, std::move(cp));
        return true;
    }

    // Courses are never matched with existing ones: each course of the file becomes a new one, so
    // importing the same file twice gives its courses twice. Execution types are merged first
    // because the course parts are keyed by them.
    bool courses()
    {
        if (src.courseMap.empty()) return true;
        importProperties(dst.executionTypeList, src.executionTypeList, typeIds, rep.executionTypes);
        progress.section(XMH_LOADING_COURSES, static_cast<size_t>(src.courseMap.count()));
        for (Course* c : dst.courseMap) {
            c->old_id = -1;
            for (CoursePart* cp : c->courseParts)
                for (Turn* t : cp->turns) {
                    t->old_id = -1;
                    for (TurnPart* tp : t->turnParts) tp->old_id = -1;
                }
        }
        seedCounters();
        int nextOrder = 0;
        // Courses without an order of their own go after the existing ones: with 12 as the highest
        // order, the first gets 13.
        for (const Course* c : dst.courseMap) nextOrder = std::max(nextOrder, c->order);
        for (const Course* s : src.courseMap) {
            progress.step();
            auto c = newCourseData(GetNextId(&dst.courseMap));
            for (int b : s->branches) {
                int id = lookup(branchIds, b);
                // Checked before the course is inserted, so a course with an unknown branch never
                // enters the map.
                if (id < 0)
                    return fail("Error by importing courses!",
                                strprintf("the course '%s' (id %d) belongs to branch id %d, which was not imported",
                                          s->name.c_str(), s->id, b));
                if (!IntListContains(&c->branches, id)) AddToIntList(&c->branches, id);
            }
            c->merge_id = mergeId;
            c->order = s->order > 0 ? s->order : ++nextOrder;
            c->old_id = s->id;
            c->name = s->name;
            c->translation = s->translation;
            c->code = s->code;
            c->type = s->type;
            c->term = s->term;
            c->points = s->points;
            // Keeps at most one character; an empty value stays empty.
            c->filter_aid = s->filter_aid.substr(0, std::min<size_t>(1, s->filter_aid.size()));
            c->flags = s->flags;
            // The course goes into the map before its parts are built, because they need the
            // stored object as their owner and c is empty after the move.
            Course* in = InsertElement(&dst.courseMap, std::move(c));
            courseIds[s->id] = in->id;
            for (const CoursePart* cp : s->courseParts)
                if (!importCoursePart(*cp, in)) return false;
            ++rep.courses.added;
        }
        // Records the highest ids handed out, so that a later import starts above them. A failure
        // returns before this point, but then the whole clone is thrown away.
        dst.coursePartIdsIssued = std::max(dst.coursePartIdsIssued, coursePartCounter);
        dst.turnIdsIssued = std::max(dst.turnIdsIssued, turnCounter);
        dst.turnPartIdsIssued = std::max(dst.turnPartIdsIssued, turnPartCounter);
        return true;
    }

    // Runs last, since it needs the courseIds and turnPartIds that courses() fills. A lesson that
    // cannot be attached or placed is logged, counted and skipped; only a full schedule stops the
    // import.
    bool lessons()
    {
        if (src.scheduleArray.empty()) return true;
        progress.section(XMH_LOADING_SCHEDULES, src.scheduleArray.size());
        // The slot count comes from the open project's time list, because that is the grid the
        // lessons have to fit, not the file's.
        const int slots = dst.timeList.count;
        for (const Schedule& s : src.scheduleArray) {
            progress.step();
            if (dst.scheduleArray.size() >= static_cast<size_t>(MAX_SCHEDULES))
                return fail("Error by importing schedules!",
                            strprintf("the open project holds the most lessons it can (%d)", MAX_SCHEDULES), true);
            int course = lookup(courseIds, s.course_id);
            auto tp = turnPartIds.find(s.turn_part_id);
            // The last test catches a turn part of some other course. If course 3 became 20 but
            // the turn part was stored as {21, 55}, the lesson is left out.
            if (course < 0 || tp == turnPartIds.end() || tp->second.first != course) {
                qmzLog(LOG_WARNING,
                       "Imported lesson %d was left out: its course %d or turn part %d was not imported", s.id,
                       s.course_id, s.turn_part_id);
                ++rep.lessonsWithoutCourse;
                continue;
            }
            // Zero means that no fault was found. The log line gives the first and last slot, so
            // start 3 with duration 2 reads 3-4.
            if (LessonPlacementFaults(s, slots) != 0) {
                qmzLog(LOG_WARNING,
                       "Imported lesson %d was left out: day %d, slots %d-%d or weeks %d-%d do not fit the project",
                       s.id, s.day, s.start, s.start + s.duration - 1, s.fromWeek, s.toWeek);
                ++rep.lessonsOutOfPlace;
                continue;
            }
            Schedule* n = getNewSchedule(dst.scheduleArray);
            if (!n)
                return fail("Error by importing schedules!",
                            strprintf("the open project holds the most lessons it can (%d)", MAX_SCHEDULES), true);
            n->merge_id = mergeId;
            n->old_id = s.id;
            n->course_id = course;
            n->turn_part_id = tp->second.second;
            // A lesson whose room was not imported still goes in, with room 0.
            n->room_id = optionalRef(roomIds, s.room_id);
            n->day = s.day;
            n->start = s.start;
            n->duration = s.duration;
            n->fromWeek = s.fromWeek;
            n->toWeek = s.toWeek;
            n->flags = s.flags;
            setScheduleWeekFlags(n, s.week_flags);
            setScheduleMisc(n, s.misc_flags);
            ++rep.lessons.added;
        }
        return true;
    }

    // Each stage fills maps that later ones read: branches need the programmes, groups the
    // branches, courses need tutors, rooms, branches and groups, and lessons need the courses. The
    // first failure ends the run and leaves dst half filled.
    bool run()
    {
        // The fixed order; tutors' default rooms wait for the rooms.
        if (on[COMPONENT_TUTORS] && !tutors()) return false;
        if (on[COMPONENT_ROOMS] && !rooms()) return false;
        if (on[COMPONENT_TUTORS]) tutorDefaultRooms();
        if (on[COMPONENT_PROGRAMS] && !programs()) return false;
        if (on[COMPONENT_BRANCHES] && !branches()) return false;
        if (on[COMPONENT_GROUPS] && !groups()) return false;
        if (on[COMPONENT_COURSES] && !courses()) return false;
        if (on[COMPONENT_LESSONS] && !lessons()) return false;
        return true;
    }
};

}  // namespace

// To be called after the item itself has been switched, because its new state decides the
// direction. Ticking groups also ticks branches and programmes; clearing rooms also clears room
// blocks, courses and lessons.
void ApplyComponentRules(ComponentChecks& checks, int item, bool withLessons)
{
    if (item < 0 || item >= COMPONENT_COUNT) return;
    const ComponentRule& rule = componentRules()[static_cast<size_t>(item)];
    for (int other : checks[static_cast<size_t>(item)] ? rule.needs : rule.neededBy)
        checks[static_cast<size_t>(other)] = checks[static_cast<size_t>(item)];
    // Done last, so lessons stay off even when they are the item just ticked; what they need
    // remains ticked.
    if (!withLessons) checks[COMPONENT_LESSONS] = false;
}

// Only clears and never ticks, so a contradictory choice imports less, not more. Courses ticked
// without tutors are cleared, and lessons with them. The argument is a copy, and the caller's own
// checks do not change.
ComponentChecks ConsistentComponents(ComponentChecks checks)
{
    for (int i = 0; i < COMPONENT_COUNT; ++i)
        if (!checks[static_cast<size_t>(i)])
            for (int other : componentRules()[static_cast<size_t>(i)].neededBy) checks[static_cast<size_t>(other)] = false;
    return checks;
}

const std::string& LastImportPath() { return g_lastImportPath; }

// Merges into a clone of the open project and swaps it in only after every stage has succeeded, so
// a failure at any point leaves the open project as it was. result is set to -1 when the file
// cannot be read and to -2 when the import is stopped.
MergeReport MergeProjectFile(const std::string& path, const ComponentChecks& checks, int mergeId)
{
    MergeReport rep;
    BusyScope busy;
    // The same adjusted set steers both the loading and the merge, so a stage is not run on a
    // section that was never read.
    const ComponentChecks on = ConsistentComponents(checks);

    // The file, read whole into a project of its own.
    auto src = std::make_unique<Project>();
    ProjectFileHeader header = ProjectFileHeader::current();
    LoadSections sections;
    sections.cities = sections.buildings = sections.reservations = sections.students = false;
    sections.rooms = on[COMPONENT_ROOMS];
    sections.tutors = on[COMPONENT_TUTORS];
    sections.programs = on[COMPONENT_PROGRAMS];
    sections.branches = on[COMPONENT_BRANCHES];
    sections.groups = on[COMPONENT_GROUPS];
    sections.courses = on[COMPONENT_COURSES] || on[COMPONENT_LESSONS];
    sections.schedules = on[COMPONENT_LESSONS];
    LoadReport load;
    if (LoadXml(path, *src, header, sections, &load) != 0) {
        qmzLog(LOG_MAJOR, "Error by opening file!");
        rep.result = -1;
        rep.logLine = "Error by opening file!";
        // The loader's own message is preferred; the general one is used only when it gave none.
        rep.error = vt::text::pathToText(load.error.empty() ? "'" + path + "' cannot be read" : load.error);
        return rep;
    }
    g_lastImportPath = path;
    if (load.leftOut > 0) {
        // The file holds more than a project can: importing a part of it
        // would pass for the whole.
        qmzLog(LOG_MAJOR, "The import of '%s' was stopped: the file holds more records than a project can take",
               path.c_str());
        rep.result = -2;
        rep.storeFull = true;
        rep.error = "'" + vt::text::pathToText(path) + "' holds more records than a project can take";
        return rep;
    }

    // The merger keeps references to both projects, so src has to live, and work must not be
    // moved, until run() is done.
    auto work = CloneProject(P());
    Merger m(*src, *work, on, mergeId, rep);
    if (!m.run()) {
        qmzLog(LOG_MAJOR, "%s", m.failure->logLine);
        qmzLog(LOG_MAJOR, "The import of '%s' was stopped (%s); the open project was left as it was", path.c_str(),
               m.failure->reason.c_str());
        rep.result = -2;
        rep.logLine = m.failure->logLine;
        rep.error = m.failure->reason;
        rep.storeFull = m.failure->storeFull;
        return rep;
    }
    // The refresh follows the swap so that it is done with the merged project in place.
    ReplaceProject(std::move(work));
    RefreshProcessAllocationInfo();
    qmzLog(LOG_INFO,
           "Imported from '%s' with merge id %d: %d tutors, %d rooms, %d programmes, %d branches, %d groups, %d "
           "courses, %d lessons added; %d lessons left out",
           path.c_str(), mergeId, rep.tutors.added, rep.rooms.added, rep.programs.added, rep.branches.added,
           rep.groups.added, rep.courses.added, rep.lessons.added, rep.lessonsLeftOut());
    return rep;
}

// ---- undo merge ----

UndoMergeReport UndoMerge(int mergeId)
{
    UndoMergeReport rep;
    // Only ids from 1 up stand for a merge; for others the report comes back empty and nothing is
    // touched.
    if (mergeId <= 0) return rep;
    Project& p = P();
    // The sizes before the removal. The report is the difference to the sizes afterwards, so it
    // includes records that went along in a cascade and not only those found by their merge id.
    const int programs = static_cast<int>(p.programArray.size()), branches = static_cast<int>(p.branchArray.size()),
              groups = p.groupMap.count(), rooms = static_cast<int>(p.roomArray.size()),
              tutors = static_cast<int>(p.tutorArray.size()), lessons = static_cast<int>(p.scheduleArray.size()),
              students = static_cast<int>(p.studentArray.size()), courses = p.courseMap.count();
    // Each store by index; after a removal the same index is looked at again.
    for (size_t i = 1; i < p.programArray.size();) {
        const Program& g = p.programArray[i];
        // Programme 0 is never removed. A successful delete skips the increment, because the next
        // record moves into the freed index. A delete that fails falls through to ++i, so a record
        // that cannot be removed does not keep the loop running forever.
        if (g.merge_id == mergeId && g.id != 0 && CascadeDeleteProgram(g.id) == 0) continue;
        ++i;
    }
    for (size_t i = 0; i < p.branchArray.size();) {
        if (p.branchArray[i].merge_id == mergeId && CascadeDeleteBranch2(p.branchArray[i].id) == 0) continue;
        ++i;
    }
    for (int i = 0; i < p.groupMap.count();) {
        const Group* g = p.groupMap.at(i);
        // g is not used after the delete, since the group it points to may be gone by then.
        if (g->merge_id == mergeId && CascadeDeleteGroup(g->id) == 0) continue;
        ++i;
    }
    for (size_t i = 0; i < p.roomArray.size();) {
        if (p.roomArray[i].merge_id == mergeId && CascadeDeleteRoom(p.roomArray[i].id) == 0) continue;
        ++i;
    }
    for (size_t i = 0; i < p.tutorArray.size();) {
        if (p.tutorArray[i].merge_id == mergeId && CascadeDeleteTutor(p.tutorArray[i].id) == 0) continue;
        ++i;
    }
    for (int i = 0; i < static_cast<int>(p.scheduleArray.size());) {
        // Handles the lessons that are still there after the passes above; the size is read again
        // in each round because it shrinks with each removal.
        if (p.scheduleArray[static_cast<size_t>(i)].merge_id == mergeId &&
            deleteScheduleByIndex(p.scheduleArray, i, "When making undo for merge operation") == 0)
            continue;
        ++i;
    }
    for (int i = 0; i < static_cast<int>(p.studentArray.size());) {
        if (p.studentArray[static_cast<size_t>(i)].merge_id == mergeId &&
            deleteStudentByIndex(p.studentArray, i) == 0)
            continue;
        ++i;
    }
    RefreshProcessAllocationInfo();
    rep.programs = programs - static_cast<int>(p.programArray.size());
    rep.branches = branches - static_cast<int>(p.branchArray.size());
    rep.groups = groups - p.groupMap.count();
    rep.rooms = rooms - static_cast<int>(p.roomArray.size());
    rep.tutors = tutors - static_cast<int>(p.tutorArray.size());
    rep.lessons = lessons - static_cast<int>(p.scheduleArray.size());
    rep.students = students - static_cast<int>(p.studentArray.size());
    rep.courses = courses - p.courseMap.count();
    qmzLog(LOG_INFO,
           "Merge %d undone: %d programmes, %d branches, %d courses, %d groups, %d rooms, %d tutors, %d lessons, %d "
           "students removed",
           mergeId, rep.programs, rep.branches, rep.courses, rep.groups, rep.rooms, rep.tutors, rep.lessons,
           rep.students);
    return rep;
}

// ---- file check ----

namespace {

// Goes through the text line by line without parsing the XML, and remembers only whether an
// element is open. An opening tag met while one is open counts as an error. Findings are appended
// to out and their number is returned.
int checkPass(const std::string& path, const char* openTag, const char* closeTag, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    out += "\nChecking file " + path + ":\n";
    std::string line;
    int number = 0, errors = 0;
    bool open = false;
    while (std::getline(in, line)) {
        ++number;
        // The file is read in binary mode, so lines with Windows endings still carry their '\r';
        // it is taken off before the line is quoted.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find(openTag) != std::string::npos) {
            if (open) {
                ++errors;
                out += "\r\nFound error at line " + std::to_string(number) + ":";
                out += "\r\n" + line;
            }
            // Stays true after an error, so the element just opened is now the one that has to be
            // closed.
            open = true;
        }
        // Tested after the opening tag, so an element that starts and ends on one line does not
        // stay open.
        if (line.find(closeTag) != std::string::npos || line.find("/>") != std::string::npos) open = false;
    }
    return errors;
}

}  // namespace

// Runs two independent passes over the file, one for reservations and one for groups, and collects
// both in a single text. If the file cannot be opened, the report is returned before opened is set
// and without any text.
FileCheckReport CheckProjectFileText(const std::string& path)
{
    FileCheckReport rep;
    {
        // The inner block closes this stream again before the passes open the file themselves.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) return rep;
    }
    rep.opened = true;
    rep.reservationErrors = checkPass(path, "<res id=", "</res>", rep.text);
    rep.text += "\nChecking file for reservations finished - with " + std::to_string(rep.reservationErrors) +
                " errors\n";
    rep.groupErrors = checkPass(path, "<group id=", "</group>", rep.text);
    rep.text += "\nChecking file for group names finished - with " + std::to_string(rep.groupErrors) + " errors\n";
    return rep;
}
