/*
 * Fills a new current project with a synthetic faculty computed from loop indices alone, so equal
 * sizes give equal data. The stages run in order of dependency: rooms, tutors, programs with
 * branches and groups, courses with their turn parts, then lessons, students and reservations.
 * Each stage picks its partners from the id lists collected so far, usually by index modulo the
 * list size, so those lists must not be empty when a later stage uses them. The collected ids are
 * returned to the caller, while the objects stay in the project.
 */
#include "common/bigfaculty.h"

#include <string>

#include "model/model.h"

BigFaculty buildBigFaculty(const BigFacultySize& n)
{
    AllocateMemory();
    // Taken after AllocateMemory, so the reference is to the new project.
    Project& p = P();
    BigFaculty f;
    int lecture = addProperty(&p.executionTypeList, "Lecture", "L", "");
    int tutorial = addProperty(&p.executionTypeList, "Tutorial", "T", "");
    for (int i = 0; i < n.rooms; ++i) {
        Room* r = addRoom(p.roomArray);
        r->name = "Room " + std::to_string(i);
        r->num_of_seats = 20 + i % 200;
        f.rooms.push_back(r->id);
    }
    for (int i = 0; i < n.tutors; ++i) {
        Tutor* t = addTutor(p.tutorArray);
        t->name = "Name" + std::to_string(i);
        t->surname = "Surname" + std::to_string(i);
        t->default_room = f.rooms[static_cast<size_t>(i) % f.rooms.size()];
        f.tutors.push_back(t->id);
    }
    // Group ids are counted across all branches, so each branch owns a consecutive run in
    // f.groups. The course stage relies on this.
    int gid = 1;
    for (int pi = 0; pi < n.programs; ++pi) {
        Program* pr = addProgram(p.programArray);
        pr->name = "Program " + std::to_string(pi);
        pr->years = n.yearsPerProgram;
        for (int y = 1; y <= n.yearsPerProgram; ++y) {
            Branch* b = addBranch(p.branchArray);
            b->program_id = pr->id;
            b->year = y;
            b->name = pr->name + " " + std::to_string(y);
            b->code = "B" + std::to_string(b->id);
            f.branches.push_back(b->id);
            int root = gid;
            for (int k = 0; k < n.groupsPerBranch; ++k) {
                auto g = NewGroup(gid++, b->code + "-" + std::to_string(k), b->id);
                g->size = 30;
                if (k > 0) {
                    g->parent_id = root;
                    // The group with k = 0 is the root. The others hang directly below it, k = 1
                    // to 3 in class 1 and the rest in class 2.
                    g->group_class = k <= 3 ? 1 : 2;
                }
                f.groups.push_back(g->id);
                InsertElement(&p.groupMap, std::move(g));
            }
            f.rootGroups.push_back(root);
        }
    }
    // Runs once all groups are in the map with their parents set.
    SetGroupChildrenFlags(&p.groupMap);
    int partId = 1, turnId = 1, tpId = 1;
    for (int ci = 0; ci < n.courses; ++ci) {
        Course* c = addCourse();
        c->name = "Course " + std::to_string(ci);
        c->code = "C" + std::to_string(ci);
        size_t bi = static_cast<size_t>(ci) % f.branches.size();
        AddToIntList(&c->branches, f.branches[bi]);
        if (ci % 3 == 0) AddToIntList(&c->branches, f.branches[(bi + 1) % f.branches.size()]);
        f.courses.push_back(c->id);
        // First group of the course's branch: with 10 groups per branch, branch index 2 starts at
        // f.groups[20]. The pointer stays valid because no group is added after this.
        const int* branchGroups = &f.groups[bi * static_cast<size_t>(n.groupsPerBranch)];
        for (int type : {lecture, tutorial}) {
            CoursePart* cp = getCoursePartByType(c, type, partId++);
            // One lecture part plus two tutorial turns of three parts each make 7 turn parts per
            // course.
            int turns = type == lecture ? 1 : 2;
            for (int ti = 0; ti < turns; ++ti) {
                Turn* t = InsertElement(&cp->turns, newTurnData(turnId++, cp));
                AddToIntList(&t->tutors, f.tutors[static_cast<size_t>(ci * 3 + ti + type) % f.tutors.size()]);
                t->room_id = f.rooms[static_cast<size_t>(ci) % f.rooms.size()];
                int parts = type == lecture ? 1 : 3;
                for (int k = 0; k < parts; ++k) {
                    TurnPart* tp = InsertElement(&t->turnParts, newTurnPartData(tpId++, t));
                    // A lecture takes the root group. Tutorial turn 0 takes groups 1 to 3 and turn
                    // 1 groups 4 to 6, so a branch needs at least 7 groups or the index would
                    // leave its run.
                    AddToIntList(&tp->groups, type == lecture ? branchGroups[0] : branchGroups[1 + (ti * 3 + k) % 9]);
                    f.turnParts.push_back(tp->id);
                    f.lessonCourse.push_back(c->id);
                }
            }
        }
    }
    for (int li = 0; li < n.lessons; ++li) {
        // Wraps around the turn parts: with 12000 lessons and 7000 parts, the first 5000 parts get
        // a second lesson.
        size_t k = static_cast<size_t>(li) % f.turnParts.size();
        Schedule* s = getNewSchedule(p.scheduleArray);
        s->course_id = f.lessonCourse[k];
        s->turn_part_id = f.turnParts[k];
        s->room_id = f.rooms[static_cast<size_t>(li) % f.rooms.size()];
        s->day = li % 5;
        // The day advances with each lesson and the start after five, so lesson 7 is on day 2 at
        // start 1. The pattern repeats after 120 lessons.
        s->start = (li / 5) % 24;
        s->fromWeek = 1;
        s->toWeek = 15;
        f.lessons.push_back(s->id);
    }
    for (int si = 0; si < n.students; ++si) {
        Student* s = addStudent(p.studentArray);
        s->surname = "Student" + std::to_string(si);
        AddToIntList(&s->groups, f.groups[static_cast<size_t>(si) % f.groups.size()]);
        for (int e = 0; e < n.enrolmentsPerStudent; ++e) {
            // Student 0 gets course indices 0, 13, 26 and so on; the next student starts 7 further
            // on.
            AddToIntList(&s->courses, f.courses[static_cast<size_t>(si * 7 + e * 13) % f.courses.size()]);
            AddToIntList(&s->courseTypes, e % 2 ? lecture : -1);
        }
    }
    for (int ri = 0; ri < n.reservations; ++ri) {
        auto r = NewReservation();
        r->id = ri + 1;
        r->type = 1 + ri % 6;
        r->fromWeek = 1;
        r->toWeek = 52;
        r->toDay = 4;
        r->duration = 4;
        AddToIntList(&r->rooms, f.rooms[static_cast<size_t>(ri) % f.rooms.size()]);
        AddToIntList(&r->tutors, f.tutors[static_cast<size_t>(ri) % f.tutors.size()]);
        AddToIntList(&r->groups, f.groups[static_cast<size_t>(ri) % f.groups.size()]);
        // The id is recorded before the move, which leaves r empty.
        f.reservations.push_back(r->id);
        InsertElement(&p.reservationMap, std::move(r));
    }
    return f;
}
