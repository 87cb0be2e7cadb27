/*
 * Builds the empty-dashboard and error panels as real widgets and inspects their children.
 * Children are found by type or object name, so names such as emptyDashboardTitle and errorMessage
 * must stay as they are. The callbacks passed in decide what the empty panel offers, while the
 * error panel's icon depends on the width of its window. Tests that measure geometry show the
 * widget and process pending events first.
 */
#include "ui_kit/dashboard_cards/empty_dashboard_state.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <utility>

namespace tavrolo::dashboard_cards {
namespace {

// Searches at any depth, so an unexpected extra button makes a list comparison fail.
QStringList buttonTexts(const QWidget &widget)
{
    QStringList texts;
    for (const auto *button : widget.findChildren<QAbstractButton *>())
        texts << button->text();
    return texts;
}

TEST(EmptyDashboardStateTest, AddLaneReplacesAddWidget)
{
    int added = 0;
    EmptyDashboardState plain(
        {.onAddWidget = [&added] { ++added; }, .title = QStringLiteral("No widgets yet")});
    EXPECT_EQ(buttonTexts(plain), QStringList({"Add widget"}));
    EXPECT_EQ(plain.findChild<QLabel *>("emptyDashboardTitle")->text(), "No widgets yet");
    // Asking for a button without a name is unambiguous here, because the list above held just
    // one.
    plain.findChild<QAbstractButton *>()->click();
    EXPECT_EQ(added, 1);

    int lanes = 0;
    // With onAddLane set, the lane button is the only one offered.
    EmptyDashboardState withLane(
        {.onAddLane = [&lanes] { ++lanes; }, .title = QStringLiteral("No lanes yet")});
    EXPECT_EQ(buttonTexts(withLane), QStringList({"+ Add Lane"}));
    withLane.findChild<QAbstractButton *>()->click();
    EXPECT_EQ(lanes, 1);
}

TEST(EmptyDashboardStateTest, CreatorIsShownAlone)
{
    // The creator takes the place of the title and the buttons, even though a title is passed.
    EmptyDashboardState state({.creatorBuilder =
                                   [](QWidget *parent) {
                                       auto *creator =
                                           new QLabel(QStringLiteral("creator"), parent);
                                       creator->setObjectName(QStringLiteral("creator"));
                                       return creator;
                                   },
                               .title = QStringLiteral("No lanes yet")});
    EXPECT_NE(state.findChild<QLabel *>("creator"), nullptr);
    EXPECT_EQ(state.findChild<QLabel *>("emptyDashboardTitle"), nullptr);
    EXPECT_TRUE(buttonTexts(state).isEmpty());
}

// The creator takes the centred column's full width, at most 600, whatever its own size
// hint: its placeholder is not cut to the hint's width.
TEST(EmptyDashboardStateTest, TheCreatorTakesTheColumnsWidth)
{
    // One width lies above the cap and one below: 1200 leaves 300 on each side of the 600, while
    // 450 is filled from edge to edge.
    for (const auto &[width, expected] : {std::pair{1200, 600}, std::pair{450, 450}}) {
        SCOPED_TRACE(width);
        EmptyDashboardState state({.creatorBuilder = [](QWidget *parent) -> QWidget * {
                                       auto *creator = new QLineEdit(parent);
                                       creator->setObjectName(QStringLiteral("creator"));
                                       creator->setPlaceholderText(QStringLiteral(
                                           "Describe what widget you want to create..."));
                                       return creator;
                                   },
                                   .title = QStringLiteral("No widgets yet")});
        state.resize(width, 500);
        state.show();
        // Lets pending layout work finish, so the widths read below are the final ones.
        QApplication::processEvents();
        auto *creator = state.findChild<QLineEdit *>("creator");
        ASSERT_NE(creator, nullptr);
        EXPECT_EQ(creator->width(), expected);
        // A widget's own x is relative to its direct parent, so the position is mapped to the
        // panel in case containers lie between. One pixel of tolerance allows for rounding.
        const int left = creator->mapTo(&state, QPoint(0, 0)).x();
        EXPECT_NEAR(left, (width - expected) / 2, 1) << "centred";
    }
}

TEST(TavroloErrorTextTest, IconSizeFollowsTheWindowInTheErrorColour)
{
    struct Case
    {
        int windowWidth;
        double iconSize;
    };

    // The two widths lie on either side of 600, where the icon size changes.
    for (const Case c : {Case{400, 32.0}, Case{900, 48.0}}) {
        QWidget window;
        window.resize(c.windowWidth, 400);
        // The window is the parent and deletes the panel when it goes out of scope.
        auto *error = new TavroloErrorText(QStringLiteral("Failed to load."), &window);
        window.show();
        EXPECT_EQ(error->iconSize(), c.iconSize) << c.windowWidth;
        EXPECT_EQ(error->iconColor(), kit::ThemeService::current().app.scheme.error);
        EXPECT_EQ(error->message(), QStringLiteral("Failed to load."));
        const auto *label = error->findChild<QLabel *>("errorMessage");
        EXPECT_TRUE(label->alignment().testFlag(Qt::AlignHCenter));
    }
}

// Cards make the panel before it has its window; it must follow the window it is shown in,
// even when its own size stays put while that window crosses 600.
TEST(TavroloErrorTextTest, MadeWithoutWindowItFollowsTheWindowItIsShownIn)
{
    // Returns the icon size and the message's place as values, because the window deletes the
    // panel when the lambda ends. With narrowAfterShow the window starts at 900 and shrinks to the
    // given width once it is visible.
    const auto messageIn = [](int windowWidth, bool narrowAfterShow) {
        QWidget window;
        window.resize(narrowAfterShow ? 900 : windowWidth, 400);
        auto *error = new TavroloErrorText(QStringLiteral("Failed to load."));
        // No layout manages the panel, so this size stays when the window is resized and the panel
        // gets no resize of its own.
        error->resize(300, 300);
        // Done before the window is shown, so that showing the window shows the panel too.
        error->setParent(&window);
        window.show();
        QApplication::processEvents();
        if (narrowAfterShow) {
            window.resize(windowWidth, 400);
            QApplication::processEvents();
        }
        // Confirms that any change in icon or message came from the window and not from the
        // panel's own size.
        EXPECT_EQ(error->size(), QSize(300, 300));
        return std::pair{error->iconSize(), error->findChild<QLabel *>("errorMessage")->geometry()};
    };

    const auto [narrowedIcon, narrowedMessage] = messageIn(400, true);
    EXPECT_EQ(narrowedIcon, 32.0);
    // The reference comes from a window that was 400 wide from the start; the narrowed one must
    // end up with exactly the same message position.
    const QRect narrowMessage = messageIn(400, false).second;
    EXPECT_EQ(narrowedMessage, narrowMessage) << "placed for the 32 icon";
    // Without this difference the equality above would prove nothing, since the message would sit
    // in the same place for both icons.
    EXPECT_NE(messageIn(900, false).second, narrowMessage) << "the 48 icon needs other room";
}

} // namespace
} // namespace tavrolo::dashboard_cards
