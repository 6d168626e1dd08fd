#pragma once
// The whole timetable model.
#include "model/cascade.h"
#include "model/course.h"
#include "model/group.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/records.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/trim.h"
#include "model/tutor.h"
