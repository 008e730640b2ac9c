// Scratch folders of the tests, one per test and process under
// ::testing::TempDir() so that tests can run in parallel, and native paths
// written in game notation.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// "<temp>/zarnoth_<kind>_<pid>_<suite>_<test>" for the running test, with
// every character but letters, digits, '_' and '-' made '_'; emptied and
// created. The fixture removes it when the test ends.
inline std::filesystem::path FreshScratchFolder(const std::string& kind) {
    std::string name = "zarnoth_" + kind + "_" + std::to_string(::getpid());
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("_") + info->test_suite_name() + "_" + info->name();
    }
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) {
            c = '_';
        }
    }
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    EXPECT_FALSE(error) << "cannot create " << folder << ": " << error.message();
    return folder;
}

// A native path in game notation: every '/' becomes '\'.
inline std::string GameNotation(std::string native) {
    for (char& c : native) {
        if (c == '/') {
            c = '\\';
        }
    }
    return native;
}
