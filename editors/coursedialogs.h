#pragma once
// The dialogs the course editor opens on its working copy. Each is modal,
// works on what it is given and changes it only on its OK; none of them
// touches the model (the lesson placement of to_schedule goes through the
// lesson editor, which stores as always).
#include <functional>
#include <vector>

#include "model/records.h"

// The groups of a turn's turn parts (dodaj_skupina.ui): turn parts added,
// removed, named, their student counts, their groups, and moves of turn
// parts to other turns of the course part. On OK the turn of the working
// copy takes the dialog's copy, the queued moves are made, and the ids of
// the turn parts removed in the dialog join `deleted`; Cancel changes
// nothing. `nextTurnPartId` hands out the ids of added turn parts.
bool EditTurnParts(Course& working, Turn& turn, const std::function<int()>& nextTurnPartId, std::vector<int>& deleted);

// The turn parts of a turn with their groups and placed hours (group_details.ui).
void ShowTurnPartGroups(const Course& working, const Turn& turn);

// The tutors of a turn (dodaj_izvajalec.ui): all tutors offered, the chosen
// ones in their order (at most 33). True on OK, `tutors` then holds the choice.
bool ChooseTurnTutors(const CoursePart& part, IntList& tutors);

// A course lists at most this many branches.
inline constexpr int kMaxCourseBranches = 128;

// Branches added to a course's list (dodaj_smer.ui): the branches of a chosen
// programme and year that the list lacks, several at a time. True when OK
// added some (at the end, in the order ticked); Cancel, Esc and the close box
// change nothing. A full list, or a choice past the limit, is refused with
// ECO_TOO_MANY_BRANCHES.
bool ChooseCourseBranches(IntList& branches);

// The possible tutors of a course part (select_teachers.ui). True on OK.
bool ChoosePossibleTutors(CoursePart& part);

// The hours of a turn week by week (det_dur_screen.ui). True on OK, the
// turn's duration list then rebuilt from the table.
bool EditDurationDetail(Turn& turn);

// The quick placement of a stored turn's lessons (to_schedule.ui): the
// occupancy of the turn's tutors, groups and the chosen room over the
// chosen weeks, and the lesson editor for a clicked cell. The number of
// lessons stored.
int RunToSchedule(int courseId, int turnId);

void RegisterTurnPartDialogCallbacks();
void RegisterTutorListCallbacks();
void RegisterAddBranchCallbacks();
void RegisterDurationDetailCallbacks();
void RegisterToScheduleCallbacks();
