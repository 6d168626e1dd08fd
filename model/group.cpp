#include "model/group.h"

#include <algorithm>

#include "model/project.h"

int GetGroupMaxMergeId()
{
    int m = 0;
    for (Group* g : P().groupMap) m = std::max(m, g->merge_id);
    return m;
}
