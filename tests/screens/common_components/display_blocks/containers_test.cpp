/*
 * Checks the constrained frame, the list tile and the explorer tab in the same two steps: a table
 * of cases runs through a function that returns a span, fill or colour, and then a live widget
 * receives input. Geometry is read after the event loop has turned, because layout follows from
 * events. Hover and click events are delivered synchronously, so their effects are read right
 * after the call. Callbacks write to locals captured by reference, which are therefore declared
 * before the widget that holds the callback.
 */
#include "screens/common_components/display_blocks/constrained_frame.h"
#include "screens/common_components/display_blocks/explorer_tab.h"
#include "screens/common_components/display_blocks/list_tile.h"
#include "support/event_turns.h"
#include "support/label_texts.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QDate>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

using tavrolo::testing::LabelsRead;
using tavrolo::testing::labelTextsOf;

TEST(ConstrainedFrameTest, TheBoxIsAtMost800WideAndCentred)
{
    struct Case
    {
        double viewport;
        FrameBoxSpan span;
    };

    // Each span is the left edge and the width. Beyond 800 the spare width is split evenly, so
    // 1200 gives (1200 - 800) / 2 = 200 on the left. At 800 or less the left edge is 0 and the box
    // takes the whole viewport, down to an empty span for 0.
    const Case cases[] = {{1200, {200, 800}}, {800, {0, 800}}, {500, {0, 500}}, {0, {0, 0}}};
    for (const Case &c : cases)
        EXPECT_EQ(constrainedFrameBoxSpan(c.viewport), c.span) << c.viewport;
}

TEST(ConstrainedFrameTest, AWideWindowShowsTheContentInTheMiddleAndShortContentStillDrags)
{
    auto *content = new QLabel(QStringLiteral("Units"));
    TavroloConstrainedFrame frame(content);
    frame.resize(1200, 600);
    frame.show();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(frame.box()->geometry().x(), 200);
    EXPECT_EQ(frame.box()->width(), 800);
    // The content keeps 8 pixels from the box's edges, so its width below is 800 - 2 * 8 = 784.
    EXPECT_EQ(content->mapTo(frame.box(), QPoint(0, 0)), QPoint(8, 8));
    EXPECT_EQ(content->width(), 784);

    // The content fits, yet a drag moves the view.
    QScroller *scroller = QScroller::scroller(frame.viewport());
    // This policy permits overshoot even where there is nothing to scroll, which is what lets a
    // drag begin with a single short label as content.
    EXPECT_EQ(scroller->scrollerProperties()
                  .scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                  .value<QScrollerProperties::OvershootPolicy>(),
              QScrollerProperties::OvershootAlwaysOn);
    // The last argument is a time in milliseconds. The pointer moves down by 60 and then by 80
    // more, far enough for the scroller to take the press as a drag.
    scroller->handleInput(QScroller::InputPress, QPointF(600, 100), 0);
    scroller->handleInput(QScroller::InputMove, QPointF(600, 160), 50);
    scroller->handleInput(QScroller::InputMove, QPointF(600, 240), 100);
    EXPECT_EQ(scroller->state(), QScroller::Dragging);
    // No release is sent, so the gesture is ended here, before the frame is destroyed.
    scroller->stop();
}

TEST(ListTileTest, TheFillFollowsSelectionHoverAndPress)
{
    const QColor canvas(Qt::white);
    const QColor themeHover(0, 0, 0, 26);
    const QColor tile(Qt::yellow);
    const QColor selected(Qt::cyan);
    const QColor ownHover(0, 0, 255, 40);

    struct Case
    {
        const char *name;
        ListTileColors colors;
        bool selected, hovered, pressed;
        ListTileFill fill;
    };

    // A fill is a base colour plus an overlay. A selected tile without a selected colour falls
    // back to the canvas and not to its own tile colour. The tile's own hover colour replaces the
    // theme's, and a press doubles the alpha of the theme hover: 26 becomes 52.
    const Case cases[] = {
        {"plain", {}, false, false, false, {canvas, Qt::transparent}},
        {"own tile", {.tile = tile}, false, false, false, {tile, Qt::transparent}},
        {"selected",
         {.tile = tile, .selectedTile = selected},
         true,
         false,
         false,
         {selected, Qt::transparent}},
        {"selected without a colour",
         {.tile = tile},
         true,
         false,
         false,
         {canvas, Qt::transparent}},
        {"hovered", {}, false, true, false, {canvas, themeHover}},
        {"own hover", {.hover = ownHover}, false, true, false, {canvas, ownHover}},
        {"pressed", {}, false, true, true, {canvas, QColor(0, 0, 0, 52)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listTileFill(c.colors, c.selected, c.hovered, c.pressed, canvas, themeHover),
                  c.fill)
            << c.name;
}

TEST(ListTileTest, APressInsideRunsTheAction)
{
    int taps = 0;
    TavroloListTile row({.title = QStringLiteral("Heart rate"),
                         .subtitle = QStringLiteral("bpm"),
                         .onTap = [&taps] { ++taps; }});
    row.resize(300, row.sizeHint().height());
    row.show();
    EXPECT_GE(row.height(), 56);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 1);
    // The row is 300 wide, so a release at x = 400 lies outside it. The press alone must not run
    // the action, and the count stays at 1.
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_EQ(taps, 1) << "released outside";
}

TEST(ExplorerTabTest, TheBoxColourFollowsTheColourAndTheHover)
{
    const kit::AppColorScheme scheme = kit::ThemeService::current().app.scheme;
    const QColor given(0x3B, 0x82, 0xF6);
    // Takes the colour by value, so the caller's colour keeps its alpha. The opacity replaces the
    // old alpha and is not multiplied with it.
    auto faded = [](QColor color, double opacity) {
        color.setAlphaF(float(opacity));
        return color;
    };

    struct Case
    {
        std::optional<QColor> color;
        bool hovered;
        QColor box;
    };

    // A given colour shows in both states, at 0.7 when hovered and 0.3 when not. Without one the
    // box appears only on hover, in the scheme's primaryContainer.
    const Case cases[] = {
        {given, true, faded(given, 0.7)},
        {given, false, faded(given, 0.3)},
        {std::nullopt, true, faded(scheme.primaryContainer, 0.7)},
        {std::nullopt, false, Qt::transparent},
    };
    for (const Case &c : cases)
        EXPECT_EQ(explorerTabBoxColor(c.color, c.hovered, scheme), c.box);
}

TEST(ExplorerTabTest, BuildsFromTheItemReportsHoverAndCloses)
{
    const QDate night(2025, 3, 5);
    std::vector<bool> hovers;
    int closes = 0;
    TavroloExplorerTab tab(
        night,
        ExplorerTabBuilders<QDate>{
            .icon = [](const QDate &) { return new QLabel(QStringLiteral("*")); },
            .label = [](const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }},
        {.onClose = [&closes] { ++closes; },
         .onHover = [&hovers](bool hovered) { hovers.push_back(hovered); }});
    EXPECT_EQ(labelTextsOf(&tab, LabelsRead::all),
              QStringList({QStringLiteral("*"), QStringLiteral("2025-03-05")}));
    EXPECT_EQ(tab.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(tab.targetBoxColor().alpha(), 0) << "invisible until hovered";

    // The hover is made by sending the events by hand, so the test does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&tab, &enter);
    EXPECT_TRUE(tab.isHovered());
    EXPECT_GT(tab.targetBoxColor().alpha(), 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tab, &leave);
    EXPECT_FALSE(tab.isHovered());
    // One report for each change, in order: true for the enter event, false for the leave event.
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));

    tab.show();
    auto *close = tab.findChild<kit::TavroloIconButton *>();
    // Stops the test here if there is no button, since the click below needs a valid one.
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace tavrolo::display_blocks
