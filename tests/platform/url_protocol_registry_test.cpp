/*
 * Exercises registration of the tavrolo link scheme through a desktop entry file and the xdg-mime
 * command. A fake runner stands in for xdg-mime and keeps the current default handler in the
 * fixture, so a "default" call changes what the next "query" answers. Registration first compares
 * the entry on disk and the queried default with what this executable needs, and writes and sets
 * the default only when one of them differs. Every registry made by the fixture shares one folder
 * and one runner, which lets a second registry act as the next start.
 */
#include "platform/url_protocol_registry.h"

#include "support/await_task.h"
#include "support/fake_process_runner.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::platform {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeProcessRunner;

TEST(UrlProtocolRegistryTest, TheExecValueQuotesThePathByTheDesktopEntryRules)
{
    // A backslash is the longest case: one in the path becomes four in the entry, because the
    // value is unescaped twice when read, first as a string (four to two) and then as a quoted
    // argument (two to one). A percent sign is doubled so that it is not taken for a field code
    // such as %u.
    const struct
    {
        QString executable;
        // Empty when the path has no command form: here a newline, a tab or an empty path. The
        // newline case would otherwise add a second Exec line to the entry.
        std::optional<QString> exec;
    } cases[] = {
        {QStringLiteral("/opt/T B/tavrolo"), QStringLiteral(R"("/opt/T B/tavrolo" %u)")},
        {QStringLiteral(R"(/o"p`t$x/tavrolo)"), QStringLiteral(R"("/o\"p\`t\$x/tavrolo" %u)")},
        {QStringLiteral(R"(/opt/a\b)"), QStringLiteral(R"("/opt/a\\\\b" %u)")},
        {QStringLiteral("/opt/100%/tavrolo"), QStringLiteral(R"("/opt/100%%/tavrolo" %u)")},
        {QStringLiteral("/opt/a\nExec=evil"), std::nullopt},
        {QStringLiteral("/opt/a\tb"), std::nullopt},
        {QString(), std::nullopt},
    };

    for (const auto &c : cases)
        EXPECT_EQ(desktopExecValue(c.executable), c.exec) << c.executable.toStdString();
}

class DesktopRegistryTest : public ::testing::Test
{
protected:
    DesktopRegistryTest()
    {
        // Reads the fixture's fields at call time, so a test can change defaultHandler or
        // defaultFails between two calls and the next command sees it.
        runner->answer = [this](const QString &, const QStringList &arguments) {
            runtime::ProcessResult result;
            if (arguments.value(0) == QLatin1String("query")) {
                result.exitCode = defaultHandler.isEmpty() ? 1 : 0;
                // The name comes back with a line end, as from a real command, so a match with the
                // entry's file name has to ignore it.
                result.standardOutput = defaultHandler + '\n';
            } else {
                result.exitCode = defaultFails ? 4 : 0;
                result.standardError = defaultFails ? "xdg-mime: no writable folder\n" : "";
                // Only a successful call moves the default; after a failure the query keeps naming
                // the previous handler. Argument 1 is the desktop file name, as in "default
                // tavrolo-url-handler.desktop x-scheme-handler/tavrolo".
                if (!defaultFails)
                    defaultHandler = arguments.value(1).toUtf8();
            }
            return result;
        };
    }

    DesktopUrlProtocolRegistry registryFor(const QString &executable)
    {
        // Just the temporary root exists at this point, so registration has to create
        // share/applications itself.
        return DesktopUrlProtocolRegistry(
            {.applicationsFolder = folder.filePath(QStringLiteral("share/applications")),
             .executable = executable,
             .runner = runner});
    }

    QByteArray written(const DesktopUrlProtocolRegistry &registry) const
    {
        QFile file(registry.desktopFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    tavrolo::testing::LogCapture log;
    QTemporaryDir folder;
    std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
    QByteArray defaultHandler;
    bool defaultFails = false;
};

TEST_F(DesktopRegistryTest, TheFirstStartWritesAndRegistersTheHandlerTheNextOnlyQueries)
{
    auto registry = registryFor(QStringLiteral("/opt/T B/tavrolo"));
    EXPECT_TRUE(awaitTask(registry.registerProtocol()));
    EXPECT_EQ(written(registry),
              QByteArray("[Desktop Entry]\nType=Application\nName=Tavrolo\n"
                         "Exec=\"/opt/T B/tavrolo\" %u\nNoDisplay=true\n"
                         "MimeType=x-scheme-handler/tavrolo;\n"));
    // With no default set the query exits with 1, and that leads to the second call, which sets
    // it.
    ASSERT_EQ(runner->ran.size(), 2U);
    EXPECT_EQ(runner->ran[0],
              (FakeProcessRunner::Call{QStringLiteral("xdg-mime"),
                                       {QStringLiteral("query"),
                                        QStringLiteral("default"),
                                        QStringLiteral("x-scheme-handler/tavrolo")}}));
    EXPECT_EQ(runner->ran[1],
              (FakeProcessRunner::Call{QStringLiteral("xdg-mime"),
                                       {QStringLiteral("default"),
                                        QStringLiteral("tavrolo-url-handler.desktop"),
                                        QStringLiteral("x-scheme-handler/tavrolo")}}));
    EXPECT_EQ(runner->lastTimeout, std::chrono::seconds(10));

    // A mark in the entry shows whether the next start rewrites it.
    {
        QFile file(registry.desktopFilePath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("# kept\n");
    }
    runner->ran.clear();
    auto nextStart = registryFor(QStringLiteral("/opt/T B/tavrolo"));
    EXPECT_TRUE(awaitTask(nextStart.registerProtocol()));
    EXPECT_EQ(runner->ran.size(), 1U) << "one query";
    EXPECT_TRUE(written(nextStart).endsWith("# kept\n")) << "nothing written";
    EXPECT_TRUE(log.messages().contains(
        QStringLiteral("[UrlProtocolRegistry] Protocol already registered, skipping")));
}

TEST_F(DesktopRegistryTest, AnEntryForAnotherCopyOrAnotherDefaultIsRewrittenAndAFailureAnswersFalse)
{
    auto old = registryFor(QStringLiteral("/opt/old/tavrolo"));
    // Leaves a valid entry and default behind, so the checks on the moved copy below can fail only
    // because of the Exec line.
    ASSERT_TRUE(awaitTask(old.registerProtocol()));

    // Same file name, but it starts another executable (a case difference counts too).
    auto moved = registryFor(QStringLiteral("/opt/Old/tavrolo"));
    EXPECT_FALSE(awaitTask(moved.isProtocolRegistered()));
    EXPECT_TRUE(awaitTask(moved.registerProtocol()));
    EXPECT_TRUE(written(moved).contains("Exec=\"/opt/Old/tavrolo\" %u\n"));

    // Another program is the default handler.
    defaultHandler = "other-browser.desktop";
    // Here the entry already fits the executable; the foreign default alone makes the answer
    // false.
    EXPECT_FALSE(awaitTask(moved.isProtocolRegistered()));
    defaultFails = true;
    runner->ran.clear();
    EXPECT_FALSE(awaitTask(moved.registerProtocol()));
    // The query and the refused "default" call: a failure is not retried.
    EXPECT_EQ(runner->ran.size(), 2U);
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("[UrlProtocolRegistry] Failed to register the URL "
                                             "handler: xdg-mime: no writable folder")));

    // xdg-mime that cannot be run: false, logged.
    runner->answer = [](const QString &, const QStringList &) {
        runtime::ProcessResult result;
        result.failure = QStringLiteral("Could not start xdg-mime");
        return result;
    };
    EXPECT_FALSE(awaitTask(moved.registerProtocol()));

    // A path that cannot be written as a command writes nothing.
    runner->answer = {};
    // A folder of its own keeps the check for a missing file from finding the entry written
    // earlier in this test.
    auto broken =
        DesktopUrlProtocolRegistry({.applicationsFolder = folder.filePath(QStringLiteral("other")),
                                    .executable = QStringLiteral("/opt/a\nb"),
                                    .runner = runner});
    EXPECT_FALSE(awaitTask(broken.registerProtocol()));
    EXPECT_FALSE(QFile::exists(broken.desktopFilePath()));
}

} // namespace
} // namespace tavrolo::platform
