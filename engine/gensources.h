#pragma once
// Generator sources: the project's records flattened into the generator's
// input (GenData) once per run, and the source records of each week.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gencore.h"
#include "model/intlist.h"
#include "model/records.h"

class GenSourceBuilder {
public:
    // programs null: the shown-week commands (every group takes part, each
    // free record takes over an unlocked lesson of the week).
    GenSourceBuilder(const IntList* programs, const IntList* years, int deviation);

    GenData data;
    const IntList* programs;
    const IntList* years;
    int deviation;
    std::function<void()> pump;  // lets events through during long builds (may be empty)

    // Fills the generator's input from the current project and settings.
    void PrepareDistMatrices();
    void prepareGenData();

    // Records of one week. Fixed records (state 1) stand for every lesson of
    // the week that the run keeps: locked lessons, lessons outside the
    // generated scope and, for the week commands, lessons that may not be
    // edited. `counters` (per turn part) grows by the fixed durations.
    std::vector<OptSrc> prepareOptimatizationSourceData(int* count, int week,
                                                        std::vector<PlaceholderEntry>& placeholders,
                                                        std::vector<int>* counters, std::vector<int>* blockList);
    int countTurnParts(int week) const;

    // A lesson the run keeps unchanged (locked, outside the scope, blocked year).
    bool isKeptLesson(const Schedule& lesson) const;
    // The course is generated in this run (free records are made for it).
    bool courseInScope(const Course* course) const;

    int roomPos(int id) const;
    int tutorPos(int id) const;
    int groupPos(int id) const;
    int turnPartIndex(int turnPartId) const;

private:
    void handleTurnPart(TurnPart* tp, const std::vector<int>& tutors, int week, int chooseTutor,
                        const std::shared_ptr<std::vector<int>>& possible, std::vector<OptSrc>& out,
                        std::vector<int>* counters, std::vector<int>* blockList, std::vector<char>& lessonTaken);
    void commonFields(OptSrc& o, const TurnPart* tp, const std::vector<int>& tutors, int week, bool freeRecord);
    bool isPlaceholder(const Tutor& t) const;
    std::shared_ptr<const std::vector<int>> groupStudentsOf(const TurnPart* tp);
    std::shared_ptr<const std::vector<int>> courseStudentsOf(const Course* c, int type);

    std::unordered_map<int, int> roomPos_, tutorPos_, groupPos_, turnPartIndex_;
    std::unordered_map<int, std::vector<int>> lessonsByTurnPart_;  // turn-part id -> store indexes
    std::unordered_map<int, std::shared_ptr<const std::vector<int>>> groupStudents_, courseStudents_;
    std::unordered_map<int, const TurnPart*> turnPartById_;
    std::unordered_map<int, std::vector<int>> studentsByGroup_;
    std::string placeholderText_;
};
