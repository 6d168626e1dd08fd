/*
 * Checks how passwords for tutors and groups are made, and the list files written with them.
 * FixedBytes swaps the global random source for a scripted queue, which makes the digits
 * predictable. The PasswordLists fixture starts each test without a project, and tests fill the
 * stores directly before calling SetTutorPasswords or SetGroupPasswords. Those runs don't script
 * the digits, so results are matched by prefix plus three digits and then compared with the list
 * file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <regex>

#include "model/passwords.h"
#include "model/project.h"
#include "model/services.h"
#include "platform/sys.h"
#include "support/testsupport.h"

using vt::test::LogCapture;
using vt::test::ScopedDataFolder;

namespace {

// Feeds fixed bytes; fails when they run out.
class FixedBytes {
public:
    explicit FixedBytes(std::deque<unsigned char> bytes) : bytes_(std::move(bytes))
    {
        // The lambda captures this, so the object must stay where it was built while the source is
        // installed. A request for more bytes than remain fails before anything is taken from the
        // queue.
        setPasswordRandomSource([this](unsigned char* b, size_t n) {
            if (bytes_.size() < n) return false;
            for (size_t i = 0; i < n; ++i) {
                b[i] = bytes_.front();
                bytes_.pop_front();
            }
            return true;
        });
    }
    ~FixedBytes() { setPasswordRandomSource({}); }

private:
    std::deque<unsigned char> bytes_;
};

class PasswordLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReplaceProject(nullptr);
        // IsProjectChanged is asserted below, so a flag left by an earlier test must not leak in.
        NeedToBeSaved(0);
    }
    void TearDown() override { ReplaceProject(nullptr); }

    static void addTutor(const std::string& surname, const std::string& name, const std::string& password)
    {
        Tutor t;
        t.id = static_cast<int>(P().tutorArray.size()) + 1;
        t.surname = surname;
        t.name = name;
        t.password = password;
        P().tutorArray.push_back(std::move(t));
    }
    static void addGroup(int id, const std::string& name, const std::string& password)
    {
        auto g = std::make_unique<Group>();
        g->id = id;
        g->name = name;
        g->password = password;
        AddElement(&P().groupMap, id, std::move(g));
    }

    ScopedDataFolder data;
};

bool hasDigitsSuffix(const std::string& password, const std::string& prefix)
{
    // regex_match must cover the whole string, so a fourth digit fails. The prefix goes into the
    // pattern unescaped and must hold no regex metacharacters.
    return std::regex_match(password, std::regex(prefix + "[0-9]{3}"));
}

}  // namespace

TEST(GeneratePassword, PrefixFromTheWordsThenThreeDigits)
{
    FixedBytes bytes({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The first surname word stays whole, and the later words and given names add their initials;
    // bytes 1, 2, 3 become the digits 123. Nine bytes serve three passwords.
    EXPECT_EQ(GeneratePassword("Novak Kralj", "Ana Marija"), "NovakKAM123");
    EXPECT_EQ(GeneratePassword("Horvat-Zupan", "Eva"), "HorvatZE456");
    EXPECT_EQ(GeneratePassword("  Kos  ", " Jan  Luka "), "KosJL789");
}

TEST(GeneratePassword, DigitsAreDrawnWithoutModuloBias)
{
    // 250..255 would favour the digits 0..5; they are drawn again.
    FixedBytes bytes({255, 250, 7, 253, 13, 249});
    // 255, 250 and 253 are skipped, while 7, 13 and 249 give 7, 3 and 9 modulo 10. The values 0 to
    // 249 cover each digit 25 times.
    EXPECT_EQ(GeneratePassword("A", ""), "A739");
}

TEST(GeneratePassword, NoRandomSourceGivesNoPassword)
{
    FixedBytes bytes({4});
    // One byte can't supply three digits, and the result is empty rather than a shorter password.
    EXPECT_EQ(GeneratePassword("A", "B"), "");
    setPasswordRandomSource({});
    EXPECT_TRUE(hasDigitsSuffix(GeneratePassword("Novak Kralj", "Ana Marija"), "NovakKAM"));
}

TEST_F(PasswordLists, TutorsWithoutPasswordGetOneAndAreListed)
{
    addTutor("Novak Kralj", "Ana Marija", "");
    addTutor("Kos", "Jan", "keep123");
    addTutor("Zupan", "Eva", "");
    ASSERT_EQ(SetTutorPasswords(0), 2);
    const auto& t = P().tutorArray;
    EXPECT_TRUE(hasDigitsSuffix(t[0].password, "NovakKAM"));
    EXPECT_EQ(t[1].password, "keep123");
    EXPECT_TRUE(hasDigitsSuffix(t[2].password, "ZupanE"));
    EXPECT_EQ(vt::test::readFile(data.file(TUTOR_PASSWORDS_FILE)),
              "1. Novak Kralj Ana Marija: " + t[0].password + "\n3. Zupan Eva: " + t[2].password + "\n");
    EXPECT_TRUE(IsProjectChanged());

    struct stat st{};
    ASSERT_EQ(stat(data.file(TUTOR_PASSWORDS_FILE).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Argument 1 replaces existing passwords too, so keep123 gives way; argument 0 above filled
    // just the two empty ones.
    ASSERT_EQ(SetTutorPasswords(1), 3);
    EXPECT_TRUE(hasDigitsSuffix(P().tutorArray[1].password, "KosJ"));
}

TEST_F(PasswordLists, GroupsSplitAtTheComma)
{
    addGroup(4, "1A, Mathematics", "");
    addGroup(9, "2B", "");
    addGroup(12, "3C", "old");
    ASSERT_EQ(SetGroupPasswords(0), 2);
    Group* a = GetElementById(&P().groupMap, 4);
    Group* b = GetElementById(&P().groupMap, 9);
    EXPECT_TRUE(hasDigitsSuffix(a->password, "1AM"));
    EXPECT_TRUE(hasDigitsSuffix(b->password, "2B"));
    EXPECT_EQ(GetElementById(&P().groupMap, 12)->password, "old");
    EXPECT_EQ(vt::test::readFile(data.file(GROUP_PASSWORDS_FILE)),
              "1. 1A, Mathematics: " + a->password + "\n2. 2B: " + b->password + "\n");
}

TEST_F(PasswordLists, UnwritableListChangesNoPasswordAndLogsNoSecret)
{
    addTutor("Kos", "Jan", "keep123");
    addTutor("Zupan", "Eva", "");
    addGroup(1, "1A", "");
    // This folder does not exist, so the lists can't be created, and both calls must fail without
    // touching a stored password, even with argument 1.
    vt::sys::setDataFolder(data.path() + "missing/folder/");
    LogCapture log;
    EXPECT_EQ(SetTutorPasswords(1), -1);
    EXPECT_EQ(SetGroupPasswords(1), -1);
    EXPECT_EQ(P().tutorArray[0].password, "keep123");
    EXPECT_EQ(P().tutorArray[1].password, "");
    EXPECT_EQ(GetElementById(&P().groupMap, 1)->password, "");
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_TRUE(log.contains("TutorPasswords.txt", LOG_MAJOR));
    EXPECT_TRUE(log.contains("GroupPasswords.txt", LOG_MAJOR));
    vt::sys::setDataFolder(data.path());
}

TEST_F(PasswordLists, LogsNeverCarryThePasswords)
{
    addTutor("Zupan", "Eva", "");
    addGroup(1, "1A", "");
    LogCapture log;
    ASSERT_EQ(SetTutorPasswords(0), 1);
    ASSERT_EQ(SetGroupPasswords(0), 1);
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log.entries().empty());
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find(P().tutorArray[0].password), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(GetElementById(&P().groupMap, 1)->password), std::string::npos) << e.message;
    }
}
