#include "model/course.h"

#include <algorithm>

#include "model/project.h"

int getCourseMaxMergeId()
{
    int best = 0;
    for (Course* c : P().courseMap) {
        int cm = 0;
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                int tm = 0;
                for (TurnPart* tp : t->turnParts) tm = std::max(tm, tp->merge_id);
                t->merge_id = tm;
                cm = std::max(cm, tm);
            }
        c->merge_id = cm;
        best = std::max(best, cm);
    }
    return best;
}
