/*
 * Puts the global settings, texts and day names into a known state for each test, then adds an
 * execution type, a program and a branch that courses can hang on. unit() builds the chain from
 * course down to turn part, and lesson() schedules such a unit by its ids. Because the settings
 * are global, the constructor sets what the tests rely on and the destructor resets settings,
 * messages and configuration again.
 */
#pragma once
// A fresh project with known settings, texts and day names for the tests of
// conflicts, candidates and occupancy.
#include <gtest/gtest.h>

#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "project/configini.h"
#include "support/modelbuilder.h"

namespace enginetest {

class ModelTest : public ::testing::Test {
protected:
    ModelTest()
    {
        SetMiscDefaults();
        SetDefaultColorScheme();
        SetDayOrder();
        settings().advancedFlags = 0;  // labels without groups
        DiscardConfig();
        InitDefaultSorting();
        // Emptied here so that a year blocked by one test does not carry over into the next.
        blockedYears() = IntList{};
        CFLT_ROOM = "R";
        CFLT_WEB = "W";
        CFLT_TUTOR = "T";
        CFLT_GROUP = "G";
        CFLT_STUDENT = "S";
        CFLT_WEEKPOS = "P";
        CFLT_LEGEND = "%s=pos, %s=room, %s=tutor, %s=group, %s=stud";
        CSV_TO = "to";
        const char* days[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        for (int i = 0; i < 7; ++i) dayNames[static_cast<size_t>(i)] = days[i];
        lecture = b.execType("Lecture");
        prog = b.program("Physics");
        br = b.branch(prog, "PH1", 1);
    }
    ~ModelTest() override
    {
        SetMiscDefaults();
        DiscardMessages();
        DiscardConfig();
    }

    // A course with one lecture turn of the tutors and one turn part of the groups.
    struct Unit {
        int course, coursePart, turn, turnPart;
    };
    Unit unit(const std::string& name, std::initializer_list<int> tutors, std::initializer_list<int> groups)
    {
        Unit u;
        u.course = b.course(name, {br});
        u.coursePart = b.coursePart(u.course, lecture);
        u.turn = b.turn(u.coursePart, tutors);
        u.turnPart = b.turnPart(u.turn, groups);
        return u;
    }
    int lesson(const Unit& u, int room, int day, int start, int duration = 2, int from = 1, int to = 52)
    {
        return b.lesson(u.course, u.turnPart, room, day, start, duration, from, to);
    }
    // Fetch the pointer again after adding lessons, since the growing array may move its entries.
    Schedule* L(int id) { return GetScheduleById(id); }
    // Gives the position in scheduleArray, which differs from the lesson id, or -1 if no lesson
    // has that id.
    int indexOf(int lessonId)
    {
        auto& a = P().scheduleArray;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].id == lessonId) return static_cast<int>(i);
        return -1;
    }

    vt::test::ModelBuilder b;
    int lecture = 0, prog = 0, br = 0;
};

}  // namespace enginetest
