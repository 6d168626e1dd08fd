#pragma once
// permissions.xml: users who may change otherwise blocked years, each with a
// coded password and the years they may change. Written by "-gpf".
#include <string>
#include <vector>

#include "model/intlist.h"

// The file's place: the data folder.
std::string PermissionsFilePath();

// The coding key of the passwords (the collation's setting).
const std::string& PermissionsCodingKey();

// Writes a new permissions file from `count` triples (user name, password,
// years as "1,2,3"), texts in CP1250. 0 on success, -1 on failure.
int CreatePermissionsFile(int count, const std::vector<std::string>& triples);
// The "-gpf" command: the arguments after "-gpf" (in the locale's UTF-8) are
// taken three at a time, a remainder is dropped. Returns the exit status.
// Nothing of the arguments is logged.
int RunGpfCommand(const std::vector<std::string>& arguments);

// 1 when a user of that name and password is listed (the first match wins);
// `years` then receives the user's years. 0 when there is no file, it cannot
// be read, or no user matches.
int ReadUserPermissions(const std::string& name, const std::string& password, IntList* years);

// The reversible password coding of the file (CodeString / DecodeString).
std::string PermissionsCode(const std::string& text, const std::string& key);
std::string PermissionsDecode(const std::string& text, const std::string& key);
