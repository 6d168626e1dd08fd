#pragma once
// Small C++ builder of model contents for tests, and the referential
// invariant check run after every cascade.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "model/model.h"

namespace vt::test {

// Every call adds one record to the current project and returns its id.
// The constructor starts from a fresh project.
class ModelBuilder {
public:
    ModelBuilder();

    int execType(const std::string& name);
    int roomProperty(const std::string& name);
    int city(const std::string& name);
    int building(int cityId, const std::string& name);
    int program(const std::string& name, int years = 3);
    int branch(int programId, const std::string& name, int year = 1);
    int room(const std::string& name, int seats = 30, std::initializer_list<int> properties = {});
    int tutor(const std::string& name, const std::string& surname);
    int group(const std::string& name, int branchId, int parentId = 0, int groupClass = 0);
    int course(const std::string& name, std::initializer_list<int> branches);
    int coursePart(int courseId, int type);  // id of the course part
    int turn(int coursePartId, std::initializer_list<int> tutors = {}, int roomId = 0);
    int turnPart(int turnId, std::initializer_list<int> groups);
    int lesson(int courseId, int turnPartId, int roomId, int day, int start, int duration = 2, int fromWeek = 1,
               int toWeek = 52);
    int reservation(std::initializer_list<int> rooms, std::initializer_list<int> tutors,
                    std::initializer_list<int> groups, int fromWeek = 1, int toWeek = 52);
    int student(const std::string& surname, std::initializer_list<int> groups,
                std::initializer_list<std::pair<int, int>> enrolments = {});
};

// A small faculty used by several tests: ids of everything it made.
struct SmallFaculty {
    int lecture = 0, tutorial = 0, projector = 0;
    int city1 = 0, city2 = 0, bld1 = 0, bld2 = 0;
    int prog = 0, br1 = 0, br2 = 0;
    int r1 = 0, r2 = 0;
    int t1 = 0, t2 = 0;
    int gRoot = 0, gA = 0, gB = 0, gC = 0;
    int c1 = 0, c2 = 0;                 // c1 in br1, c2 in br1 and br2
    int c1Lec = 0, c2Lec = 0;           // course parts
    int c1Turn = 0, c2Turn = 0;
    int c1tpA = 0, c1tpB = 0, c2tp = 0;  // turn parts
    int l1 = 0, l2 = 0, l3 = 0;         // lessons
    int resRoom = 0, resTutorGroup = 0, resOwned = 0;
    int s1 = 0, s2 = 0;
};
SmallFaculty buildSmallFaculty();

// Every reference of the project to a record that does not exist, one line each.
std::vector<std::string> findDanglingReferences(const Project& p);
::testing::AssertionResult checkNoDanglingReferences(const Project& p);

}  // namespace vt::test
