#pragma once
// Reservations (blocks) of rooms, tutors and groups.
#include <memory>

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
