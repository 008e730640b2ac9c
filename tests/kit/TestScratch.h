// Scratch folders named after the running GoogleTest test, under
// ::testing::TempDir(). Only for sources that link the test framework.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/Scratch.h"

namespace kit {

// "<kind>_<suite>_<test>" for the running test; just `kind` outside one.
inline std::string TestScratchName(const std::string& kind) {
    std::string name = kind;
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("_") + info->test_suite_name() + "_" + info->name();
    }
    return name;
}

// Where the running test's folder of that kind goes, and its name.
inline ScratchSpec TestScratch(const std::string& kind) {
    ScratchSpec spec;
    spec.name = TestScratchName(kind);
    spec.base = ::testing::TempDir();
    return spec;
}

// Whether the running test has failed so far, so that its files can be kept.
inline bool TestFailed() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info != nullptr && info->result() != nullptr && info->result()->Failed();
}

// The running test's folder of that kind, emptied and created; the test
// fails when it cannot be. The caller removes it.
inline std::filesystem::path FreshScratchFolder(const std::string& kind) {
    std::filesystem::path folder;
    std::string error;
    EXPECT_TRUE(MakeScratchFolder(TestScratch(kind), &folder, &error)) << error;
    return folder;
}

}  // namespace kit
