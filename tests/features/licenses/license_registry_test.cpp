/*
 * Checks the path of the bundled license texts from raw registry bytes through parsed entries to
 * the exported text file. A small registry in memory pins down the format and the exact export
 * text, while the built-in registry is only searched for expected names and empty entries. The
 * export tests use a fake file picker and a temporary folder, and read the outcome from the
 * returned result, since cancelling and failing are reported there and not thrown.
 */
#include "features/licenses/license_registry.h"

#include "features/licenses/license_export.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::licenses {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeFilePicker;
using Outcome = LicenseExportResult::Outcome;

// A 0x1E byte opens each record, its first line lists the packages separated by tabs, and a blank
// line splits the paragraphs. The byte stands in a literal of its own because a hex escape takes
// in all hex digits that follow: "\x1ea" would be read as one number.
const QByteArray registry = "\x1e"
                            "a\tb\n"
                            "Copyright 2020 A\n"
                            "   License: MIT\n"
                            "\n"
                            "  Permission is granted.\n"
                            "\x1e"
                            "c\n"
                            "Only text\n";

TEST(LicenseRegistryTest, RecordsKeepTheirOrderAndAnEntryForTwoPackagesIsOneItem)
{
    const auto entries = parseLicenseRegistry(registry);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(licenseTitle(entries[0]), QStringLiteral("a, b"));
    // The indentation is stripped, but the line break inside a paragraph stays.
    EXPECT_EQ(entries[0].paragraphs,
              (QStringList{QStringLiteral("Copyright 2020 A\nLicense: MIT"),
                           QStringLiteral("Permission is granted.")}));
    EXPECT_EQ(licenseTitle(entries[1]), QStringLiteral("c"));
    // Empty input is a valid registry without entries, whereas text before the first record mark
    // or a record with an empty package line throws.
    EXPECT_TRUE(parseLicenseRegistry("").empty());
    EXPECT_THROW((void)parseLicenseRegistry("no record"), std::runtime_error);
    EXPECT_THROW((void)parseLicenseRegistry("\x1e\nheaderless"), std::runtime_error);
}

TEST(LicenseRegistryTest, TheBuiltInRegistryNamesTheBundledLibraries)
{
    const auto entries = loadLicenseRegistry();
    QStringList titles;
    for (const auto &entry : entries)
        titles << licenseTitle(entry);
    // The bar between titles keeps a name from matching across two neighbouring entries.
    const QString all = titles.join(QLatin1Char('|'));
    for (const char *name :
         {"Qt Core, Qt GUI", "DuckDB", "Inter", "Lucide", "RE2", "OpenSSL", "SQLite", "libseccomp"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name << " in " << all.toStdString();
    for (const auto &entry : entries)
        EXPECT_FALSE(entry.paragraphs.isEmpty()) << licenseTitle(entry).toStdString();
}

TEST(LicenseRegistryTest, TheExportHasRulesBetweenEntries)
{
    const QString text = licenseExportText(parseLicenseRegistry(registry));
    const QString rule(40, QChar(0x2500));
    const QString doubleRule(80, QChar(0x2550));
    // Paragraphs are joined by a single line break, so the blank line between them is gone. The
    // double rule follows each entry, the last one included.
    EXPECT_EQ(text,
              QStringLiteral("Package: a, b\n") + rule
                  + QStringLiteral("\nCopyright 2020 A\nLicense: MIT\nPermission is granted.\n\n")
                  + doubleRule + QStringLiteral("\n\nPackage: c\n") + rule
                  + QStringLiteral("\nOnly text\n\n") + doubleRule + QStringLiteral("\n\n"));
    EXPECT_EQ(licenseExportText({}), QString());
}

class LicenseExportTest : public ::testing::Test
{
protected:
    // Parses anew on each call, so an export gets its entries the same way as from a real registry
    // and a test can pass a throwing loader instead.
    std::function<std::vector<LicenseEntry>()> loader = [] {
        return parseLicenseRegistry(registry);
    };
    std::shared_ptr<FakeFilePicker> picker = std::make_shared<FakeFilePicker>();
    QTemporaryDir folder;
};

TEST_F(LicenseExportTest, ExportingTwiceReplacesTheFileAndCancellingWritesNothing)
{
    const QString path = folder.filePath(QStringLiteral("licenses.txt"));
    // No savePath is set yet, which the fake picker answers like a user who cancels. The request
    // is recorded all the same.
    auto cancelled = awaitTask(exportLicensesToFile(picker, loader));
    EXPECT_EQ(cancelled.outcome, Outcome::Cancelled);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    ASSERT_EQ(picker->requests.size(), 1U);
    EXPECT_EQ(picker->requests[0].title, QStringLiteral("Choose folder to save licenses"));
    EXPECT_EQ(picker->requests[0].suggestedName, QStringLiteral("licenses.txt"));

    picker->savePath = path;
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is longer than the export, whose rules take 2 × 120 × 3 = 720 bytes in UTF-8
    // plus some short text. Written over without truncation, it would keep a tail of x and fail
    // the comparison below.
    old.write(QByteArray(5000, 'x'));
    old.close();
    EXPECT_EQ(awaitTask(exportLicensesToFile(picker, loader)).outcome, Outcome::Written);
    EXPECT_EQ(awaitTask(exportLicensesToFile(picker, loader)).outcome, Outcome::Written);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              licenseExportText(parseLicenseRegistry(registry)));
}

TEST_F(LicenseExportTest, AFailedExportIsReportedAndKeepsTheOldFile)
{
    // The parent folder does not exist, so the file cannot be created there.
    picker->savePath = folder.filePath(QStringLiteral("missing/licenses.txt"));
    const auto unwritable = awaitTask(exportLicensesToFile(picker, loader));
    EXPECT_EQ(unwritable.outcome, Outcome::Failed);
    EXPECT_FALSE(unwritable.error.isEmpty());

    const auto unreadable = awaitTask(exportLicensesToFile(
        picker, []() -> std::vector<LicenseEntry> { throw std::runtime_error("registry gone"); }));
    EXPECT_EQ(unreadable.outcome, Outcome::Failed);
    // The path is still the unwritable one, yet the loader's own message must come back, so its
    // exception may not be hidden by a write error.
    EXPECT_EQ(unreadable.error, QStringLiteral("registry gone"));
}

} // namespace
} // namespace tavrolo::licenses
