#pragma once
// Reservations (blocks) of rooms, tutors and groups.
#include <functional>
#include <memory>
#include <string>

#include "model/records.h"

std::unique_ptr<Reservation> NewReservation();
void CopyReservation(Reservation* dst, const Reservation* src);
std::unique_ptr<Reservation> CloneReservation(const Reservation* src);
void DiscardReservation(Reservation* reservation);
Reservation* GetReservationByIndex(const Map<Reservation>* map, int index);
Reservation* GetReservationById(const Map<Reservation>* map, int id);
void CopyReservationMapElements(Map<Reservation>* dst, const Map<Reservation>* src);
std::unique_ptr<Map<Reservation>> CloneReservationMap(const Map<Reservation>* map);
void DiscardReservationMapElements(Map<Reservation>* map);
void DiscardReservationMap(Map<Reservation>* map);

bool ReservationsOverlap(const Reservation* a, const Reservation* b);
bool ReservationIsContainedIn(const Reservation* a, const Reservation* b);
bool ReservationsAreForSameEntities(const Reservation* a, const Reservation* b);
bool IsReservationReferenced(const Reservation* reservation);
// Web requests (status != 0) and owned reservations are kept. Number deleted.
int DeleteUnreferencedReservations();
// Every occurrence is removed; the number of reservations that lost the id.
int RemoveRoomIdFromReservations(int roomId);
int RemoveTutorIdFromReservations(int tutorId);
int RemoveGroupIdFromReservations(int groupId);
int numOfDeletedReservations();

// The reservation list's bulk deletions: the project's reservations that
// `match` picks go, each id into deletedReservationIds (the database side
// deletes them at its next synchronisation); those a blocked year makes
// read-only stay and are counted.
struct ReservationDeletion {
    int deleted = 0;
    int readOnly = 0;
};
ReservationDeletion DeleteReservationsWhere(const std::function<bool(const Reservation&)>& match);
// True when the note, upper-cased by the program's collation, holds
// `upperText` (already upper-cased); false for an empty note.
bool ReservationNoteHolds(const Reservation& reservation, const std::string& upperText);
