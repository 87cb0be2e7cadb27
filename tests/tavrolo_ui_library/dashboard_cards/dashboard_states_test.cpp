/*
 * Builds the empty and error states of a dashboard and inspects their child widgets by type and
 * object name. For the empty state, the options passed in decide what appears: a button for the
 * callback given, or a custom creator widget in place of title and buttons. For the error text,
 * the width of the surrounding window decides the icon size.
 */
#include "tavrolo_ui_library/dashboard_cards/empty_dashboard_state.h"
#include "tavrolo_ui_library/dashboard_cards/tavrolo_error_state.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::dashboard_cards {
namespace {

// Gathers the texts from the whole widget tree, so comparing the list also proves that no further
// button exists.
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
    // Designated initializers have to follow the order in which the option fields are declared.
    EmptyDashboardState plain(
        {.onAddWidget = [&added] { ++added; }, .title = QStringLiteral("No widgets yet")});
    EXPECT_EQ(buttonTexts(plain), QStringList({"Add widget"}));
    EXPECT_EQ(plain.findChild<QLabel *>("emptyDashboardTitle")->text(), "No widgets yet");
    // A click from code runs the connected handler before it returns, so the counter can be read
    // at once.
    plain.findChild<QAbstractButton *>()->click();
    EXPECT_EQ(added, 1);

    int lanes = 0;
    EmptyDashboardState withLane(
        {.onAddLane = [&lanes] { ++lanes; }, .title = QStringLiteral("No lanes yet")});
    EXPECT_EQ(buttonTexts(withLane), QStringList({"+ Add Lane"}));
    withLane.findChild<QAbstractButton *>()->click();
    EXPECT_EQ(lanes, 1);
}

TEST(EmptyDashboardStateTest, CreatorIsShownAlone)
{
    EmptyDashboardState state({.creatorBuilder =
                                   [](QWidget *parent) {
                                       // The builder receives the parent and hands the label to
                                       // it, so the label is deleted with the state.
                                       auto *creator =
                                           new QLabel(QStringLiteral("creator"), parent);
                                       creator->setObjectName(QStringLiteral("creator"));
                                       return creator;
                                   },
                               .title = QStringLiteral("No lanes yet")});
    // The title is passed as well, yet it must not appear beside the creator.
    EXPECT_NE(state.findChild<QLabel *>("creator"), nullptr);
    EXPECT_EQ(state.findChild<QLabel *>("emptyDashboardTitle"), nullptr);
    EXPECT_TRUE(buttonTexts(state).isEmpty());
}

TEST(TavroloErrorTextTest, IconSizeFollowsTheWindowInTheErrorColour)
{
    struct Case
    {
        int windowWidth;
        double iconSize;
    };

    for (const Case c : {Case{400, 32.0}, Case{900, 48.0}}) {
        QWidget window;
        // The width is set before the error text is created, so its parent already has the size
        // under test.
        window.resize(c.windowWidth, 400);
        auto *error = new TavroloErrorText(QStringLiteral("Failed to load."), &window);
        window.show();
        EXPECT_EQ(error->iconSize(), c.iconSize) << c.windowWidth;
        EXPECT_EQ(error->iconColor(), kit::ThemeService::current().app.scheme.error);
        EXPECT_EQ(error->message(), QStringLiteral("Failed to load."));
        const auto *label = error->findChild<QLabel *>("errorMessage");
        EXPECT_TRUE(label->alignment().testFlag(Qt::AlignHCenter));
    }
}

} // namespace
} // namespace tavrolo::dashboard_cards
