/*
 * Checks the home page's dashboard grid and what surrounds its cards: the card menus, the scope
 * that hands out actions, the wheel hand-off to the page and the full screen dialog. The grid
 * tests share a fixture that stores one dashboard, starts the controller and shows a grid whose
 * tile builder logs each id and can be slowed down. They change the controller's selected
 * dashboard or edit mode, run the event loop, and read the outcome from that log, the cards or the
 * controller. The theme sits in a process-wide registry, so whoever puts it there removes it after
 * the widgets are gone.
 */
#include "screens/home/ui/dashboard_grid_canvas.h"
#include "screens/home/ui/dashboard_grid_widget.h"
#include "screens/home/ui/full_screen_dialog.h"
#include "screens/home/ui/home_dashboard_card.h"
#include "screens/home/ui/home_dashboard_scope.h"
#include "screens/home/ui/scroll_handoff_to_primary.h"
#include "support/paint_counter.h"
#include "support/texts_of.h"
#include "support/wait_for.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/gallery/chart_frame_section.h"
#include "ui_kit/gallery/themed_gallery_test.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;

QStringList idsOf(const std::vector<dashboard_cards::DashboardActionButtonMenuItem> &items)
{
    return tavrolo::testing::textsOf(items, &dashboard_cards::DashboardActionButtonMenuItem::id);
}

TEST(HomeCardMenu, AttachFollowsExportAndPhonesGetNoCopies)
{
    const auto widget = TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("w")});
    std::optional<kit::MenuPosition> copiedAt;
    const HomeCardActions actions{
        .onAttachToAiChat = [](const TavroloWidgetSpecV2 &) {},
        .onCopyWithAdditionsAt = [&](const TavroloWidgetSpecV2 &,
                                     const kit::MenuPosition &position) { copiedAt = position; }};

    // The second argument is the phone flag: with it set, both copy entries go while attach stays,
    // even though the same actions are supplied.
    const auto desktop = buildHomeCardMenuItems(widget, false, kit::Brightness::Light, actions);
    EXPECT_EQ(idsOf(desktop),
              (QStringList{"refresh",
                           "edit",
                           "fullscreen",
                           "export",
                           "attach-to-ai",
                           "copy",
                           "copy-with-changes",
                           "remove"}));
    EXPECT_EQ(desktop[4].label, QStringLiteral("Attach to AI Assistant chat"));
    const auto &copy = desktop[6];
    EXPECT_EQ(copy.label, QStringLiteral("Copy and describe changes"));
    EXPECT_EQ(copy.color, QColor(0xC2, 0x18, 0x5B));
    EXPECT_EQ(copy.secondaryColor, QColor(0xC2, 0x18, 0x5B));
    // The tapped item passes the menu's position on unchanged, so the callback can place what it
    // opens beside the menu.
    copy.invokeTap({10, 20, 30, 40});
    EXPECT_EQ(copiedAt, (kit::MenuPosition{10, 20, 30, 40}));

    const auto phone = buildHomeCardMenuItems(widget, true, kit::Brightness::Dark, actions);
    EXPECT_EQ(idsOf(phone),
              (QStringList{"refresh", "edit", "fullscreen", "export", "attach-to-ai", "remove"}));
    // Index 6 is the same "copy-with-changes" entry as above; only the brightness differs, and
    // with it the colour.
    EXPECT_EQ(buildHomeCardMenuItems(widget, false, kit::Brightness::Dark, actions)[6].color,
              QColor(0xFE, 0xCA, 0xCA));
}

TEST(HomeCardMenu, WithoutTheAssistantsActionsItsEntriesAreLeftOut)
{
    const auto widget = TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("w")});
    const auto nothing = [](const TavroloWidgetSpecV2 &) {};

    // Each case feeds the same actions to both builders. The touch menu has neither refresh nor
    // the plain copy, and its assistant copy entry goes by another id than the desktop one. Either
    // copy callback, with or without a position, is enough to show that entry.
    const struct
    {
        const char *name;
        HomeCardActions actions;
        QStringList desktop;
        QStringList touch;
    } cases[] = {
        {"none",
         {},
         {"refresh", "edit", "fullscreen", "export", "copy", "remove"},
         {"edit", "fullscreen", "export", "remove"}},
        {"attach only",
         {.onAttachToAiChat = nothing},
         {"refresh", "edit", "fullscreen", "export", "attach-to-ai", "copy", "remove"},
         {"edit", "fullscreen", "export", "attach-to-ai", "remove"}},
        {"copy chat only",
         {.onCopyWithAdditions = nothing},
         {"refresh", "edit", "fullscreen", "export", "copy", "copy-with-changes", "remove"},
         {"edit", "fullscreen", "export", "copy-and-describe-changes", "remove"}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(buildHomeCardMenuItems(widget, false, kit::Brightness::Light, c.actions)),
                  c.desktop);
        EXPECT_EQ(
            idsOf(buildTouchContextMenuActions(widget, kit::Brightness::Light, c.actions, {}, {})),
            c.touch);
    }
}

TEST(HomeCardMenu, TouchActionsCloseTheMenuFirstAndCopyAtTheCard)
{
    const auto widget = TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("w")});
    QStringList calls;
    // Makes a callback that appends its name to the shared log, so the order of calls across
    // different actions can be compared as one list. The captured pointer stays valid because the
    // names are string literals.
    const auto record = [&calls](const char *name) {
        return [&calls, name](const TavroloWidgetSpecV2 &) { calls << QString::fromLatin1(name); };
    };
    const HomeCardActions actions{
        .onShowFullScreen = record("fullscreen"),
        .onAttachToAiChat = record("attach"),
        .onCopyWithAdditionsAt =
            [&](const TavroloWidgetSpecV2 &, const kit::MenuPosition &at) {
                calls << QStringLiteral("copy at %1").arg(at.left);
            },
        .onRemove = record("remove"),
    };
    // The last two arguments close the menu and report where the card is. Both write to the log
    // too, which shows when they run relative to the action.
    const auto items = buildTouchContextMenuActions(
        widget,
        kit::Brightness::Light,
        actions,
        [&calls] { calls << QStringLiteral("close"); },
        [&calls]() -> std::optional<kit::MenuPosition> {
            calls << QStringLiteral("anchor");
            return kit::MenuPosition{12, 0, 0, 0};
        });
    QStringList labels;
    for (const auto &item : items)
        labels << item.label;
    EXPECT_EQ(labels,
              (QStringList{"Edit widget",
                           "Full screen",
                           "Export Widget",
                           "Attach to AI Assistant chat",
                           "Copy and describe changes",
                           "Delete Widget"}));
    EXPECT_TRUE(items[5].isDestructive);
    EXPECT_EQ(items[4].color, QColor(0xC2, 0x18, 0x5B));
    // Full screen and remove log "close" before their own name. The copy entry asks for the anchor
    // first, then closes, then runs with the left distance of 12 it was given.
    items[1].onTap();
    items[4].onTap();
    items[5].onTap();
    EXPECT_EQ(
        calls,
        (QStringList{"close", "fullscreen", "anchor", "close", "copy at 12", "close", "remove"}));

    QWidget overlay;
    overlay.resize(400, 300);
    auto *box = new QWidget(&overlay);
    box->setGeometry(10, 20, 100, 50);
    // The position holds distances from the overlay's four edges: left 10, top 20, right 400 - 10
    // - 100 = 290, bottom 300 - 20 - 50 = 230. A box without area gives no anchor.
    EXPECT_EQ(anchorForContext(box, &overlay), (kit::MenuPosition{10, 20, 290, 230}));
    box->resize(0, 0);
    EXPECT_EQ(anchorForContext(box, &overlay), std::nullopt);
}

/// A plain tile: the widget's title and a value on the card's surface, or a chart inside it.
class SampleTile final : public QWidget
{
public:
    // With a chart, the layout makes this tile the chart's parent and the title is cleared, so
    // paintEvent stops after the card's surface and writes no text under the chart.
    explicit SampleTile(QString title, QWidget *chart = nullptr)
        : m_title(std::move(title))
    {
        if (!chart)
            return;
        auto *inset = new QVBoxLayout(this);
        inset->setContentsMargins(8, 8, 8, 8);
        inset->addWidget(chart);
        m_title.clear();
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto &scheme = kit::ThemeService::current().app.scheme;
        QPainterPath box;
        // The half-pixel inset puts the one-pixel outline on pixel centres; on the bare edge,
        // antialiasing would smear it over two pixels and clip half of it.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(box, scheme.surfaceContainerLow);
        painter.setPen(scheme.outlineVariant);
        painter.drawPath(box);
        if (m_title.isEmpty())
            return;
        painter.setPen(scheme.onSurface);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        painter.drawText(rect().adjusted(12, 10, -12, -10), Qt::AlignLeft | Qt::AlignTop, m_title);
        font.setPixelSize(28);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect().adjusted(12, 10, -12, -10), Qt::AlignLeft | Qt::AlignBottom, "42");
    }

private:
    QString m_title;
};

// Builds a widget whose id is also its title, so a card in a screenshot can be matched to the id
// in a test. Fields left out of the layout keep their defaults, which is why several calls name
// only a column or a row.
TavroloWidgetSpecV2
placed(const char *id, WidgetLayout layout, widget_spec::WidgetPresentation view = {})
{
    return TavroloWidgetSpecV2{}.copyWith({.id = QString::fromLatin1(id),
                                           .title = QString::fromLatin1(id),
                                           .layout = layout,
                                           .presentation = std::move(view)});
}

// Base of the grid tests. The theme is registered in the constructor, before any tile exists,
// because SampleTile looks up the current theme whenever it paints.
class DashboardGridTest : public testing::HomePageControllerTest
{
protected:
    DashboardGridTest()
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
    }

    // The window goes first: its tiles read the theme, and the tile builder points back into this
    // fixture. Clearing the style sheet keeps an application-wide setting from reaching the next
    // test.
    ~DashboardGridTest() override
    {
        m_window.reset();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    // Stores the widgets as the only dashboard, starts the controller and shows the grid in a
    // window. The repository has to be filled before the start, and the controller has to be
    // running before the grid asks the registry for it. The event loop runs for just 50 ms here,
    // so with slow tiles some cards may still be unbuilt on return.
    DashboardGridWidget &showGrid(std::vector<TavroloWidgetSpecV2> widgets,
                                  QSize size = {1280, 800})
    {
        Dashboard row = testing::stored("Training", "training");
        row.widgets = std::move(widgets);
        repository->rows = {row};
        start();
        m_window = std::make_unique<QWidget>();
        m_window->setAutoFillBackground(true);
        m_window->setPalette(m_theme->palette());
        m_window->resize(size);
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        auto *grid = new DashboardGridWidget(
            {.controller = registry.find<HomePageController>(),
             .actions = {},
             .tileBuilder = [this](QWidget *, const TavroloWidgetSpecV2 &widget) -> QWidget * {
                 // The id is logged and the hook called before the delay, so both mark the start
                 // of a build, not its end.
                 builtTiles << widget.id();
                 if (onTileBuilt)
                     onTileBuilt();
                 // Sleeping blocks the thread without running events, as a costly tile constructor
                 // would.
                 if (tileBuildMs > 0)
                     QThread::msleep(static_cast<unsigned long>(tileBuildMs));
                 if (widget.view() == widget_spec::WidgetView::Chart)
                     return new SampleTile(widget.title(), gallery::makeDashboardChartSample());
                 return new SampleTile(widget.title());
             }});
        column->addWidget(grid);
        m_window->show();
        gallery::runFor(50);
        return *grid;
    }

    HomePageController &home() { return *registry.find<HomePageController>(); }

    // Delivers a mouse event straight to the target, without moving the real pointer. The position
    // is in the target's own coordinates and the global one is derived from it. The held buttons
    // are those down after the event, so a release passes none.
    void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent event(type,
                          QPointF(at),
                          QPointF(target->mapToGlobal(at)),
                          Qt::LeftButton,
                          held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    std::shared_ptr<kit::ThemeService> m_theme;
    std::unique_ptr<QWidget> m_window;
    /// How long building one tile takes (a heavy chart or map).
    int tileBuildMs = 0;
    // Ids in the order their builds began. Tests clear it before switching dashboards, so that it
    // then counts only the new cards.
    QStringList builtTiles;
    std::function<void()> onTileBuilt;
};

TEST_F(DashboardGridTest, OnlyEditModeDragsAndADropIsWrittenBack)
{
    auto &grid = showGrid(
        {placed("a", {.width = 4, .height = 2}), placed("b", {.x = 4, .width = 4, .height = 2})});
    // The grid reports its column count to the controller, so the two must agree once it is shown.
    EXPECT_EQ(home().shownGridColumns.value(), grid.geometryNow().columns);
    EXPECT_NE(grid.cardOf(QStringLiteral("a")), nullptr);
    EXPECT_EQ(grid.dragHandleOf(QStringLiteral("a")), nullptr);

    home().isEditing.set(true);
    QWidget *handle = grid.dragHandleOf(QStringLiteral("a"));
    ASSERT_NE(handle, nullptr);
    const GridGeometry geometry = grid.geometryNow();
    // The target is worked out from the geometry in use, since the slot height depends on the
    // dashboard: two rows are two slot heights plus two gaps of 8 px.
    const QPoint press = handle->rect().center();
    // Two rows down: below both cards.
    const QPoint to = press + QPoint(0, static_cast<int>(2 * (geometry.slotHeight + 8)));
    sendMouse(handle, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(handle, QEvent::MouseMove, press + QPoint(0, 30), Qt::LeftButton);
    sendMouse(handle, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(handle, QEvent::MouseButtonRelease, to, Qt::NoButton);

    // Card "a" moves from row 0 to row 2 with its column and width unchanged, and "b" stays in row
    // 0. The release updates the controller's widgets and marks the dashboard as changed.
    const auto widgets = home().currentDashboardWidgets();
    EXPECT_EQ(widgets[0].layout().x, 0);
    EXPECT_EQ(widgets[0].layout().y, 2);
    EXPECT_EQ(widgets[0].layout().width, 4);
    EXPECT_EQ(widgets[1].layout().y, 0);
    EXPECT_TRUE(home().hasUnsavedChanges.value());
}

TEST_F(DashboardGridTest, TheEditGridShowsItsSlotLines)
{
    auto &grid = showGrid(
        {placed("Weekly load", {.width = 6, .height = 3}, widget_spec::ChartPresentation{}),
         placed("Resting HR", {.x = 6, .width = 3, .height = 1}),
         placed("Sleep score", {.x = 6, .y = 1, .width = 3, .height = 1}),
         placed("Distance", {.y = 3, .width = 3, .height = 1}),
         placed("Recovery", {.x = 9, .width = 2, .height = 2})});
    home().isEditing.set(true);
    QImage shots[2];
    // The window was given a palette by hand, so a theme switch has to be followed by setting it
    // again, or the background would keep the previous mode's colours. The wait lets the repaint
    // finish before the grab.
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        m_window->setPalette(m_theme->palette());
        gallery::runFor(300);
        shots[dark ? 1 : 0] = m_window->grab().toImage();
    }
    EXPECT_EQ(shots[0].size(), QSize(1280, 800));
    // An empty return value counts as a screenshot that was not saved.
    EXPECT_FALSE(
        tavrolo::testing::saveScreenshot(shots[0], QStringLiteral("home-grid-edit.png")).isEmpty());
    EXPECT_FALSE(
        tavrolo::testing::saveScreenshot(shots[1], QStringLiteral("home-grid-edit-dark.png"))
            .isEmpty());
    // The slot height of a dashboard with a chart.
    EXPECT_EQ(grid.geometryNow().slotHeight, 110);

    // A card held over free slots: where it would land is filled.
    m_theme->setDarkMode(false);
    m_window->setPalette(m_theme->palette());
    // The offset is relative to where the card sits, column 0 and row 3. Down 118 px is one row, a
    // 110 px slot plus its 8 px gap, which gives row 4; right 464 px comes to four columns. The
    // card keeps its size of 3 by 1.
    const auto landing =
        grid.previewDrag(QStringLiteral("Distance"), {}, QPointF(4 * 116.0, 118.0));
    EXPECT_EQ(landing, (GridPlacement{4, 4, 3, 1}));
    gallery::runFor(100);
    EXPECT_FALSE(tavrolo::testing::saveScreenshot(m_window->grab().toImage(),
                                                  QStringLiteral("home-grid-drag.png"))
                     .isEmpty());
}

using tavrolo::testing::PaintCounter;

// A canvas that grows with a dashboard's rows, or is given its rules again out of edit mode,
// paints no card in view again: each turn of building a dashboard lays the canvas out.
TEST(DashboardGridCanvas, GrowingOutOfEditModeRepaintsNoCardInView)
{
    QWidget window;
    window.resize(400, 400);
    auto *canvas = new DashboardGridCanvas(&window);
    canvas->setGeometry(0, 0, 400, 200);
    auto *card = new QWidget(canvas);
    card->setGeometry(10, 10, 100, 100);
    // Painted when the window is, beside the canvas: its paint shows that a pass has run.
    auto *beside = new QWidget(&window);
    beside->setGeometry(0, 300, 400, 50);
    PaintCounter cardPaints(*card);
    PaintCounter besidePaints(*beside);
    window.show();
    EXPECT_TRUE(tavrolo::testing::waitFor([&] { return cardPaints.count > 0; }));

    // Runs a change and returns how often the card was painted because of it. A count of 0 means
    // something only if a paint pass took place, so the sibling is asked to repaint and the helper
    // waits for that. The canvas grows to 290 px, short of the sibling at 300, so its growth
    // cannot cover the sibling.
    const auto passes = [&](const std::function<void()> &change) {
        cardPaints.count = 0;
        besidePaints.count = 0;
        change();
        beside->update();
        EXPECT_TRUE(tavrolo::testing::waitFor([&] { return besidePaints.count > 0; }));
        return cardPaints.count;
    };
    const GridGeometry geometry{.width = 400, .columns = 4, .slotHeight = 100};
    EXPECT_EQ(passes([&] { canvas->resize(400, 290); }), 0);
    EXPECT_EQ(passes([&] { canvas->setGeometryRules(geometry, {}); }), 0);
    // In edit mode the canvas outlines its slots under the cards: those are drawn again.
    canvas->setEditing(true);
    EXPECT_GT(passes([&] { canvas->setGeometryRules(geometry, {}); }), 0);
}

// A dashboard of heavy tiles appears over several turns of the event loop, those in view first,
// so that the window keeps answering while it is built.
TEST_F(DashboardGridTest, HeavyTilesAreBuiltOverSeveralTurnsThoseInViewFirst)
{
    tileBuildMs = 20;
    // The window shows about three rows; "below" is out of view but within reach.
    std::vector<TavroloWidgetSpecV2> widgets{placed("below", {.y = 4, .width = 4, .height = 1})};
    // These five share row 0 but come after "below" in the list, so a build in list order would
    // start with the wrong card.
    for (int i = 0; i < 5; ++i)
        widgets.push_back(placed(QStringLiteral("in view %1").arg(i).toLatin1().constData(),
                                 {.x = 2 * i, .width = 2, .height = 1}));
    auto &grid = showGrid(widgets, {1280, 300});
    // Gives up after 200 turns of 20 ms, so a build that stalls fails the assertion instead of
    // hanging the test.
    const auto allBuilt = [this] {
        for (int turn = 0; turn < 200 && builtTiles.size() < 6; ++turn)
            gallery::runFor(20);
        return builtTiles.size() == 6;
    };
    ASSERT_TRUE(allBuilt());

    // Another dashboard with the same widgets: every card is built anew.
    Dashboard other = testing::stored("Other", "other");
    other.widgets = widgets;
    builtTiles.clear();
    home().selectedDashboard.set(other);
    // No event loop has run since the switch, so this first card was built inside the call that
    // set the dashboard. At 20 ms it used up that turn, and the others wait for later ones.
    EXPECT_EQ(builtTiles.join(u',').toStdString(), "in view 0");

    ASSERT_TRUE(allBuilt());
    EXPECT_EQ(builtTiles.back().toStdString(), "below");
    for (const TavroloWidgetSpecV2 &widget : widgets)
        EXPECT_NE(grid.cardOf(widget.id()), nullptr) << widget.id().toStdString();
}

// A turn builds a further card only while the dearest card it built would still fit its
// budget: two cards of three quarters of it each are built on turns of their own.
TEST_F(DashboardGridTest, ATurnBuildsNoCardItsBudgetCannotHold)
{
    std::vector<TavroloWidgetSpecV2> widgets;
    for (int i = 0; i < 2; ++i)
        widgets.push_back(placed(QStringLiteral("in view %1").arg(i).toLatin1().constData(),
                                 {.x = 2 * i, .width = 2, .height = 1}));
    showGrid(widgets, {1280, 300});
    // The first dashboard is built without any delay and must be finished before the log is
    // cleared, or its late cards would be counted as the second one's.
    ASSERT_TRUE(QTest::qWaitFor([this] { return builtTiles.size() == 2; }));

    // The delay is three quarters of the turn's budget, so that budget is 4 ms. After one card of
    // 3 ms about 1 ms is left, and a second card of the same cost would not fit.
    tileBuildMs = 3;
    Dashboard other = testing::stored("Other", "other");
    other.widgets = widgets;
    builtTiles.clear();
    home().selectedDashboard.set(other);
    EXPECT_EQ(builtTiles.join(u',').toStdString(), "in view 0");
    EXPECT_TRUE(QTest::qWaitFor([this] { return builtTiles.size() == 2; }));
}

// The cards of the dashboard left are hidden in the switch's turn but destroyed only in later
// turns, once the new cards are built: the switch's turn pays for building alone.
TEST_F(DashboardGridTest, TheCardsLeftAreHiddenAtOnceAndDestroyedAfterTheNewOnesAreBuilt)
{
    tileBuildMs = 20;
    std::vector<TavroloWidgetSpecV2> widgets;
    for (int i = 0; i < 3; ++i)
        widgets.push_back(placed(QStringLiteral("tile %1").arg(i).toLatin1().constData(),
                                 {.x = 2 * i, .width = 2, .height = 1}));
    auto &grid = showGrid(widgets);
    for (int turn = 0; turn < 100 && builtTiles.size() < 3; ++turn)
        gallery::runFor(20);
    ASSERT_EQ(builtTiles.size(), 3);
    // A QPointer becomes null when its widget is destroyed, which lets the test tell a hidden card
    // from a deleted one without touching freed memory.
    std::vector<QPointer<QWidget>> left;
    for (const TavroloWidgetSpecV2 &widget : widgets)
        left.emplace_back(grid.cardOf(widget.id()));

    Dashboard other = testing::stored("Other", "other");
    // Fresh ids keep the new cards apart from the old ones in the log and in lookups.
    other.widgets = {placed("new 0", {.width = 2, .height = 1}),
                     placed("new 1", {.x = 2, .width = 2, .height = 1})};
    builtTiles.clear();
    home().selectedDashboard.set(other);
    // Checked before the event loop runs again, so it shows the state at the end of the switch
    // itself: the old cards still exist but no longer show in the window.
    for (const QPointer<QWidget> &card : left) {
        ASSERT_FALSE(card.isNull());
        EXPECT_FALSE(card->isVisibleTo(m_window.get()));
    }

    const auto leftStanding = [&left] {
        return std::count_if(
            left.begin(), left.end(), [](const QPointer<QWidget> &card) { return !card.isNull(); });
    };
    // Short steps of 5 ms against builds of 20 ms give the loop a chance to look between two
    // builds. While fewer than two new tiles have been started, all three old cards must still
    // stand; afterwards the loop waits for them to go.
    for (int turn = 0; turn < 100 && (builtTiles.size() < 2 || leftStanding() > 0); ++turn) {
        gallery::runFor(5);
        if (builtTiles.size() < 2) {
            EXPECT_EQ(leftStanding(), 3) << "destroyed before the new cards were built";
        }
    }
    EXPECT_EQ(builtTiles.size(), 2);
    EXPECT_EQ(leftStanding(), 0);
    EXPECT_NE(grid.cardOf(QStringLiteral("new 1")), nullptr);
}

// Between two turns of building the window's timers run (an animation, a blinking cursor, a
// pressed key's repeat): the next turn is a timer of its own, not a posted call that would run
// before any timer.
TEST_F(DashboardGridTest, TheWindowsTimersRunBetweenTurnsOfBuilding)
{
    std::vector<TavroloWidgetSpecV2> widgets;
    for (int i = 0; i < 5; ++i)
        widgets.push_back(placed(QStringLiteral("tile %1").arg(i).toLatin1().constData(),
                                 {.x = 2 * i, .width = 2, .height = 1}));
    // Starting from an empty dashboard leaves the switch below as the only source of tiles, with
    // the delay and the probe already in place.
    auto &grid = showGrid({});
    tileBuildMs = 20;
    int ticks = 0;
    QTimer probe;
    probe.setInterval(2);
    QObject::connect(&probe, &QTimer::timeout, &probe, [&ticks] { ++ticks; });
    std::vector<int> ticksAtBuild;
    // Notes the tick count as each tile starts. A tile takes 20 ms and the probe fires every 2 ms,
    // so a tick is due by the end of each build.
    onTileBuilt = [&] { ticksAtBuild.push_back(ticks); };
    probe.start();

    Dashboard other = testing::stored("Other", "other");
    other.widgets = widgets;
    home().selectedDashboard.set(other);
    for (int turn = 0; turn < 100 && builtTiles.size() < 5; ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_EQ(builtTiles.size(), 5);
    // Each count must be greater than the one before: 3 then 4 passes, while 3 then 3 means that
    // two tiles were built with no timer run in between.
    for (std::size_t i = 1; i < ticksAtBuild.size(); ++i)
        EXPECT_GT(ticksAtBuild[i], ticksAtBuild[i - 1]) << "no timer ran before tile " << i;
    EXPECT_NE(grid.cardOf(QStringLiteral("tile 4")), nullptr);
}

TEST_F(DashboardGridTest, TheScopeGivesItsViewsTheActions)
{
    repository->rows = {testing::stored("A", "a")};
    start();
    std::optional<AnchorDistances> anchor;
    auto *child = new QWidget;
    HomeDashboardScope scope(
        registry.find<HomePageController>(),
        {.showCopyChat = [&](CopyWithAdditionsChatController::Inputs,
                             std::optional<AnchorDistances> at) { anchor = at; }},
        child);
    // The lookup starts from a widget inside the scope and must return the scope's own object, not
    // a copy. A widget outside any scope gets null.
    const HomeDashboardActions *actions = HomeDashboardScope::actionsOf(child);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions, &scope.actions());
    // The menu position is given as left, top, right, bottom, so the third number has to arrive as
    // the right distance of the chat's anchor.
    actions->onCopyWithAdditionsAt(TavroloWidgetSpecV2{}, {1, 2, 3, 4});
    EXPECT_EQ(anchor->right, 3);
    QWidget outside;
    EXPECT_EQ(HomeDashboardScope::actionsOf(&outside), nullptr);
}

/// A page of 1500 px in a 300-px view with a 40-row table in it.
struct PageWithTable
{
    // Per-pixel scrolling lets small moves show in the scroll bars, and two columns of 300 px in a
    // table 360 px wide give it room to scroll sideways. The hand-off is created after the table
    // is in the page, because it is inactive for a table with no page around it. Events are
    // settled last, so that the scroll ranges are known.
    PageWithTable(bool wheelHandoff)
    {
        page.resize(400, 300);
        auto *content = new QWidget;
        content->resize(380, 1500);
        table = new QTableWidget(40, 2, content);
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->setColumnWidth(0, 300);
        table->setColumnWidth(1, 300);
        table->setGeometry(10, 100, 360, 200);
        page.setWidget(content);
        page.show();
        handoff = new ScrollHandoffToPrimary(table, nullptr, wheelHandoff);
        tavrolo::testing::settleEvents();
    }

    // Sends one wheel event to the table's viewport, where Qt delivers wheel input for scroll
    // areas. The angle is in eighths of a degree, so 120 is one notch; a negative y scrolls down
    // and a negative x scrolls right.
    void wheel(QPoint angle)
    {
        QWidget *viewport = table->viewport();
        const QPointF at(viewport->rect().center());
        QWheelEvent event(at,
                          viewport->mapToGlobal(at),
                          QPoint(),
                          angle,
                          Qt::NoButton,
                          Qt::NoModifier,
                          Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(viewport, &event);
    }

    int pageAt() const { return page.verticalScrollBar()->value(); }

    QScrollArea page;
    QTableWidget *table;
    ScrollHandoffToPrimary *handoff;
};

TEST(ScrollHandoffToPrimary, ATableAtItsLastRowHandsDownwardScrollingToThePage)
{
    PageWithTable shown(true);
    ASSERT_TRUE(shown.handoff->isActive());
    QScrollBar *rows = shown.table->verticalScrollBar();
    rows->setValue(rows->maximum());
    shown.page.verticalScrollBar()->setValue(0);

    shown.wheel({0, -120});
    EXPECT_GT(shown.pageAt(), 0);
    EXPECT_EQ(rows->value(), rows->maximum());

    const int pageBefore = shown.pageAt();
    // Scrolling up leads away from the edge the table is at, so the table takes it and the page
    // stays where it was.
    shown.wheel({0, 120});
    EXPECT_LT(rows->value(), rows->maximum());
    EXPECT_EQ(shown.pageAt(), pageBefore);

    // The hand-off is for vertical scrolling: a sideways wheel may move neither of the page's
    // scroll bars.
    shown.table->horizontalScrollBar()->setValue(0);
    shown.wheel({-120, 0});
    EXPECT_EQ(shown.pageAt(), pageBefore);
    EXPECT_EQ(shown.page.horizontalScrollBar()->value(), 0);
}

TEST(ScrollHandoffToPrimary, WithoutTheWheelHandOffAWheelOnlyScrollsTheTile)
{
    PageWithTable shown(false);
    QScrollBar *rows = shown.table->verticalScrollBar();
    // The same starting point as in the test above, so the flag alone accounts for the page
    // staying at 0.
    rows->setValue(rows->maximum());
    shown.page.verticalScrollBar()->setValue(0);
    shown.wheel({0, -120});
    EXPECT_EQ(shown.pageAt(), 0);

    QScrollArea alone;
    QTableWidget table(40, 1);
    // Turning the wheel hand-off on is not enough: this table sits in no scroll area, so there is
    // no page to receive anything.
    EXPECT_FALSE(ScrollHandoffToPrimary(&table, nullptr, true).isActive());
}

TEST(ScrollHandoffToPrimary, HandOffRules)
{
    const ScrollMetrics page{100, 0, 500};

    // Metrics are position, minimum and maximum, and a result is the page's new position. At the
    // bottom, 100 + 40 gives 140. Going up, 100 - 150 = -50 is held at the page's minimum of 0. A
    // page already at 500 cannot move, so there is no hand-off. An inner view that never reported
    // its metrics is treated as being at its edge.
    const struct
    {
        const char *name;
        std::optional<ScrollMetrics> inner;
        double delta;
        std::optional<ScrollMetrics> outer;
        std::optional<double> result;
    } cases[] = {
        {"at the bottom", ScrollMetrics{200, 0, 200}, 40, page, 140},
        {"within 1 px of the bottom", ScrollMetrics{199.2, 0, 200}, 40, page, 140},
        {"not at the edge", ScrollMetrics{150, 0, 200}, 40, page, std::nullopt},
        {"at the top going up", ScrollMetrics{0, 0, 200}, -150, page, 0},
        {"page at its end",
         ScrollMetrics{200, 0, 200},
         40,
         ScrollMetrics{500, 0, 500},
         std::nullopt},
        {"no page", ScrollMetrics{200, 0, 200}, 40, std::nullopt, std::nullopt},
        {"inner never reported", std::nullopt, 40, page, 140},
        {"a move under 0.01 px", ScrollMetrics{200, 0, 200}, 0.005, page, std::nullopt},
    };

    for (const auto &c : cases)
        EXPECT_EQ(handedOffPosition(c.inner, c.delta, c.outer), c.result) << c.name;
}

TEST(FullScreenDialog, FillsTheWindowLessItsMargins)
{
    // The margin is 32 px on each side: 1280 - 64 = 1216 and 800 - 64 = 736. The insets in the
    // next call take 24 + 16 = 40 px more from the height, leaving 696.
    EXPECT_EQ(fullScreenContentSize({1280, 800}), QSize(1216, 736));
    EXPECT_EQ(fullScreenContentSize({1280, 800}, {0, 24, 0, 16}), QSize(1216, 696));

    auto theme = std::make_shared<kit::ThemeService>(false);
    runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme);
    {
        // The inner block destroys the window, and whatever is still in it, before the theme is
        // taken out of the registry below.
        QWidget window;
        window.resize(1280, 800);
        window.show();
        const auto outcome = showFullScreenDialog(&window, [](QWidget *parent) {
            auto *content = new QWidget(parent);
            content->setObjectName(QStringLiteral("fullScreenContent"));
            return content;
        });
        gallery::runFor(150);
        auto *dialog = window.findChild<FullScreenDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->size(), QSize(1216, 736));
        EXPECT_EQ(dialog->mapTo(&window, QPoint(0, 0)), QPoint(32, 32));
        EXPECT_EQ(dialog->content()->objectName(), QStringLiteral("fullScreenContent"));
        auto *close = dialog->findChild<QWidget *>(QStringLiteral("fullScreenClose"));
        ASSERT_NE(close, nullptr);
        // The button's left edge must lie beyond 1216 - 16 - 40 = 1160, within the last 56 px of
        // the dialog's width.
        EXPECT_GT(close->mapTo(dialog, QPoint(0, 0)).x(), 1216 - 16 - 40);
        kit::OverlayHost::finish(dialog);
        // The dialog is looked for only after pending events have run, so a deferred deletion has
        // had its turn.
        tavrolo::testing::settleEvents();
        EXPECT_EQ(window.findChild<FullScreenDialog *>(), nullptr);
    }
    runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
}

} // namespace
} // namespace tavrolo::home
