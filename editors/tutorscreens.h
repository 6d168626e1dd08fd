#pragma once
// The tutor screens: the tutor chooser (izberi_izvajalec.ui, panel
// TUTOR_SEL) with its deletes and the LDAP import, and the tutor editor
// (izvajalec.ui, panel TUTOR) on a working copy: names, contacts, web
// roles, default room, city, daily hours, the course parts the tutor may
// teach and the availability table.
#include <functional>

// What the tutor and room screens need of the main window.
struct EntityListHooks {
    // The main window's tutor (room) list is refilled; a tutor (room) id
    // above 0 becomes its choice.
    std::function<void(int tutorId)> tutorsChanged;
    std::function<void(int roomId)> roomsChanged;
};
EntityListHooks& entityListHooks();

// The chooser (menu command SelectTutorCallback), modal.
int SelectTutor();
// The editor on one tutor (F12 of the tutor view): refused with
// MAIN_INSUFFICIENT_RIGHTS when a lesson of the tutor is of a blocked year.
// 1 when stored, 0 when left without storing, -1 refused or not loaded.
int EditTutor(int tutorId);
// The editor on a new tutor; refused with ETU_STORE_FULL when the store
// holds the most tutors it can. The id stored, 0 none, -1 refused.
int AddNewTutor();

void RegisterTutorScreenCallbacks();
