/*
 * Checks the licenses page and the list widget inside it, with loaders that return fixed entries,
 * nothing, or throw. The widgets are found by object name, so these names are part of what the
 * tests rely on. A failed export is followed up to the toast shown in the window, and the last
 * test renders the page in both themes and saves the pictures side by side.
 */
#include "screens/licenses/ui/licenses_page.h"

#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::licenses {
namespace {

using tavrolo::testing::awaitTask;

std::vector<LicenseEntry> sampleEntries()
{
    // The titles are not in alphabetical order, so a list that sorted them would fail the title
    // check. The first entry has two packages and two paragraphs.
    return {{{QStringLiteral("Qt Core"), QStringLiteral("Qt GUI")},
             {QStringLiteral("Copyright 2016-2022 The Qt Company Ltd."),
              QStringLiteral("License: LGPL-3 or GPL-2")}},
            {{QStringLiteral("Lucide")}, {QStringLiteral("ISC License")}},
            {{QStringLiteral("DuckDB")}, {QStringLiteral("MIT License")}}};
}

// Gives an empty string when no toast is showing or it has no message label, so a caller's
// comparison fails instead of crashing.
QString toastText(QWidget *window)
{
    const QWidget *toast = kit::Toaster::of(window)->currentToast();
    const auto *label =
        toast ? toast->findChild<QLabel *>(QStringLiteral("toast-message")) : nullptr;
    return label ? label->text() : QString();
}

class LicensesPageTest : public tavrolo::testing::ThemedTest
{};

TEST_F(LicensesPageTest, ItemsAreTitledWithTheirPackagesAndEmptyOrBrokenRegistriesSaySo)
{
    // The labels are looked up right after construction, with no wait in between: the loader has
    // to run inside the constructor.
    LicenseRegistryWidget list([] { return sampleEntries(); });
    QStringList titles;
    for (auto *label : list.findChildren<QLabel *>(QStringLiteral("licenseTitle")))
        titles << label->text();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Qt Core, Qt GUI"),
                           QStringLiteral("Lucide"),
                           QStringLiteral("DuckDB")}));

    LicenseRegistryWidget empty([] { return std::vector<LicenseEntry>{}; });
    EXPECT_NE(empty.findChild<QLabel *>(QStringLiteral("licensesEmpty")), nullptr);
    // The constructor has to catch the loader's exception and show a fixed text; the reason
    // "unreadable" does not appear in it.
    LicenseRegistryWidget broken(
        []() -> std::vector<LicenseEntry> { throw std::runtime_error("unreadable"); });
    EXPECT_EQ(broken.findChild<QLabel *>(QStringLiteral("licensesError"))->text(),
              QStringLiteral("Could not load licenses."));
}

TEST_F(LicensesPageTest, AFailedExportShowsAnErrorSnackbar)
{
    QTemporaryDir folder;
    auto picker = std::make_shared<tavrolo::testing::FakeFilePicker>();
    // The folder "gone" is never created, so writing the file fails although the picker did return
    // a path.
    picker->savePath = folder.filePath(QStringLiteral("gone/licenses.txt"));
    QWidget window;
    window.resize(900, 600);
    auto *layout = new QVBoxLayout(&window);
    // The window owns the layout and the page as their parent and deletes them when it goes out of
    // scope.
    auto *page = new LicensesPage([] { return sampleEntries(); }, picker, &window);
    layout->addWidget(page);
    window.show();
    awaitTask(page->exportLicensesToFile());
    // Only the beginning is compared, because the reason that may follow depends on the system.
    EXPECT_TRUE(toastText(&window).startsWith(QStringLiteral("Could not export licenses")))
        << toastText(&window).toStdString();
    EXPECT_FALSE(QFileInfo::exists(*picker->savePath));
}

TEST_F(LicensesPageTest, ScreenshotLightAndDark)
{
    const auto shots =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(900, 420), [](QWidget &window) {
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            // An empty picker is enough here, since no export is started.
            auto *page = new LicensesPage([] { return sampleEntries(); }, {}, &window);
            layout->addWidget(page);
            window.show();
            // The first item open, as after a click on its header.
            auto *item = page->findChild<QWidget *>(QStringLiteral("licenseItem"));
            // The click is sent to the title's parent, because that widget is the header that
            // reacts to it.
            auto *header =
                item->findChild<QLabel *>(QStringLiteral("licenseTitle"))->parentWidget();
            // A release alone opens the item. Its list of held buttons is empty, as the left
            // button is already up at that moment.
            QMouseEvent release(QEvent::MouseButtonRelease,
                                QPointF(5, 5),
                                QPointF(5, 5),
                                Qt::LeftButton,
                                Qt::NoButton,
                                Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack and the item is open before the lambda returns.
            QCoreApplication::sendEvent(header, &release);
        });
    const QString path = tavrolo::testing::saveSideBySide(
        shots.first, shots.second, QStringLiteral("licenses_page.png"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::licenses
