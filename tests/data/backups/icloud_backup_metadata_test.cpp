/*
 * Covers the JSON form of ICloudBackupMetadata, its comparison and text form, and the helpers that
 * derive file names and compare checksums. One complete document, fullText, serves both as input
 * and as the exact expected output, and several tests copy the value read from it and change a
 * single field to see what that affects. Malformed input is reported through one exception type,
 * BackupMetadataFormatError.
 */
#include "data/backups/icloud_backup_metadata.h"

#include "data/backups/restore_icloud_backup_use_case.h"

#include <gtest/gtest.h>

namespace tavrolo::backups {
namespace {

using common::DateTime;

// The keys stand in the order in which they are written, and the timestamp has its milliseconds,
// because the text must survive a round trip unchanged. The raw string is split only to give the
// checksum its own line.
const char *const fullText =
    R"({"deviceId":"mac-1","timestamp":"2025-03-07T08:15:02.000Z","dbChecksum":")"
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
    R"(","dbSizeBytes":4096,"schemaVersion":44,"deviceName":"Desk","hasDuckDB":true,)"
    R"("duckDbChecksum":"ab","duckDbSizeBytes":12288})";

TEST(ICloudBackupMetadataTest, JsonRoundTripKeepsFieldOrderAndOmitsUnsetOptionals)
{
    const ICloudBackupMetadata full = ICloudBackupMetadata::fromJsonString(fullText);
    EXPECT_EQ(full.toJsonString(), fullText);
    EXPECT_EQ(full.timestamp, DateTime::utc(2025, 3, 7, 8, 15, 2));
    EXPECT_EQ(full.duckDbSizeBytes, 12288);

    // Without the trailing Z the timestamp is local time and is written back without it. A null
    // device name reads as unset and its key is then left out, while the missing hasDuckDB becomes
    // false and is written.
    const ICloudBackupMetadata minimal = ICloudBackupMetadata::fromJsonString(
        R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02.000","dbChecksum":"x",)"
        R"("dbSizeBytes":1,"schemaVersion":3,"deviceName":null})");
    EXPECT_FALSE(minimal.hasDuckDB);
    EXPECT_FALSE(minimal.deviceName.has_value());
    EXPECT_FALSE(minimal.timestamp.isUtc());
    EXPECT_EQ(minimal.toJsonString(),
              R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02.000","dbChecksum":"x",)"
              R"("dbSizeBytes":1,"schemaVersion":3,"hasDuckDB":false})");
}

TEST(ICloudBackupMetadataTest, MalformedTextsAreRefused)
{
    // Most entries are valid apart from one field. Numbers are not coerced from text or rounded
    // from 1.5, and 18446744073709551615 is refused because it is beyond the signed 64-bit range.
    const char *const cases[] = {
        R"({"timestamp":"2025-03-07T08:15:02Z","dbChecksum":"x","dbSizeBytes":1,"schemaVersion":1})",
        R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02Z","dbChecksum":"x","dbSizeBytes":"1","schemaVersion":1})",
        R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02Z","dbChecksum":"x","dbSizeBytes":1.5,"schemaVersion":1})",
        R"({"deviceId":"d","timestamp":"yesterday","dbChecksum":"x","dbSizeBytes":1,"schemaVersion":1})",
        R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02Z","dbChecksum":"x","dbSizeBytes":1,"schemaVersion":1,"hasDuckDB":"yes"})",
        R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02Z","dbChecksum":"x","dbSizeBytes":18446744073709551615,"schemaVersion":1})",
        R"([1, 2])",
        R"({"deviceId":)",
        "",
    };
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)ICloudBackupMetadata::fromJsonString(text), BackupMetadataFormatError);
    }
}

TEST(ICloudBackupMetadataTest, EqualityHashAndTextCoverEveryField)
{
    const ICloudBackupMetadata base = ICloudBackupMetadata::fromJsonString(fullText);
    ICloudBackupMetadata local = base;
    // This is the same instant expressed in local time. It still compares unequal, so equality
    // looks at more than the moment.
    local.timestamp = base.timestamp.toLocal();
    ICloudBackupMetadata otherDuckDb = base;
    otherDuckDb.duckDbChecksum = QStringLiteral("cd");
    EXPECT_EQ(base, ICloudBackupMetadata::fromJsonString(fullText));
    EXPECT_EQ(base.hash(), ICloudBackupMetadata::fromJsonString(fullText).hash());
    EXPECT_NE(base, local);
    EXPECT_NE(base, otherDuckDb);
    // The text form leaves out the DuckDB checksum, so two values that differ only there are
    // unequal yet print the same.
    EXPECT_EQ(base.toString(),
              QStringLiteral("ICloudBackupMetadata(deviceId: mac-1, timestamp: 2025-03-07 "
                             "08:15:02.000Z, dbChecksum: "
                             "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef, "
                             "dbSizeBytes: 4096, schemaVersion: 44, deviceName: Desk, hasDuckDB: "
                             "true, duckDbSizeBytes: 12288)"));
    EXPECT_EQ(
        (LocalFileMetadata{DateTime::utc(2025, 1, 2), 7}).toString(),
        QStringLiteral("LocalFileMetadata(timestamp: 2025-01-02 00:00:00.000Z, sizeBytes: 7)"));
}

TEST(ICloudBackupMetadataTest, FileNamesComeFromTheTimestampFieldsAsTheyStand)
{
    const auto utc = ICloudBackupMetadata::fromJsonString(
        R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02.000Z","dbChecksum":"x","dbSizeBytes":1,"schemaVersion":1})");
    const auto local = ICloudBackupMetadata::fromJsonString(
        R"({"deviceId":"d","timestamp":"2025-03-07T08:15:02.000","dbChecksum":"x","dbSizeBytes":1,"schemaVersion":1})");
    // The clock fields go into the name without any zone conversion. The UTC and the local
    // timestamp both read 08:15:02 and therefore give the same name, whatever zone the machine is
    // in.
    EXPECT_EQ(backupSqliteFileName(utc.timestamp),
              QStringLiteral("tavrolo_backup_2025-03-07_081502.sqlite"));
    EXPECT_EQ(backupSqliteFileName(local.timestamp),
              QStringLiteral("tavrolo_backup_2025-03-07_081502.sqlite"));
    EXPECT_EQ(duckDbBackupFileName(QStringLiteral("tavrolo_backup_2025-03-07_081502.sqlite")),
              QStringLiteral("tavrolo_backup_2025-03-07_081502.duckdb"));
    // A checksum text has 64 characters and no capitals, which is stricter than the comparison
    // tested below.
    EXPECT_TRUE(isChecksumText(QString(64, u'a')));
    EXPECT_FALSE(isChecksumText(QString(64, u'A')));
    EXPECT_FALSE(isChecksumText(QString(63, u'a')));
}

// Another writer may spell the digest in capitals: it is still the same file.
TEST(ICloudBackupMetadataTest, ChecksumsCompareInEitherCase)
{
    EXPECT_TRUE(isSameChecksum(QStringLiteral("ab12EF"), QStringLiteral("AB12ef")));
    EXPECT_FALSE(isSameChecksum(QStringLiteral("ab12ef"), QStringLiteral("ab12e0")));
    // Two missing checksums count as the same, but a missing one never matches a present one.
    EXPECT_TRUE(isSameChecksum(std::optional<QString>(), std::optional<QString>()));
    EXPECT_FALSE(isSameChecksum(std::optional<QString>(), QStringLiteral("ab")));

    ICloudBackupMetadata applied = ICloudBackupMetadata::fromJsonString(fullText);
    ICloudBackupMetadata backup = applied;
    backup.duckDbChecksum = QStringLiteral("AB");
    // The DuckDB comparison follows the same rule, so "ab" and "AB" do not make the backup look
    // different from what was applied.
    EXPECT_TRUE(hasSameAppliedDuckDb(applied, backup));
}

} // namespace
} // namespace tavrolo::backups
