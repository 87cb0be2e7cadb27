#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>

namespace tavrolo::testing {

/// The open file dialog among the top-level widgets, waiting up to `timeout` for it to show.
inline QFileDialog *waitForFileDialog(std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeout.count()) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        QTest::qWait(20);
    }
    return nullptr;
}

/// Answers the shown file dialog as a user does: puts the path into its name field and
/// presses the dialog's Open or Save button. Returns false when no dialog showed or its button
/// stayed disabled.
inline bool typeIntoFileDialog(const QString &path)
{
    QFileDialog *dialog = waitForFileDialog();
    if (!dialog)
        return false;
    auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameField)
        return false;
    // The user types into the dialog's window, which is active then: a note it showed before
    // (over which the user answered) may have left it inactive, and its field without focus.
    dialog->activateWindow();
    (void)QTest::qWaitForWindowActive(dialog, 1000);
    // Pasted in one go: typed key by key, the dialog's completion walks into each folder of the
    // path on the way and selects them too.
    nameField->setFocus();
    nameField->setText(path);
    // The name field's completer may have opened its list over the dialog; a user's click on
    // the button closes it.
    if (nameField->completer() && nameField->completer()->popup())
        nameField->completer()->popup()->hide();
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!accept && buttons)
        accept = buttons->button(QDialogButtonBox::Save);
    if (!accept || !accept->isEnabled())
        return false;
    QTest::mouseClick(accept, Qt::LeftButton);
    return true;
}

/// Cancels the shown file dialog with Escape. Returns false when no dialog showed.
inline bool cancelFileDialog()
{
    QFileDialog *dialog = waitForFileDialog();
    if (!dialog)
        return false;
    QTest::keyClick(dialog, Qt::Key_Escape);
    return true;
}

} // namespace tavrolo::testing
