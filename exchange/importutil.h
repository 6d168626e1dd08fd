#pragma once
// Small helpers shared by the CSV importers.
#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"

namespace csvimp {

// A decimal integer, blanks around it allowed; nullopt for anything else.
std::optional<int> toInt(std::string_view text);
// The same, with `empty` for a blank text.
std::optional<int> toIntOr(std::string_view text, int empty);
// "HH:MM" (one or two digits each) as minutes of the day; nullopt otherwise.
std::optional<int> toMinutes(std::string_view text);
// The text between the first '(' and the following ')' (trimmed), and the
// text before the '(' (trimmed); no parentheses: "" and the whole text.
std::string inParentheses(const std::string& text, std::string* before = nullptr);
// True when the settings flags ask for the alternative forms.
bool alternativeImport();
// Starts with `prefix`.
inline bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The reservation covering week, day and slot that lists the room, or null.
Reservation* coveringReservation(int roomId, int week, int day, int slot);
// A new reservation (not yet in the map) for one room, week and day.
std::unique_ptr<Reservation> newRoomReservation(int roomId, int week, int day, int slot, int slots);

}  // namespace csvimp
