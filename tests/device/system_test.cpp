// The data directory and the system language as the environment decides them.
#include "engine/device/data_directory.hpp"
#include "engine/device/files.hpp"
#include "engine/device/game_names.hpp"
#include "engine/device/system_info.hpp"
#include "device/environment.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The game's data folder for one test; the names from before are put back.
class scoped_data_folder {
public:
    // The complete set of names is copied into m_saved before the body changes anything, because
    // the destructor restores the whole set and not just the folder.
    explicit scoped_data_folder(std::string folder) : m_saved(engine::device::current_game_names())
    {
        // Work starts from a copy, so only data_folder differs during the test and the other names
        // stay as they were.
        engine::device::game_names names = m_saved;
        names.data_folder = std::move(folder);
        engine::device::set_game_names(names);
    }
    // Runs on every way out of the scope, also when a fatal assertion leaves the test early, so a
    // test's folder name does not reach the next test.
    ~scoped_data_folder() { engine::device::set_game_names(m_saved); }

private:
    engine::device::game_names m_saved;
};

} // namespace

TEST(data_directory, follows_xdg_then_home)
{
    const scoped_data_folder folder("endfall");
    struct case_ {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    // nullopt stands for a variable that is not set. An empty XDG_DATA_HOME has to give the same
    // result as a missing one. The last two rows read the expected home from the account database,
    // since it differs from machine to machine.
    const case_ cases[] = {
        {"/srv/xdg", "/home/ann", "/srv/xdg/endfall"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/endfall"},
        {"", "/home/ann", "/home/ann/.local/share/endfall"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/endfall"}, // a relative XDG_DATA_HOME is ignored
        // Without a usable HOME the account's home directory is used.
        {std::nullopt, "relative/home", fs::path(::getpwuid(::getuid())->pw_dir) / ".local/share/endfall"},
        {std::nullopt, std::nullopt, fs::path(::getpwuid(::getuid())->pw_dir) / ".local/share/endfall"},
    };
    for (const case_& c : cases) {
        // Made anew for each row, so that no row depends on what an earlier one set.
        scoped_environment environment;
        environment.set("XDG_DATA_HOME", c.xdg);
        environment.set("HOME", c.home);
        EXPECT_EQ(engine::device::default_data_directory(), c.expected) << c.xdg.value_or("(unset)");
    }
}

// The game names the folder; without a name the files would land loose in the user's data folder.
TEST(data_directory, is_the_folder_the_game_names_and_none_without_a_name)
{
    scoped_environment environment;
    environment.set("XDG_DATA_HOME", "/srv/xdg");
    {
        const scoped_data_folder folder("other_game");
        EXPECT_EQ(engine::device::default_data_directory(), fs::path("/srv/xdg/other_game"));
    }
    // The inner scope has already ended and restored the names, so this object is the only
    // override. With an empty folder the call must throw and not return /srv/xdg itself.
    const scoped_data_folder unnamed("");
    EXPECT_THROW(engine::device::default_data_directory(), std::logic_error);
}

TEST(data_directory, is_created_when_missing_and_override_wins)
{
    const scoped_data_folder folder("endfall");
    const fs::path base = fs::path(testing::TempDir()) / "endfall_data_directory_test";
    // Leftovers of an earlier run would let the is_directory checks pass without anything having
    // been created.
    fs::remove_all(base);
    scoped_environment environment;
    environment.set("XDG_DATA_HOME", (base / "xdg").string());

    // Neither xdg nor endfall exists at this point, so the call has to create both levels as well
    // as return the path.
    EXPECT_EQ(engine::device::data_directory(), base / "xdg" / "endfall");
    EXPECT_TRUE(fs::is_directory(base / "xdg" / "endfall"));

    // XDG_DATA_HOME is still set here, so getting this path back shows that the override comes
    // first.
    engine::device::set_data_directory(base / "chosen" / "deeper");
    EXPECT_EQ(engine::device::data_directory(), base / "chosen" / "deeper");
    EXPECT_TRUE(fs::is_directory(base / "chosen" / "deeper"));

    // A relative --data-dir is taken from the working directory and given back absolute.
    const fs::path before = fs::current_path();
    // base exists by now because the calls above created folders inside it; current_path throws
    // for a missing directory.
    fs::current_path(base);
    engine::device::set_data_directory("relative/./data");
    // Paths compare element by element, so a "." left in the result would make this fail.
    EXPECT_EQ(engine::device::data_directory(), base / "relative" / "data");
    EXPECT_TRUE(fs::is_directory(base / "relative" / "data"));
    // The working directory has to leave base before remove_all deletes it, or later tests would
    // run from a folder that is gone.
    fs::current_path(before);

    // A file where the directory should be is reported, not silently used.
    engine::device::write_file_atomic(base / "taken", "x");
    // Setting the path is expected to succeed; the error comes from data_directory() when it needs
    // a directory there.
    engine::device::set_data_directory(base / "taken");
    EXPECT_THROW(engine::device::data_directory(), engine::device::file_error);
    // The override is global and would otherwise outlast this test, pointing into the folder
    // removed next.
    engine::device::set_data_directory({});
    fs::remove_all(base);
}

TEST(system_language, comes_from_the_first_locale_variable_set)
{
    struct case_ {
        std::optional<std::string> all, messages, lang;
        std::string expected;
    };
    // The fields are in order of precedence. Empty values are passed over, so "", "", "de_DE"
    // gives "de". The territory, encoding and modifier are dropped, and "EN_us" comes out in lower
    // case. "POSIX" in LC_ALL counts as set: it gives no language and LANG's "ru_RU" is not
    // consulted.
    const case_ cases[] = {
        {std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru"},
        {std::nullopt, "uk_UA.UTF-8", "en_GB.UTF-8", "uk"},
        {"be_BY@latin", "uk_UA.UTF-8", "en_GB.UTF-8", "be"},
        {"", "", "de_DE", "de"},
        {std::nullopt, std::nullopt, "EN_us", "en"},
        {std::nullopt, std::nullopt, "C.UTF-8", ""},
        {"POSIX", std::nullopt, "ru_RU", ""},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const case_& c : cases) {
        scoped_environment environment;
        environment.set("LC_ALL", c.all);
        environment.set("LC_MESSAGES", c.messages);
        environment.set("LANG", c.lang);
        // LANGUAGE outranks an ordinary locale, so a value from the tester's own session would
        // change the results of this table.
        environment.set("LANGUAGE", std::nullopt);
        EXPECT_EQ(engine::device::system_language(), c.expected) << c.lang.value_or("(unset)");
    }
}

TEST(system_language, takes_the_first_language_of_language_unless_the_locale_is_c)
{
    struct case_ {
        std::optional<std::string> lang, language;
        std::string expected;
    };
    // In ":C:be" the first entry is empty and the second is C, so the third decides. When LANGUAGE
    // yields nothing, as with "" or "C", the answer falls back to LANG. With no locale set at all,
    // LANGUAGE is ignored just as under C.
    const case_ cases[] = {
        {"en_US.UTF-8", "ru:en", "ru"}, {"en_US.UTF-8", "uk_UA:ru", "uk"},
        {"en_US.UTF-8", ":C:be", "be"}, // entries that name no language are passed over
        {"en_US.UTF-8", "", "en"},      {"en_US.UTF-8", "C", "en"},
        {"C.UTF-8", "ru:en", ""}, // the C locale shows no translation, whatever LANGUAGE says
        {std::nullopt, "ru", ""},
    };
    for (const case_& c : cases) {
        scoped_environment environment;
        // Both variables outrank LANG, so they are unset to leave the decision to the row's two
        // values.
        environment.set("LC_ALL", std::nullopt);
        environment.set("LC_MESSAGES", std::nullopt);
        environment.set("LANG", c.lang);
        environment.set("LANGUAGE", c.language);
        EXPECT_EQ(engine::device::system_language(), c.expected) << c.language.value_or("(unset)");
    }
}
