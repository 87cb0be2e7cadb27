/*
 * Runs the desktop file picker against real Qt file dialogs and checks what reaches the caller.
 * Each pick returns a task at once while its dialog is still open, so a test starts the pick,
 * answers the dialog by typing or cancelling, and only then awaits the result. Awaiting first
 * would wait for an answer nobody has given. The files live in a temporary folder that goes with
 * the fixture.
 */
#include "platform/file_picker.h"

#include "support/await_task.h"
#include "support/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::platform {
namespace {

using tavrolo::testing::awaitTask;

class DesktopFilePickerTest : public ::testing::Test
{
protected:
    // Returns the full path, ready to be typed into a dialog. The file is closed, and so flushed,
    // when the local QFile goes out of scope.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
    DesktopFilePicker picker;
};

// The real dialog, answered as a user does: the chosen file reaches the caller.
TEST_F(DesktopFilePickerTest, ATypedPathReachesTheCallerOfEveryDialog)
{
    const QString existing = writeFile(QStringLiteral("ride.fit"), "FIT bytes");

    auto open = picker.pickFileToOpen(QStringLiteral("Import"), {QStringLiteral("fit")});
    ASSERT_TRUE(tavrolo::testing::typeIntoFileDialog(existing));
    EXPECT_EQ(awaitTask(std::move(open)), existing);

    // This file does not exist yet, and its name differs from the suggested route.gpx, so the
    // result must come from what was typed.
    const QString target = folder.filePath(QStringLiteral("routes.gpx"));
    auto save = picker.pickSaveLocation(
        QStringLiteral("Export"), QStringLiteral("route.gpx"), {QStringLiteral("gpx")});
    ASSERT_TRUE(tavrolo::testing::typeIntoFileDialog(target));
    EXPECT_EQ(awaitTask(std::move(save)), target);

    auto withBytes = picker.pickFilesWithBytes(QStringLiteral("Import"), {QStringLiteral("fit")});
    ASSERT_TRUE(tavrolo::testing::typeIntoFileDialog(existing));
    const auto files = awaitTask(std::move(withBytes));
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), 1U);
    EXPECT_EQ(files->front().path, existing);
    EXPECT_EQ(files->front().bytes, QByteArray("FIT bytes"));

    // The folder dialog offers folders only and answers with the chosen one.
    auto directory = picker.pickDirectory(QStringLiteral("Export folder"));
    // Gives the event loop time to show the dialog before the top-level widgets are searched for
    // it.
    QTest::qWait(20);
    QFileDialog *shownDialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            shownDialog = dialog;
    }
    ASSERT_NE(shownDialog, nullptr);
    EXPECT_EQ(shownDialog->fileMode(), QFileDialog::Directory);
    ASSERT_TRUE(tavrolo::testing::typeIntoFileDialog(folder.path()));
    const auto chosen = awaitTask(std::move(directory));
    ASSERT_TRUE(chosen.has_value());
    // Compared in canonical form because the temporary folder may be reached through a symbolic
    // link, which would make equal folders differ as text.
    EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(folder.path()).canonicalPath());
}

// A dialog that opens one file refuses several names typed into it, says so and stays open;
// the one file chosen then is the answer.
TEST_F(DesktopFilePickerTest, SeveralTypedFilesAreRefusedByADialogForOne)
{
    const QString first = writeFile(QStringLiteral("first.fit"), "first");
    const QString second = writeFile(QStringLiteral("second.fit"), "second");

    auto withBytes = picker.pickFilesWithBytes(QStringLiteral("Import"), {QStringLiteral("fit")});
    // Types both paths, each in double quotes with a space between, which is how Qt's file dialog
    // writes several chosen names.
    ASSERT_TRUE(tavrolo::testing::typeIntoFileDialog(u'"' + first + QStringLiteral("\" \"") + second
                                                     + u'"'));
    QMessageBox *notice = nullptr;
    // Polls for the message box for about a second at most (100 turns of 10 ms) and stops as soon
    // as one is visible.
    for (int turn = 0; turn < 100 && !notice; ++turn) {
        QTest::qWait(10);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                notice = box;
        }
    }
    ASSERT_NE(notice, nullptr) << "the dialog took both files without a word";
    EXPECT_EQ(notice->text(),
              QStringLiteral("Choose one file: this dialog opens one file at a time."));
    // The notice has to be closed before the file dialog can be answered again.
    notice->button(QMessageBox::Ok)->click();
    ASSERT_NE(tavrolo::testing::waitForFileDialog(), nullptr) << "the dialog stays open";

    ASSERT_TRUE(tavrolo::testing::typeIntoFileDialog(second));
    // The task started before the refusal is still the one that delivers, and only the second file
    // may be in it.
    const auto files = awaitTask(std::move(withBytes));
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), 1U);
    EXPECT_EQ(files->front().path, second);
    EXPECT_EQ(files->front().bytes, QByteArray("second"));
}

TEST_F(DesktopFilePickerTest, ACancelledDialogAnswersNothingAndLeavesNoDialogBehind)
{
    auto open = picker.pickFileToOpen(QStringLiteral("Import"), {QStringLiteral("fit")});
    ASSERT_TRUE(tavrolo::testing::cancelFileDialog());
    EXPECT_EQ(awaitTask(std::move(open)), std::nullopt);
    // Leaves time for a deletion that is deferred to the event loop.
    QTest::qWait(50);
    // Visibility is not asked here, so a dialog that was merely hidden also fails the test.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QFileDialog *>(widget), nullptr);
}

} // namespace
} // namespace tavrolo::platform
