#include "database/moodle.h"

#include <algorithm>
#include <cstdio>

#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "platform/sys.h"

namespace {

constexpr size_t kEventNameLen = 255;

}  // namespace

// ---------------------------------------------------------------- mapping

MdlMapping ReadMdlMapping(const std::string& path)
{
    MdlMapping mapping;
    const auto text = vt::sys::readFile(path);
    if (!text) return mapping;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > MDL_MAPPING_LINE_LEN) line.resize(MDL_MAPPING_LINE_LEN);
        const size_t semi = line.find(';');
        if (semi == std::string::npos) continue;
        std::string code = line.substr(0, semi);
        std::string shortName = line.substr(semi + 1);
        const size_t more = shortName.find(';');
        if (more != std::string::npos) shortName.resize(more);
        if (code.empty() || shortName.empty()) continue;
        mapping.entries.emplace_back(CutText(code, MDL_MAPPING_CODE_LEN), CutText(shortName, MDL_SHORTNAME_LEN));
    }
    return mapping;
}

std::string MdlMappingPath() { return vt::sys::dataPath("mdl.mapping"); }

std::string MdlMapName(const MdlMapping& mapping, const std::string& key)
{
    for (const auto& [code, shortName] : mapping.entries)
        if (code == key) return shortName;
    return key;
}

// ---------------------------------------------------------------- events

std::string MdlEventName(const Course& course, const std::string& typeName)
{
    std::string name = course.name + " (" + typeName.substr(0, 2) + "), ";
    if (course.branches.count() > 0)
        if (const Branch* b = getBranchById(course.branches[0])) name += b->name;
    return CutText(name, kEventNameLen);
}

std::string MdlEventDescription(const std::string& typeName, const TurnPart* turnPart)
{
    return typeName + ", " + (turnPart ? GetGroupString(&turnPart->groups) : std::string());
}

bool ParseMdlTimeLabel(const char* label, int* hour, int* minute)
{
    if (!label) return false;
    int h = 0, m = 0;
    if (std::sscanf(label, "%d:%d", &h, &m) != 2) return false;
    *hour = h;
    *minute = m;
    return true;
}

std::vector<MdlEventTime> MdlLessonTimes(const Schedule& lesson)
{
    std::vector<MdlEventTime> times;
    const char* startLabel = GetStartTime(lesson.start);
    const char* endLabel = GetEndTime(lesson.start + lesson.duration - 1);
    const int first = std::max(lesson.fromWeek, 1);
    const int last = std::min(lesson.toWeek, static_cast<int>(WEEK_FLAGS_LEN) - 1);
    for (int week = first; week <= last; ++week) {
        const size_t w = static_cast<size_t>(week);
        const char flag = w < lesson.week_flags.size() ? lesson.week_flags[w] : 'N';
        if (flag != 'N' && flag != 'F') continue;
        int sh = 0, sm = 0, eh = 0, em = 0;
        if (!ParseMdlTimeLabel(startLabel, &sh, &sm)) {
            qmzLog(LOG_WARNING, "Error parsing time string '%s'", startLabel ? startLabel : "");
            continue;
        }
        if (!ParseMdlTimeLabel(endLabel, &eh, &em)) {
            qmzLog(LOG_WARNING, "Error parsing time string '%s'", endLabel ? endLabel : "");
            continue;
        }
        int day = 0, month = 0, year = 0;
        getDMFromWDOW(week, lesson.day, &day, &month, &year);
        MdlEventTime t;
        t.week = week;
        t.start = GetUnixTime(year, month, day, sh, sm, 0);
        t.duration = GetUnixTime(year, month, day, eh, em, 0) - t.start;
        times.push_back(t);
    }
    return times;
}
