#pragma once
// The commands of the shared database: Data > Publish and Load (and their
// "second database" twins), saving and opening the project "Database", the
// lock questions around them, and the database settings command. The work
// itself is in database/ (dbexport, dbimport, dblock), which returns results;
// the questions and messages are here.

// Asks for the lock code when the database is locked and breaks the lock
// with it: 1 to go on (not locked, or the lock was broken), 0 to stop (the
// user cancelled, the code was wrong, or the database failed; each said).
int UnlockDatabase();

// The publish: the reachability check, the confirmation, then (not for the
// second database) the mobile upload and, when set up, the LDAP import of
// tutors (a failed import is told, the publish goes on); the lock question, the update check, the publish under the
// progress popup and its outcome. `misc` chooses the second database. 0 when
// published, 1 when the user stopped it, -1 when it failed (said).
int PublishCommand(bool misc);

// The project loader's load of "Database": the load under the progress
// popup, then (unless silent) the offer to lock the database. 0, or 1 when
// the load failed (said unless silent; the open project is unchanged).
int LoadFromDatabaseCommand(bool silent);

// Data > Synchronise lessons: the lessons of the programmes of
// syncsPrograms.txt stay, those of every other programme come from the
// database, and the lesson table is written back (nothing for an empty
// list). 0 when synchronised, 1 when refused (locked by another user), -1
// when it failed (said; the project and the database are unchanged).
int SyncSchedulesCommand();

// The check for changes made in the database (CHECK_DB_TIMER with 0, after
// a load with 1, before a publish with 0): 0 while the history screen is
// open (or the user closed it without taking the changes); 1 when nothing
// came in; 2 when web reservations were taken in or deleted (the project is
// then marked changed and redrawn). With `showLog` the history screen asks
// first whether to take the changes in.
int CheckDBForUpdates(int showLog);

// Ctrl+F10: the history screen; when it is asked to, the changes are taken in.
void HistoryLogCommand();

// Data > Database settings: which database Publish and Load use.
void DBSettingsCommand();

// Registers DBExportCallback, DBLoadCallback, syncSchedulesCallback,
// DBSettingsCallback and the history screen's callbacks, and installs the
// project loader's and the main window's database hooks (publish, load,
// update check, history log, untouch).
void RegisterDatabaseCallbacks();
