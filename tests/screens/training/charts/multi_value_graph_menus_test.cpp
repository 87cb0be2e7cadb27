/*
 * Checks how the chart header picks its form, how metric keys become labels and how the graph
 * menus are built and act. The menu tests build the menus from a settings notifier, a zoom state
 * and a set of callbacks, look up an entry by its label path, run its action and then read back
 * the settings, the stored axis sides or the list of recorded calls. A menu is a snapshot: after a
 * change the tests build it again to see new labels and ticks. Entry pointers lead into the built
 * menus, so the menus must live as long as the pointer is used.
 */
#include "screens/training/charts/multi_value_graph_menus.h"

#include "l10n/l10n.h"
#include "screens/training/charts/graph_settings_notifier.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using kit::TavroloMenuItem;
using widget_spec::YAxisSide;

/// The texts as a list (a braced pair of C strings would make a QStringList of a range).
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

/// The entry reached through the labels, menu title first; null when there is none.
const TavroloMenuItem *find(const std::vector<kit::TavroloMenubarMenu> &menus,
                            std::initializer_list<const char *> labels)
{
    // The path must hold at least the menu title, because front() is read without a check. A path
    // with nothing but the title gives null, since the search for entries starts at index 1.
    const QStringList path = texts(labels);
    const std::vector<TavroloMenuItem> *items = nullptr;
    // There is no early exit, so with duplicate titles the last menu wins; entries with equal
    // labels behave the same way below. An unknown title leaves items null and the path loop never
    // runs.
    for (const auto &menu : menus)
        if (menu.title == path.front())
            items = &menu.items;
    const TavroloMenuItem *found = nullptr;
    for (qsizetype i = 1; i < path.size() && items; ++i) {
        // Cleared at every level so that a miss deep in the path gives null and not the parent
        // found one step earlier. For Variables, Hr, Left the loop first finds Hr among the menu's
        // entries, then Left among Hr's subItems.
        found = nullptr;
        for (const auto &item : *items)
            if (item.label == path[i])
                found = &item;
        items = found ? &found->subItems : nullptr;
    }
    return found;
}

// Gives the top-level entries of one menu in order, with a divider written as three dashes so that
// its position can be compared too. An unknown title gives an empty list, just like a menu without
// entries.
QStringList labels(const std::vector<kit::TavroloMenubarMenu> &menus, const QString &title)
{
    QStringList texts;
    for (const auto &menu : menus)
        if (menu.title == title)
            for (const auto &item : menu.items)
                texts << (item.isDivider ? QStringLiteral("---") : item.label);
    return texts;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper but not the
// calling test, which goes on with its next line. Passing a temporary from menus() works, since it
// lives until the call has ended and the action runs within it.
void choose(const std::vector<kit::TavroloMenubarMenu> &menus,
            std::initializer_list<const char *> labels)
{
    const QStringList path = texts(labels);
    const TavroloMenuItem *item = find(menus, labels);
    ASSERT_NE(item, nullptr) << path.join(u'/').toStdString();
    ASSERT_TRUE(item->action) << path.join(u'/').toStdString();
    item->action();
}

// Lines made here differ in their id alone; label and value are the same for all of them.
ThresholdLine line(const char *id)
{
    return {.id = QString::fromLatin1(id), .label = QStringLiteral("FTP"), .value = 250};
}

/// The settings and axis sides behind the menus, with the writes the menus made.
class GraphMenusTest : public ::testing::Test
{
protected:
    // Builds the menus afresh from the current settings and callbacks on every call. Menus taken
    // before a change keep their old labels and ticks, but their actions still write to the shared
    // m_settings.
    std::vector<kit::TavroloMenubarMenu> menus(GraphZoomState zoom = {}, bool overflow = false)
    {
        return buildGraphMenus(m_settings, zoom, m_actions, overflow);
    }

    GraphSettingsNotifier m_settings{{QStringLiteral("hr"), QStringLiteral("speed")}};
    // Axis sides by key, filled by setSide alone. A key missing here has never been written, which
    // sideOf reports as Left.
    QHash<QString, YAxisSide> m_sides;
    QStringList m_calls;
    // The zoom and threshold callbacks just log a name, so choosing such an entry changes neither
    // settings nor zoom. fullScreen is left unset on purpose of the default state; a test that
    // needs it assigns it before building the menus.
    GraphMenuActions m_actions{
        .sideOf = [this](const QString &key) { return m_sides.value(key, YAxisSide::Left); },
        .setSide = [this](const QString &key, YAxisSide side) { m_sides.insert(key, side); },
        .zoomIn = [this] { m_calls << QStringLiteral("zoomIn"); },
        .zoomOut = [this] { m_calls << QStringLiteral("zoomOut"); },
        .resetZoom = [this] { m_calls << QStringLiteral("resetZoom"); },
        .addThreshold = [this] { m_calls << QStringLiteral("add"); },
        .manageThresholds = [this] { m_calls << QStringLiteral("manage"); },
        .clearAllThresholds = [this] { m_calls << QStringLiteral("clearAll"); },
    };
};

TEST(GraphHeaderForm, PhoneSizeWinsThenTheHeaderWidthDecides)
{
    struct Case
    {
        bool mobile;
        int width;
        GraphHeaderForm form;
    };

    // The limit is 760 inclusive: 760 still gets the menubar and 759 the button. With mobile set,
    // the width no longer matters, so 760 and 300 give the same form.
    const Case cases[] = {
        {false, 760, GraphHeaderForm::Menubar},
        {false, 1200, GraphHeaderForm::Menubar},
        {false, 759, GraphHeaderForm::MoreButton},
        {false, 0, GraphHeaderForm::MoreButton},
        {true, 760, GraphHeaderForm::SheetButton},
        {true, 300, GraphHeaderForm::SheetButton},
    };
    for (const auto &c : cases)
        EXPECT_EQ(graphHeaderForm(c.mobile, c.width), c.form) << c.mobile << ' ' << c.width;
}

TEST(GraphMenuLabels, MetricKeysAreCapitalised)
{
    // The first letter is raised and the rest lowered, so POWER becomes Power. An empty key must
    // come back empty.
    const std::pair<const char *, const char *> cases[] = {
        {"hr", "Hr"}, {"POWER", "Power"}, {"a", "A"}, {"", ""}};
    for (const auto &[key, label] : cases)
        EXPECT_EQ(capitalizedMetricKey(QString::fromLatin1(key)), QString::fromLatin1(label));
}

TEST_F(GraphMenusTest, FiveMenusInEnglishAndFinnish)
{
    QStringList english;
    for (const auto &menu : menus())
        english << menu.title;
    EXPECT_EQ(english, (texts({"Variables", "Zones", "Thresholds", "Options", "View"})));
    // The active language is global state. The menus are built while Finnish is set and the
    // default is restored before the checks, so later tests are not affected; the titles stay
    // Finnish because the text is fixed when the menu is built.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    const auto finnish = menus();
    l10n::L10n::setActive(std::nullopt);
    EXPECT_EQ(finnish.front().title, QStringLiteral("Muuttujat"));
    EXPECT_EQ(finnish.back().title, QStringLiteral("Näkymä"));
}

TEST_F(GraphMenusTest, WithoutMetricsOnlyVariablesAndZonesAreBare)
{
    // With no metrics, Variables still holds one disabled entry that says so, while Zones is
    // empty. The other three menus keep their entries.
    m_settings.setAvailableMetrics({});
    const auto shown = menus();
    const TavroloMenuItem *none = find(shown, {"Variables", "No variables available"});
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->enabled);
    EXPECT_EQ(labels(shown, QStringLiteral("Variables")).size(), 1);
    EXPECT_TRUE(labels(shown, QStringLiteral("Zones")).isEmpty());
    EXPECT_EQ(labels(shown, QStringLiteral("Thresholds")),
              (texts({"Hide threshold lines", "Add threshold", "Manage thresholds (0)"})));
    EXPECT_EQ(labels(shown, QStringLiteral("Options")), texts({"Single graph"}));
    // Four entries: the zoom level line, Zoom in, Zoom out and Reset zoom.
    EXPECT_EQ(labels(shown, QStringLiteral("View")).size(), 4);
}

TEST_F(GraphMenusTest, ZoneEntriesFollowTheAvailableMetrics)
{
    // The fixture offers hr and speed. Heart rate brings two entries, its zones and the optimal
    // zone switch; speed brings none.
    EXPECT_EQ(labels(menus(), QStringLiteral("Zones")),
              (texts({"HR zones", "Show optimal HR zone"})));
    // Cadence has no zones, so three metrics give two entries.
    m_settings.setAvailableMetrics(texts({"pace", "power", "cadence"}));
    EXPECT_EQ(labels(menus(), QStringLiteral("Zones")), (texts({"Pace zones", "Power zones"})));
    m_settings.setAvailableMetrics({QStringLiteral("hr")});
    // Turning the optimal zone on changes the label from Show to Hide and sets the tick, so the
    // entry must be looked up under its new label.
    m_settings.toggleOptimalHRZone(true);
    const auto shown = menus();
    const TavroloMenuItem *optimal = find(shown, {"Zones", "Hide optimal HR zone"});
    ASSERT_NE(optimal, nullptr);
    EXPECT_TRUE(optimal->checked);
    optimal->action();
    EXPECT_FALSE(m_settings.showOptimalHRZone());
}

TEST_F(GraphMenusTest, ThresholdCountClearAllAndTheOverflowDivider)
{
    // Three lines make the count in the label 3 and bring in the Clear all entry, which is absent
    // while there are no lines.
    for (const char *id : {"1", "2", "3"})
        m_settings.addThresholdLine(line(id));
    EXPECT_EQ(
        labels(menus(), QStringLiteral("Thresholds")),
        (texts({"Hide threshold lines", "Add threshold", "Manage thresholds (3)", "Clear all"})));
    // In overflow mode a divider sits between Manage thresholds and Clear all, so index 3 is the
    // divider and Clear all moves to index 4.
    EXPECT_EQ(labels(menus({}, true), QStringLiteral("Thresholds")).at(3), QStringLiteral("---"));
    // Clear all calls the callback and leaves the settings alone. That is why the next lookup
    // still finds the label with the count 3.
    choose(menus(), {"Thresholds", "Clear all"});
    choose(menus(), {"Thresholds", "Manage thresholds (3)"});
    choose(menus(), {"Thresholds", "Add threshold"});
    EXPECT_EQ(m_calls, (texts({"clearAll", "manage", "add"})));

    // Here the lines are really removed, and the rebuilt menu no longer offers Clear all.
    m_settings.clearThresholdLines();
    EXPECT_EQ(find(menus(), {"Thresholds", "Clear all"}), nullptr);
    // The label names what a click will do: lines are shown at first, so it reads Hide. After the
    // click it reads Show and has no tick.
    choose(menus(), {"Thresholds", "Hide threshold lines"});
    EXPECT_FALSE(m_settings.showThresholdLines());
    const auto hidden = menus();
    const TavroloMenuItem *show = find(hidden, {"Thresholds", "Show threshold lines"});
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->checked);
}

TEST_F(GraphMenusTest, ZoomEntriesActOnlyInTheirState)
{
    struct Case
    {
        GraphZoomState zoom;
        const char *info;
        bool checked;
        // Labels of the zoom entries that carry an action in this state, in menu order.
        std::vector<const char *> acting;
    };

    // The percentage is cut, not rounded: 1.4999 gives 149.99 and is shown as 149%. Unzoomed, Zoom
    // in is the one entry that acts; once zoomed, Zoom out and Reset zoom take over.
    const Case cases[] = {
        {{false, 1.0}, "Zoom: 100%", false, {"Zoom in"}},
        {{true, 1.4999}, "Zoom: 149%", true, {"Zoom out", "Reset zoom"}},
        {{true, 10.0}, "Zoom: 1000%", true, {"Zoom out", "Reset zoom"}},
    };
    for (const auto &c : cases) {
        const auto shown = menus(c.zoom);
        const TavroloMenuItem *info = find(shown, {"View", c.info});
        ASSERT_NE(info, nullptr) << c.info;
        EXPECT_FALSE(info->enabled);
        EXPECT_EQ(info->checked, c.checked) << c.info;
        QStringList acting;
        for (const char *entry : {"Zoom in", "Zoom out", "Reset zoom"}) {
            const TavroloMenuItem *item = find(shown, {"View", entry});
            ASSERT_NE(item, nullptr);
            // Entries stay enabled in every state. Whether one does anything is told by its action
            // being set, so the loop collects labels by that and not by the enabled flag.
            EXPECT_TRUE(item->enabled);
            if (item->action)
                acting << item->label;
        }
        QStringList expected;
        for (const char *label : c.acting)
            expected << QString::fromUtf8(label);
        EXPECT_EQ(acting, expected) << c.info;
    }
}

TEST_F(GraphMenusTest, VariableSidesShowHiddenMetricsAndKeepTheLastOne)
{
    // Speed starts hidden, so its None entry carries the tick whatever side is stored for it.
    m_settings.setUnselectedMetrics({QStringLiteral("speed")});
    const auto before = menus();
    EXPECT_TRUE(find(before, {"Variables", "Hr"})->checked);
    // No side has been written for hr yet; the tick on Left comes from the fallback in sideOf.
    EXPECT_TRUE(find(before, {"Variables", "Hr", "Left"})->checked);
    EXPECT_TRUE(find(before, {"Variables", "Speed", "None"})->checked);
    EXPECT_FALSE(find(before, {"Variables", "Speed", "Right"})->checked);

    // Choosing a side does two things: it stores the side and makes the hidden metric visible. The
    // menus must be built again to see the tick move.
    choose(before, {"Variables", "Speed", "Right"});
    EXPECT_TRUE(m_settings.isVisible(QStringLiteral("speed")));
    EXPECT_EQ(m_sides.value(QStringLiteral("speed")), YAxisSide::Right);
    EXPECT_TRUE(find(menus(), {"Variables", "Speed", "Right"})->checked);

    // Hr is already on the left. Choosing the same side again writes it and must not toggle the
    // metric off.
    choose(menus(), {"Variables", "Hr", "Left"});
    EXPECT_EQ(m_sides.value(QStringLiteral("hr")), YAxisSide::Left);
    EXPECT_TRUE(m_settings.isVisible(QStringLiteral("hr")));

    // One shared chart keeps its last metric.
    m_settings.toggleMultipleGraphs(false);
    // Speed goes first and may be hidden because hr remains. Hr is then the last visible metric,
    // so its None entry has no effect.
    choose(menus(), {"Variables", "Speed", "None"});
    EXPECT_FALSE(m_settings.isVisible(QStringLiteral("speed")));
    choose(menus(), {"Variables", "Hr", "None"});
    EXPECT_TRUE(m_settings.isVisible(QStringLiteral("hr")));
}

TEST_F(GraphMenusTest, AZoneSideTurnsTheBandsAndTheirMetricOn)
{
    m_settings.setUnselectedMetrics({QStringLiteral("hr")});
    // One choice has three effects: the zone bands go on, the hidden hr metric becomes visible,
    // and the side is stored under hr_zones, apart from the side of hr itself.
    choose(menus(), {"Zones", "HR zones", "Left"});
    EXPECT_TRUE(m_settings.showHRZones());
    EXPECT_TRUE(m_settings.isVisible(QStringLiteral("hr")));
    EXPECT_EQ(m_sides.value(QStringLiteral("hr_zones")), YAxisSide::Left);
    // value() returns a default side for a missing key, so this check is what proves that the side
    // was really written.
    EXPECT_TRUE(m_sides.contains(QStringLiteral("hr_zones")));
    EXPECT_TRUE(find(menus(), {"Zones", "HR zones"})->checked);

    choose(menus(), {"Zones", "HR zones", "None"});
    EXPECT_FALSE(m_settings.showHRZones());
    EXPECT_TRUE(find(menus(), {"Zones", "HR zones", "None"})->checked);
}

TEST_F(GraphMenusTest, GraphModeAndFullScreenEntries)
{
    const auto shown = menus();
    const TavroloMenuItem *single = find(shown, {"Options", "Single graph"});
    ASSERT_NE(single, nullptr);
    // The label names the mode a click switches to, while the tick shows that several graphs are
    // on. After the click the entry reads Multiple graphs and is unticked.
    EXPECT_TRUE(single->checked);
    single->action();
    EXPECT_FALSE(m_settings.showMultipleGraphs());
    EXPECT_FALSE(find(menus(), {"Options", "Multiple graphs"})->checked);
    // The entry exists only when the fullScreen callback is set. Setting it on m_actions is
    // enough, because the next menus() call reads the callbacks again.
    EXPECT_EQ(find(menus(), {"Options", "Full screen"}), nullptr);

    m_actions.fullScreen = [this] { m_calls << QStringLiteral("fullScreen"); };
    choose(menus(), {"Options", "Full screen"});
    EXPECT_EQ(m_calls, texts({"fullScreen"}));
}

TEST_F(GraphMenusTest, TheOverflowPopupNestsEachMenuUnderItsTitle)
{
    // A line is added so that the Thresholds menu has its divider and Clear all; the size check
    // below then covers a menu with a divider.
    m_settings.addThresholdLine(line("1"));
    const auto shown = menus({}, true);
    const auto entries = graphOverflowEntries(shown);
    // Must stop the test on a mismatch, because the loop uses the same index for entries and
    // shown.
    ASSERT_EQ(entries.size(), 5U);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].label, shown[i].title);
        EXPECT_FALSE(entries[i].icon.isNull());
        EXPECT_EQ(entries[i].subItems.size(), shown[i].items.size());
    }
}

} // namespace
} // namespace tavrolo::training_charts
