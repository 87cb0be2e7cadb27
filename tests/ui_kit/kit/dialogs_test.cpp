/*
 * Opens the kit's dialogs, sheets and pickers in an overlay test window and checks the value that
 * their tasks end with. A test starts a task, settles events, looks widgets up by object name, and
 * hands the task to finishWith together with a lambda that presses a button or taps the barrier.
 * The result is an optional, which is empty when the dialog closed without a choice. The width of
 * the window decides between the desktop and the phone form. The last test saves the phone forms
 * as an image.
 */
#include "overlay_test_window.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "ui_kit/kit/dialog/page_sheet.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::clickCentre;
using testing::finishWith;
using testing::OverlayTestWindow;
using testing::pressButton;
using testing::tapBarrier;

// Shared by several tests. The task has three outcomes: true for the destructive button, false for
// the cancel button, and no value when the dialog is dismissed or its window goes away.
QCoro::Task<std::optional<bool>> confirmDelete(QWidget *context)
{
    return TavroloDialog::confirmDestructive(
        context, QStringLiteral("Delete session?"), QStringLiteral("It cannot be undone."));
}

TEST(TavroloDialog, ConfirmDestructiveResolvesByItsButtonsAndBarrier)
{
    OverlayTestWindow window;
    auto *host = window.host();
    // The button is looked up inside the lambda, because the dialog has to be open before its
    // widgets can be found.
    EXPECT_EQ(finishWith(confirmDelete(window.window()),
                         [&] { pressButton(window.find(QStringLiteral("dialog-destructive"))); }),
              std::optional<bool>(true));
    EXPECT_EQ(finishWith(confirmDelete(window.window()),
                         [&] { pressButton(window.find(QStringLiteral("dialog-cancel"))); }),
              std::optional<bool>(false));
    auto dismissed = confirmDelete(window.window());
    tavrolo::testing::settleEvents();
    ASSERT_NE(window.find(QStringLiteral("dialog-kit-alert")), nullptr);
    // The kit dialog's barrier: black at 40 %.
    EXPECT_EQ(host->barrierColorOf(host->topSurface()), QColor(0, 0, 0, 102));
    EXPECT_EQ(finishWith(std::move(dismissed), [&] { tapBarrier(host); }), std::nullopt);
    // Each of the three dialogs has taken its surface away, whichever way it was closed.
    EXPECT_EQ(host->surfaceCount(), 0);
}

TEST(TavroloDialog, NonDismissibleAlertStaysOpenOnAnOutsideTap)
{
    // One size for the desktop form and one for the phone form, as both have to respect the flag.
    for (const QSize size : {QSize(1000, 800), QSize(400, 800)}) {
        OverlayTestWindow window(size);
        // The trailing false is what keeps the alert open when the barrier is tapped.
        auto task = TavroloDialog::alert<int>(window.window(),
                                              QStringLiteral("Sync failed"),
                                              QStringLiteral("Try again later."),
                                              {{QStringLiteral("OK"), 1}},
                                              false);
        tavrolo::testing::settleEvents();
        tapBarrier(window.host());
        // Gives a close that the tap might have started time to take effect; without this turn the
        // count below could still be 1 by chance.
        tavrolo::testing::settleEvents();
        EXPECT_EQ(window.host()->surfaceCount(), 1) << size.width();
        EXPECT_EQ(finishWith(std::move(task),
                             [&] { pressButton(window.find(QStringLiteral("dialog-confirm"))); }),
                  std::optional<int>(1));
    }
}

TEST(TavroloDialog, ClosingTheWindowResolvesAnOpenDialogWithNoValue)
{
    OverlayTestWindow window;
    auto task = confirmDelete(window.window());
    EXPECT_EQ(finishWith(std::move(task), [&] { window.window()->close(); }), std::nullopt);
    // The second dialog opens on the window that was just closed, so the window object must
    // survive close(). In both cases the task has to end, or its caller would wait forever.
    auto second = confirmDelete(window.window());
    EXPECT_EQ(finishWith(std::move(second), [&] { window.destroy(); }), std::nullopt);
}

TEST(TavroloDialog, PresentationSwitchesAt600)
{
    struct Case
    {
        int width;
        const char *surface;
    };

    // 600 is the first width with the desktop form and 599 the last with the phone form.
    for (const Case c : {Case{600, "dialog-kit"}, Case{599, "dialog-phone"}}) {
        OverlayTestWindow window({c.width, 800});
        auto *child = new QLabel(QStringLiteral("Body"));
        auto task = TavroloDialog::show<int>(
            window.window(),
            child,
            {.title = QStringLiteral("Title"), .actions = {{{QStringLiteral("Save"), 3}}}});
        tavrolo::testing::settleEvents();
        auto *surface = window.find(QString::fromLatin1(c.surface));
        ASSERT_NE(surface, nullptr) << c.width;
        // Content form: the buttons stand under the child.
        EXPECT_TRUE(surface->isAncestorOf(child));
        auto *save = window.find(QStringLiteral("dialog-confirm"));
        // y() is relative to each widget's own parent, so both places are mapped to the surface
        // before they are compared.
        EXPECT_GT(save->mapTo(surface, QPoint()).y(), child->mapTo(surface, QPoint()).y());
        EXPECT_EQ(finishWith(std::move(task), [&] { pressButton(save); }), std::optional<int>(3));
    }
}

TEST(TavroloDialog, PhoneBottomSheetShowsNeitherMessageNorActions)
{
    OverlayTestWindow window({400, 800});
    // The message and the action are passed in although the sheet shows neither; the checks below
    // look for both.
    auto task = TavroloDialog::show<int>(window.window(),
                                         new QLabel(QStringLiteral("Body")),
                                         {.title = QStringLiteral("Sheet"),
                                          .message = QStringLiteral("Hidden message"),
                                          .actions = {{{QStringLiteral("OK"), 1}}},
                                          .barrierDismissible = false,
                                          .useBottomSheet = true});
    tavrolo::testing::settleEvents();
    auto *sheet = window.find(QStringLiteral("sheet-bottom"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(window.find(QStringLiteral("dialog-actions")), nullptr);
    // Goes through all labels of the sheet, so the message is noticed whatever the name of its
    // widget.
    for (const auto *label : sheet->findChildren<QLabel *>())
        EXPECT_NE(label->text(), QStringLiteral("Hidden message"));
    // The sheet closes on a barrier tap even though barrierDismissible is false. Without its
    // actions it has no button to leave by.
    EXPECT_EQ(finishWith(std::move(task), [&] { tapBarrier(window.host()); }), std::nullopt);
}

TEST(TavroloDialog, PageSheetHeaderAndDragToClose)
{
    OverlayTestWindow window({400, 800});
    auto task = TavroloDialog::showPageSheet<int>(
        window.window(),
        [] { return new QLabel(QStringLiteral("Form")); },
        {.title = QStringLiteral("Edit zone"), .showCloseButton = false});
    tavrolo::testing::settleEvents();
    auto *sheet = window.find<PageSheetFrame>(QStringLiteral("sheet-page"));
    ASSERT_NE(sheet, nullptr);
    // Alpha 128 is about half, a darker barrier than the 102 of the kit alert.
    EXPECT_EQ(window.host()->barrierColorOf(sheet), QColor(0, 0, 0, 128));
    // 0.92 * 800 = 736, with one pixel allowed for rounding to whole pixels.
    EXPECT_NEAR(sheet->height(), 0.92 * 800, 1.0);
    // No close button, no slots: one 40-wide spacer, on the right of the title only.
    auto *header = sheet->findChild<QWidget *>(QStringLiteral("sheet-page-header"));
    ASSERT_NE(header, nullptr);
    const auto spacers = header->findChildren<QWidget *>(QStringLiteral("sheet-spacer"));
    ASSERT_EQ(spacers.size(), 1);
    const auto *title = header->findChild<QLabel *>(QStringLiteral("sheet-page-title"));
    EXPECT_EQ(spacers.front()->width(), 40);
    EXPECT_GT(spacers.front()->x(), title->x());
    EXPECT_EQ(sheet->findChild<QWidget *>(QStringLiteral("sheet-close")), nullptr);
    // The confirm check of a page sheet shows on the light sheet.
    auto *confirm =
        static_cast<TavroloIconButton *>(TavroloDialog::pageSheetTrailingConfirm([] {}));
    EXPECT_EQ(confirm->iconColor(), QColor(Qt::black));
    // The button was made without a parent, so the test has to delete it.
    delete confirm;

    sheet->dragBy(200);
    sheet->endDrag();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(window.host()->surfaceCount(), 1); // still above its minimum
    EXPECT_EQ(finishWith(std::move(task),
                         [&] {
                             // The drag of 200 left the sheet open; this further one takes it
                             // below its minimum, which closes it with no value.
                             sheet->dragBy(250);
                             sheet->endDrag();
                         }),
              std::nullopt);
}

TEST(TavroloDialog, NumberPickerAcceptsOnlyANumberWithinItsRange)
{
    OverlayTestWindow window;
    // The start value 250 lies above the range of 30 to 220, so the field opens with the nearest
    // bound, 220.
    auto task = TavroloDialog::showNumberPicker(
        window.window(), 250, 30, 220, QStringLiteral("Max HR"), QStringLiteral("bpm"));
    tavrolo::testing::settleEvents();
    auto *field = window.find<QLineEdit>(QStringLiteral("picker-number-field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("220"));
    EXPECT_EQ(window.find<QLabel>(QStringLiteral("picker-number-label"))->text(),
              QStringLiteral("Value (bpm)"));
    auto *done = window.find(QStringLiteral("dialog-confirm"));
    // An empty text, a text that is not a number, and the first number above the range. For each
    // of them the press on the button must leave the dialog open.
    for (const char *text : {"", "12ab", "221"}) {
        field->setText(QString::fromLatin1(text));
        pressButton(done);
        tavrolo::testing::settleEvents();
        EXPECT_EQ(window.host()->surfaceCount(), 1) << text;
    }
    // The upper bound itself is accepted, so the range includes its ends.
    field->setText(QStringLiteral("220"));
    EXPECT_EQ(finishWith(std::move(task), [&] { pressButton(done); }), std::optional<int>(220));
}

TEST(TavroloDialog, NumberPickerWithReversedBoundsSwapsThemAndWarns)
{
    tavrolo::testing::LogCapture log;
    OverlayTestWindow window;
    // The bounds are given as 220 and 30. Once they are swapped the range is 30 to 220, and the
    // start value 10 is raised to 30.
    auto task = TavroloDialog::showNumberPicker(window.window(), 10, 220, 30, QStringLiteral("HR"));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(window.find<QLineEdit>(QStringLiteral("picker-number-field"))->text(),
              QStringLiteral("30"));
    // One warning for the call, not one for each bound.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
    EXPECT_EQ(finishWith(std::move(task),
                         [&] { pressButton(window.find(QStringLiteral("dialog-cancel"))); }),
              std::nullopt);
}

TEST(TavroloDialog, LabelPickerStaysWithin60PercentAndScrolls)
{
    OverlayTestWindow window({1000, 800});
    std::vector<int> items(100);
    for (int i = 0; i < 100; ++i)
        items[static_cast<std::size_t>(i)] = i;
    auto task = TavroloDialog::showPickerWithLabel<int>(
        window.window(), QStringLiteral("Pick"), items, 42, [](const int &item) {
            return QStringLiteral("Item %1").arg(item);
        });
    tavrolo::testing::settleEvents();
    auto *sheet = window.find(QStringLiteral("picker-sheet"));
    ASSERT_NE(sheet, nullptr);
    // 60 % of the window height: 0.6 * 800 = 480.
    EXPECT_LE(sheet->height(), 480);
    auto *list = sheet->findChild<QScrollArea *>(QStringLiteral("picker-list"));
    // Shows that the 100 rows do not fit. With a list short enough to need no scrolling, the
    // height check above would prove nothing.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    // Each item equals its index, so the row named with 7 must give back 7, and not 42, the value
    // that was selected at the start.
    EXPECT_EQ(
        finishWith(
            std::move(task),
            [&] { clickCentre(sheet->findChild<QWidget *>(QStringLiteral("picker-row-7"))); }),
        std::optional<int>(7));
}

TEST(TavroloDialog, ListPickerMarksOnlyTheSelectedItem)
{
    OverlayTestWindow window;
    const std::vector<QString> items{QStringLiteral("Run"), QStringLiteral("Ride")};
    const std::function<QWidget *(const QString &)> row = [](const QString &item) {
        return new QLabel(item);
    };
    auto task = TavroloDialog::showPicker<QString>(
        window.window(), QStringLiteral("Sport"), items, QStringLiteral("Swim"), row);
    tavrolo::testing::settleEvents();
    auto *dialog = window.find(QStringLiteral("picker-dialog"));
    ASSERT_NE(dialog, nullptr);
    // The selected item is not among the items: no check mark.
    for (const auto *row : dialog->findChildren<QWidget *>())
        EXPECT_FALSE(row->property("selected").toBool());
    EXPECT_EQ(finishWith(std::move(task),
                         [&] { pressButton(window.find(QStringLiteral("dialog-cancel"))); }),
              std::nullopt);
    auto picked = TavroloDialog::showPicker<QString>(
        window.window(), QStringLiteral("Sport"), items, QStringLiteral("Ride"), row);
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(window.find(QStringLiteral("picker-row-0"))->property("selected").toBool());
    EXPECT_TRUE(window.find(QStringLiteral("picker-row-1"))->property("selected").toBool());
    // Picking the row that is already selected still closes the picker and gives its value.
    EXPECT_EQ(finishWith(std::move(picked),
                         [&] { clickCentre(window.find(QStringLiteral("picker-row-1"))); }),
              std::optional<QString>(QStringLiteral("Ride")));
}

TEST(TavroloDialog, PhoneFormsScreenshot)
{
    OverlayTestWindow window({400, 700});
    std::vector<QImage> shots;
    // Takes the picture once the dialog has settled, then dismisses it and awaits its task, so
    // that one dialog is gone before the next opens. The parameter is auto because the tasks have
    // different result types.
    const auto shoot = [&](auto task) {
        tavrolo::testing::settleEvents();
        shots.push_back(window.window()->grab().toImage());
        window.host()->dismissAll();
        tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
    };
    shoot(TavroloDialog::showPageSheet<int>(
        window.window(),
        [] {
            auto *body = new QLabel(QStringLiteral("Zone editor body"));
            body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // The sheet's body is edge to edge (lists fill it); a text body brings its margin.
            body->setContentsMargins(16, 0, 16, 16);
            return body;
        },
        {.title = QStringLiteral("A long page sheet title that does not fit"),
         .trailing = [] { return TavroloDialog::pageSheetTrailingConfirm([] {}); },
         .showCloseButton = false}));
    shoot(confirmDelete(window.window()));
    shoot(TavroloDialog::showNumberPicker(
        window.window(), 150, 30, 220, QStringLiteral("Max heart rate"), QStringLiteral("bpm")));
    // Three shots of 400 with two gaps of 16 between them make 1232. Each shot starts 400 + 16 =
    // 416 after the one before it, and the grey fill shows in the gaps.
    QImage sheet(3 * 400 + 2 * 16, 700, QImage::Format_ARGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < shots.size(); ++i)
        painter.drawImage(static_cast<int>(i) * 416, 0, shots[i]);
    // The painter has to let go of the image before it is saved.
    painter.end();
    // Only an empty result fails the test. The picture is not compared with another one, so it has
    // to be looked at by a person.
    EXPECT_FALSE(
        tavrolo::testing::saveScreenshot(sheet, QStringLiteral("kit-overlay-phone-forms.png"))
            .isEmpty());
}

} // namespace
} // namespace tavrolo::kit
