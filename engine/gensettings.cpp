// The generation settings record.
#include "engine/gensettings.h"

#include <algorithm>

#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/program.h"
#include "model/project.h"
#include "model/services.h"

// Keeps the programme and year choices of the generation screen and hands them to a run.
// Programmes are listed first, because the years follow from the checked ones; after a change of
// programme checks refreshOptYears has to run again, and it rebuilds the years and drops earlier
// year ticks. On start the choice is copied into two integer lists and passed to StartGenerating.
void fillOptPrograms(GenerationSettings& s)
{
    s.programs.clear();
    for (const Program& p : P().programArray) {
        if (p.id == 0) continue;  // the default programme
        GenChoiceItem item{p.name, p.id, true, false};
        auto at = std::upper_bound(s.programs.begin(), s.programs.end(), item,
                                   [](const GenChoiceItem& a, const GenChoiceItem& b) { return CustStrCmp(a.label, b.label) < 0; });
        s.programs.insert(at, item);
    }
    refreshOptYears(s);
}

void refreshOptYears(GenerationSettings& s)
{
    int n = 0;
    for (const GenChoiceItem& item : s.programs) {
        if (!item.checked) continue;
        const Program* p = getProgramById(item.value);
        // Checked programmes of 3 and 5 years give years 1 to 5; an id that finds no programme
        // adds nothing, and with nothing checked the list stays empty.
        if (p) n = std::max(n, p->years);
    }
    s.years.clear();
    for (int y = 1; y <= n; ++y) {
        bool blocked = IsYearBlocked(y) != 0;
        s.years.push_back({std::to_string(y) + ".", y, !blocked, blocked});
    }
}

void PrgChooseAllNone(GenerationSettings& s, bool all)
{
    for (GenChoiceItem& item : s.programs) item.checked = all;
}

void collectOptChoice(const GenerationSettings& s, IntList* programs, IntList* years)
{
    ClearIntList(programs);
    ClearIntList(years);
    for (const GenChoiceItem& item : s.programs)
        if (item.checked) AddToIntList(programs, item.value);
    // A greyed year stays out even if its check is set.
    for (const GenChoiceItem& item : s.years)
        if (item.checked && !item.greyed) AddToIntList(years, item.value);
}

GenRunResult StartGeneratingFrom(const GenerationSettings& s, const GenRunOptions& options)
{
    IntList programs, years;
    collectOptChoice(s, &programs, &years);
    GenRunResult r = StartGenerating(&years, &programs, s.deviation, options);
    RefreshWorkspace();
    return r;
}
