/*
 * Builds passwords from name initials plus random digits and sets them for whole sets of tutors or
 * groups. Both setters work in two phases: they first collect the new passwords and the list text
 * without touching a record, then hand both to commitPasswords, which writes the file before it
 * changes the project. A failure in either phase therefore leaves the old passwords in place.
 * Random bytes come through one replaceable source shared by both setters.
 */
#include "model/passwords.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "model/log.h"
#include "model/project.h"
#include "model/services.h"
#include "platform/sys.h"

namespace {

constexpr int kDigits = 3;

// getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop asks
// for the rest until the buffer is full.
bool kernelRandomBytes(unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = getrandom(buffer + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Built on first use, so a source can be set even while other static objects are still being
// initialised.
RandomBytesSource& randomSource()
{
    static RandomBytesSource source;
    return source;
}

bool randomBytes(unsigned char* buffer, size_t size)
{
    const RandomBytesSource& source = randomSource();
    return source ? source(buffer, size) : kernelRandomBytes(buffer, size);
}

// Uniform decimal digits: bytes of 250 and above are drawn again.
bool appendRandomDigits(std::string* out, int count)
{
    for (int round = 0; count > 0; ++round) {
        if (round > 1000) return false;  // a source that never gives a usable byte
        unsigned char bytes[kDigits];
        // Asks for no more bytes than digits are missing, since each usable byte appends one
        // digit.
        const size_t want = static_cast<size_t>(std::min(count, kDigits));
        if (!randomBytes(bytes, want)) return false;
        for (size_t i = 0; i < want; ++i) {
            // 250 is 25 * 10, so each digit stands for exactly 25 byte values: 137 gives '7', 253
            // is redrawn. Keeping 250 to 255 would favour the digits 0 to 5.
            if (bytes[i] >= 250) continue;
            out->push_back(static_cast<char>('0' + bytes[i] % 10));
            --count;
        }
    }
    return true;
}

// Runs of separators yield no empty words, so callers may read the first character of each word:
// "Ab--Cd Ef" gives "Ab", "Cd", "Ef".
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '-') {
            if (!word.empty()) out.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is emptied before the next word.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

// A password waiting to be applied, with the position of its record in the store.
struct NewPassword {
    size_t index;
    std::string password;
};

// Writes the list, then applies the passwords. Number set, or -1.
template <class Apply>
int commitPasswords(const char* fileName, const std::string& list, std::vector<NewPassword>& fresh, Apply apply,
                    const char* what)
{
    std::string error;
    if (!vt::sys::writeFileAtomic(vt::sys::dataPath(fileName), list, true, &error)) {
        qmzLog(LOG_MAJOR, "Password list %s could not be written (%s); no %s password was changed", fileName,
               error.c_str(), what);
        return -1;
    }
    // Reached only once the list is on disk, so no record gets a password that the list lacks.
    for (NewPassword& p : fresh) apply(p);
    if (!fresh.empty()) NeedToBeSaved(1);
    qmzLog(LOG_INFO, "New passwords for %d %s(s), list written to %s", static_cast<int>(fresh.size()), what,
           fileName);
    return static_cast<int>(fresh.size());
}

}  // namespace

void setPasswordRandomSource(RandomBytesSource source) { randomSource() = std::move(source); }

// For example "Gamma-Delta Pi" with "Rho Tau" gives "GammaDPRT" and three digits, such as
// "GammaDPRT407".
std::string GeneratePassword(const std::string& first, const std::string& second)
{
    std::string out;
    const std::vector<std::string> a = words(first);
    for (size_t i = 0; i < a.size(); ++i) {
        if (i == 0)
            out += a[i];
        else
            out += a[i][0];
    }
    for (const std::string& w : words(second)) out += w[0];
    // Drops any digits already appended. A successful result has at least its digits, so empty can
    // only mean failure.
    if (!appendRandomDigits(&out, kDigits)) return {};
    return out;
}

int SetTutorPasswords(int all)
{
    std::vector<Tutor>& tutors = P().tutorArray;
    std::vector<NewPassword> fresh;
    std::string list;
    for (size_t i = 0; i < tutors.size(); ++i) {
        const Tutor& t = tutors[i];
        if (!all && !t.password.empty()) continue;
        std::string password = GeneratePassword(t.surname, t.name);
        if (password.empty()) {
            qmzLog(LOG_MAJOR, "No random source for passwords; no tutor password was changed");
            return -1;
        }
        // The list takes its copy before the password is moved away below. The number is the
        // position in the store, counted from 1, so skipped tutors leave gaps.
        list += std::to_string(i + 1) + ". " + t.surname + " " + t.name + ": " + password + "\n";
        fresh.push_back({i, std::move(password)});
    }
    return commitPasswords(
        TUTOR_PASSWORDS_FILE, list, fresh, [&](NewPassword& p) { tutors[p.index].password = std::move(p.password); },
        "tutor");
}

int SetGroupPasswords(int all)
{
    Map<Group>& groups = P().groupMap;
    std::vector<NewPassword> fresh;
    std::string list;
    for (int i = 0; i < groups.count(); ++i) {
        const Group* g = groups.at(i);
        if (!g || (!all && !g->password.empty())) continue;
        // Only the first comma splits the name: "Alpha 2, Beta" gives "Alpha2B" and the digits.
        // The space after the comma is dropped by words().
        const size_t comma = g->name.find(',');
        std::string password = comma == std::string::npos
                                   ? GeneratePassword(g->name, "")
                                   : GeneratePassword(g->name.substr(0, comma), g->name.substr(comma + 1));
        if (password.empty()) {
            qmzLog(LOG_MAJOR, "No random source for passwords; no group password was changed");
            return -1;
        }
        list += std::to_string(i + 1) + ". " + g->name + ": " + password + "\n";
        fresh.push_back({static_cast<size_t>(i), std::move(password)});
    }
    return commitPasswords(
        GROUP_PASSWORDS_FILE, list, fresh, [&](NewPassword& p) { groups.at(static_cast<int>(p.index))->password = std::move(p.password); },
        "group");
}
