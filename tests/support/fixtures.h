#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::testing {

/// The recorded-file corpus folder $TAVROLO_FIXTURES_DIR; empty when it is not set (the test
/// scripts set it when the folder lies beside the clone).
[[nodiscard]] QString corpusDir();

/// The project's own copies of recorded files (tests/fixtures).
[[nodiscard]] QString carriedFixturesDir();

/// Path of a recorded file, e.g. fixturePath("python-fitparse/nick.fit"): the project's copy
/// when it carries one, else the file in the corpus folder (which may be absent or unset).
[[nodiscard]] QString fixturePath(const QString &relative);

/// The path that is missing when `relative` cannot be read, for a skip message.
[[nodiscard]] std::optional<QString> missingFixture(const QString &relative);

/// The corpus folder when it is missing.
[[nodiscard]] std::optional<QString> missingCorpus();

} // namespace tavrolo::testing

/// Skips the running test, naming the missing path, when a recorded file is not at hand.
#define TAVROLO_REQUIRE_FIXTURE(relative)                                                          \
    do {                                                                                           \
        if (const auto missing_ = ::tavrolo::testing::missingFixture(relative))                    \
            GTEST_SKIP() << "recorded file missing: " << missing_->toStdString();                  \
    } while (false)

/// Skips the running test, naming the folder, when the whole corpus folder is not at hand.
#define TAVROLO_REQUIRE_CORPUS()                                                                   \
    do {                                                                                           \
        if (const auto missing_ = ::tavrolo::testing::missingCorpus())                             \
            GTEST_SKIP() << "recorded-file corpus folder missing: " << missing_->toStdString();    \
    } while (false)
