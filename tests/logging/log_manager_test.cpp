/*
 * Tests the daily log file, the printed form of an event and the zip archive made from the log
 * files. LogManager is one object for the whole process, so its fixture resets it around each test
 * and replaces its clock with a field the test can move. Lines enter through getLogger, and the
 * tests read them back from a temporary folder. The archive tests leave the manager alone and
 * write the log files themselves.
 */
#include "logging/log_manager.h"

#include "logging/application_log_share_service.h"
#include "logging/log_format.h"
#include "logging/log_outputs.h"
#include "support/file_io.h"
#include "support/temp_app_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <zip.h>

namespace tavrolo::logging {
namespace {

// Reads the date as local time, as the written lines do, so the expected texts hold in any time
// zone. The milliseconds are scaled to microseconds before the rest is added: 123456 on top of
// 07:05:09 prints as 07:05:09.123456.
qint64 localMicros(int y, int mo, int d, int h, int mi, int s, int micros)
{
    const QDateTime local(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
    return local.toMSecsSinceEpoch() * 1000 + micros;
}

// Latin-1 maps each byte to one character, so the size of the text equals the size of the file,
// which the test of the daily cap relies on.
QString readAll(const QString &path)
{
    return QString::fromLatin1(tavrolo::testing::readFileBytes(path));
}

class LogManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogManager::instance().reset();
        // Captures the fixture, not a value, so a test that assigns to `now` moves the clock for
        // the lines that follow.
        LogManager::instance().setTimeSource([this] { return now; });
    }

    void TearDown() override
    {
        // The clock function points into this fixture and must be gone before the fixture is. The
        // members are destroyed only after TearDown, so the folder still exists while the manager
        // resets.
        LogManager::instance().setTimeSource({});
        LogManager::instance().reset();
    }

    tavrolo::testing::TempAppFolder folder;
    qint64 now = localMicros(2025, 3, 1, 7, 5, 9, 123456);
};

TEST_F(LogManagerTest, MainWindowAppendsInfoLinesToTheDailyFile)
{
    LogManager::instance().initialize(false);
    const QString path = folder.filePath(QStringLiteral("logs/tavrolo_logs_2025-03-01.txt"));
    EXPECT_EQ(LogManager::instance().logFilePath(), path);

    getLogger().debug(QStringLiteral("not written"));
    // The file appears with the first line written, not at initialisation, so a debug event leaves
    // no empty file behind.
    EXPECT_FALSE(QFile::exists(path)) << "debug events write nothing";

    getLogger().info(QStringLiteral("Dependencies initialized"));
    EXPECT_EQ(readAll(path),
              QStringLiteral("2025-03-01 07:05:09.123456 INFO [I] Dependencies initialized\n"));
}

TEST_F(LogManagerTest, FileLinesKeepOnlyPrintableAscii)
{
    LogManager::instance().initialize(false);
    // With no microseconds the time is printed with three decimals, ".000", instead of the six
    // seen in the test before.
    now = localMicros(2025, 3, 1, 7, 5, 9, 0);
    // Both "ä" and the tab are dropped without a replacement, so the word becomes "Stila". The
    // colour codes go as whole sequences; removing only the escape character would leave "[31m" in
    // the line.
    getLogger().info(QStringLiteral("S\u00e4\u00e4\ttila \x1B[31mred\x1B[0m done\x1B[2K"));
    getLogger().error(QStringLiteral("Failed"),
                      QStringLiteral("bad\nthing"),
                      QStringLiteral("#0 main\n#1 start\n"));
    const QStringList lines =
        readAll(LogManager::instance().logFilePath()).split(QLatin1Char('\n'));
    // Two lines and the empty piece after the last line break make three. Line breaks inside the
    // error and the trace are removed, which keeps each event on one line.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("2025-03-01 07:05:09.000 INFO [I] Stila red done"));
    EXPECT_EQ(lines[1],
              QStringLiteral("2025-03-01 07:05:09.000 ERROR [E] Failed Error: badthing "
                             "StackTrace: #0 main#1 start"));
}

TEST_F(LogManagerTest, DeletedLogsFolderIsCreatedAgain)
{
    LogManager::instance().initialize(false);
    getLogger().warning(QStringLiteral("first"));
    QDir(folder.filePath(QStringLiteral("logs"))).removeRecursively();
    getLogger().info(QStringLiteral("second"));
    EXPECT_TRUE(
        readAll(LogManager::instance().logFilePath()).endsWith(QStringLiteral("[I] second\n")));
}

// A flood of lines stops at the day's cap with one line saying so, lines already in the file
// count, and the next day writes again.
TEST_F(LogManagerTest, ADaysLinesStopAtTheDailyCapWithOneNotice)
{
    const QString path = folder.filePath(QStringLiteral("logs/tavrolo_logs_2025-03-01.txt"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The inner scope closes the file, so its 401 bytes are on disk before the logger looks at
        // the same path.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(QByteArray(400, 'e') + '\n');
    }
    // Sets the logger by hand instead of calling initialize, to give it a cap of 2000 bytes that a
    // short loop can reach.
    LogManager::instance().useLogger(
        std::make_unique<Logger>(LogLevel::Info, std::make_shared<CustomLogOutput>(path, 2000)));
    int streamed = 0;
    const auto connection = QObject::connect(
        &LogManager::instance(), &LogManager::logEvent, [&streamed] { ++streamed; });
    for (int i = 0; i < 10'000; ++i)
        getLogger().warning(QStringLiteral("HTTP API: Invalid credentials for user \"u\""));
    QString text = readAll(path);
    // The extra 200 leaves room for the notice itself, which is written once the cap has stopped
    // the ordinary lines.
    EXPECT_LE(text.size(), 2000 + 200);
    EXPECT_EQ(text.count(QStringLiteral("limit of 0.002 MB for the day")), 1);
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("its further lines are left out")));
    // The 400 bytes of the earlier run and what fitted beside them; nothing left out streams.
    EXPECT_EQ(streamed, text.count(QStringLiteral("Invalid credentials")));
    // About 1600 bytes remain beside the earlier 401, and a line takes roughly 80, so some 20 of
    // the 10,000 fit.
    EXPECT_LT(streamed, 30);

    // Only the clock moves. The path was fixed when the output was made, so the new day's line
    // lands in the same file and shows that the cap counts by day.
    now = localMicros(2025, 3, 2, 0, 0, 1, 0);
    getLogger().info(QStringLiteral("a new day"));
    text = readAll(path);
    EXPECT_TRUE(text.endsWith(QStringLiteral("[I] a new day\n")));
    // The handler refers to a local counter, while the manager lives on after this test.
    QObject::disconnect(connection);
}

TEST_F(LogManagerTest, SecondaryWindowWritesNoFile)
{
    // Passing true marks a secondary window. Even an error then leaves no path and no folder.
    LogManager::instance().initialize(true);
    getLogger().error(QStringLiteral("only console"));
    EXPECT_TRUE(LogManager::instance().logFilePath().isEmpty());
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("logs"))).exists());
}

TEST_F(LogManagerTest, TheConsoleLoggerBeforeInitialisationStaysTheSameObject)
{
    // Callers keep the reference across later calls (a function that logs a few times, a
    // worker logging meanwhile); a fresh logger per call would leave it dangling.
    Logger &first = getLogger();
    Logger &second = getLogger();
    EXPECT_EQ(&first, &second);
    first.debug(QStringLiteral("still usable"));
}

TEST(LogFormatTest, PrintedLinesLeaveOutBlankTracesAndTracesBelowWarning)
{
    // The error is printed at this level, but the trace is left out because Info lies below
    // Warning.
    LogEvent info{LogLevel::Info, QStringLiteral("m"), QStringLiteral("e"), QStringLiteral("t")};
    EXPECT_EQ(printedLines(info),
              (QStringList{QStringLiteral("[I] m"), QStringLiteral("Error: e")}));
    // A warning may print its trace, but this one is only white space, and an absent error adds no
    // line either.
    LogEvent warning{LogLevel::Warning, QStringLiteral("m"), std::nullopt, QStringLiteral("  \n")};
    EXPECT_EQ(printedLines(warning), QStringList{QStringLiteral("[W] m")});
}

class LogArchiveTest : public ::testing::Test
{
protected:
    void write(const QString &name, const QByteArray &bytes)
    {
        tavrolo::testing::writeFile(app.filePath(QStringLiteral("logs/") + name), bytes);
    }

    QTemporaryDir app;
    QTemporaryDir temp;
    // Declared after both folders because its initialiser asks them for their paths, and members
    // are built in the order of declaration.
    ApplicationLogShareService service{app.path(), temp.path()};
};

TEST_F(LogArchiveTest, NoLogsFolderOrNoMatchingFileIsNoApplicationLogs)
{
    EXPECT_THROW((void)service.createArchive(1), NoApplicationLogsException);
    write(QStringLiteral("notes.txt"), "x");
    // The month and day lack their leading zeros, so the name does not count as a daily file. A
    // folder with only such files is treated like a missing one.
    write(QStringLiteral("tavrolo_logs_2025-3-1.txt"), "x");
    EXPECT_THROW((void)service.createArchive(1), NoApplicationLogsException);
}

TEST_F(LogArchiveTest, ArchiveHoldsTheDailyFilesInPathOrderWithMode0644)
{
    // Written with the later day first, so that the order in the archive cannot come from the
    // order of creation.
    write(QStringLiteral("tavrolo_logs_2025-03-02.txt"), "second day\n");
    write(QStringLiteral("tavrolo_logs_2025-03-01.txt"), "first day\n");
    write(QStringLiteral("notes.txt"), "not included");
    // The number passed in becomes part of the archive's name, which lets the test know the name
    // beforehand.
    const QString path = service.createArchive(1740812709123);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("tavrolo_logs_1740812709123.zip"));

    int error = 0;
    zip_t *archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 2);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "tavrolo_logs_2025-03-01.txt");
    EXPECT_STREQ(zip_get_name(archive, 1, 0), "tavrolo_logs_2025-03-02.txt");
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, 0, 0, &system, &attributes);
    EXPECT_EQ(system, ZIP_OPSYS_UNIX);
    // For Unix entries the file mode sits in the upper 16 bits of the attributes. The shift brings
    // it down and the mask leaves out the file type, so only the permissions are compared.
    EXPECT_EQ((attributes >> 16) & 0777, 0644U);
    zip_file_t *entry = zip_fopen_index(archive, 1, 0);
    ASSERT_NE(entry, nullptr);
    char buffer[64] = {};
    const auto read = zip_fread(entry, buffer, sizeof buffer);
    // Only the bytes read are compared; the rest of the buffer is zeros.
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(read)), QByteArray("second day\n"));
    zip_fclose(entry);
    zip_close(archive);
}

} // namespace
} // namespace tavrolo::logging
