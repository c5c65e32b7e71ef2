// Links: only http, https and mailto are opened, and the URL reaches the opener as one argument.
#include "engine/device/url.hpp"
#include "engine/device/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(open_url, accepts_only_web_and_mail_links)
{
    struct case_ {
        const char* url;
        bool openable;
    };
    const case_ cases[] = {
        {"https://play.example.com/store/apps/details?id=endfall&hl=en", true},
        {"HTTP://example.com", true},
        {"mailto:maker@example.com?subject=Endfall", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:/example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"", false},
    };
    for (const case_& c : cases) EXPECT_EQ(engine::device::is_openable_url(c.url), c.openable) << c.url;
    // The opening call makes the check itself and reports a refusal as false.
    EXPECT_FALSE(engine::device::open_url("file:///etc/passwd"));
}

TEST(open_url, passes_the_url_as_one_argument_without_a_shell)
{
    const fs::path dir = fs::path(testing::TempDir()) / "endfall_url_test";
    // A record or marker left by an earlier run would decide the checks below, so the folder
    // starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path opener = dir / "opener";
    const fs::path record = dir / "record";
    const fs::path marker = dir / "marker";
    // The opener writes how many arguments it got and the first one.
    engine::device::write_file_atomic(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + "'\n");
    ::chmod(opener.c_str(), 0755);

    // Dollar, parentheses, backticks, ampersand and semicolon mean something to a shell; the
    // record must show them unchanged.
    const std::string url = "https://example.com/?q=$(touch%20" + marker.string() + ")&x=`id`;echo";
    // The record is read right after this call, so the opener must have finished when it returns.
    ASSERT_TRUE(engine::device::open_url_with(opener.c_str(), url, true));
    EXPECT_EQ(engine::device::read_file(record), "1|" + url);
    EXPECT_FALSE(fs::exists(marker));

    // A program that cannot be started gives false, not an exception.
    EXPECT_FALSE(engine::device::open_url_with((dir / "no-such-program").c_str(), "https://example.com", true));
    fs::remove_all(dir);
}
