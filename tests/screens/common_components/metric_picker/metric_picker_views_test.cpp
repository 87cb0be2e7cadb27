/*
 * Drives the picker's widgets in real windows: it opens them, sends key and mouse input, and
 * checks the reported choices, the published limit lists, the number of overlay surfaces and the
 * saved screenshots. The tests build a PickerWindow first, add widgets to its layout, show it and
 * let events run before they read results. Each PickerWindow puts its theme into the process-wide
 * service registry and takes it out again when destroyed, so two of them must not be alive
 * together. Window width is part of the input: the same dropdown opens a popover at 960 and a
 * sheet at 420.
 */
#include "picker_fixtures.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/common_components/metric_picker/graph_limit_editor.h"
#include "screens/common_components/metric_picker/graph_limit_editor_mobile.h"
#include "screens/common_components/metric_picker/graph_limits_sheet.h"
#include "screens/common_components/metric_picker/integration_metric_list.h"
#include "screens/common_components/metric_picker/metric_dropdown_controller.h"
#include "screens/common_components/metric_picker/metric_picker_rows.h"
#include "screens/common_components/metric_picker/metric_picker_sheet.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/metric_rows_view.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/common_components/metric_picker/recent_metrics_repository.h"
#include "support/label_texts.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "support/themed_test.h"
#include "ui_kit/kit/choice/hsv_color_picker.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/text_button_base.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::metric_picker {
namespace {

using tavrolo::testing::LabelsRead;
using tavrolo::testing::labelTextsOf;

// Called after an action so that queued events and timers are handled before the checks. The time
// has to cover what the step waits for: 50 is used after showing a window or a click, 300 after
// opening for a shot, 700 to get past the debounce of a typed value.
void letEventsRun(int milliseconds)
{
    tavrolo::testing::runFor(milliseconds);
}

/// A window in the theme of the given brightness with the picker's controls on it.
class PickerWindow
{
public:
    // The theme is registered before the background is filled and before callers add widgets, so
    // all of them are built with it in place. The two recorded metrics give every dropdown made by
    // addDropdown() a recents list that is not empty.
    PickerWindow(bool dark, QSize size)
    {
        m_theme = std::make_shared<kit::ThemeService>(dark);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        m_window.resize(size);
        tavrolo::testing::fillWithPageBackground(m_window);
        m_layout = new QVBoxLayout(&m_window);
        m_layout->setContentsMargins(16, 16, 16, 16);
        m_layout->setSpacing(16);
        m_recents->recordMetric(QStringLiteral("training.distance"));
        m_recents->recordMetric(QStringLiteral("sleep.hr_average"));
    }

    // This body runs while the window and its widgets still exist. Members go in reverse order of
    // declaration, so m_theme, declared before m_window, keeps the theme alive until the widgets
    // are gone. The style sheet belongs to the application and would otherwise carry over into the
    // next test.
    ~PickerWindow()
    {
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    // The dropdown shares this window's recents, so a test can read through m_recents what a
    // choice recorded. The window owns the dropdown; callers must not delete it or use it after
    // the PickerWindow is gone.
    QuerableMetricsDropdown2 *addDropdown(std::vector<TavroloQuerableMetric> items,
                                          const char *selected = "sleep.hr_average")
    {
        MetricDropdownOptions options;
        options.items = std::move(items);
        options.selectedMetric = pickerMetric(selected);
        options.label = QStringLiteral("Metric");
        options.showLabel = true;
        // Captures this, which holds because the dropdown is a child of m_window and dies with it.
        // Choices are appended in order, so a metric reported twice shows up as two entries.
        options.onMetricSelected = [this](const TavroloQuerableMetric &metric) {
            chosen << metric.variable;
        };
        auto *dropdown = new QuerableMetricsDropdown2(options, m_recents, nullptr, &m_window);
        m_layout->addWidget(dropdown);
        return dropdown;
    }

    QWidget &window() { return m_window; }

    QVBoxLayout *layout() { return m_layout; }

    void show()
    {
        m_window.show();
        // Keyboard focus belongs to the active window, and the tests that type into fields depend
        // on it.
        QApplication::setActiveWindow(&m_window);
        letEventsRun(50);
    }

    QStringList chosen;
    // Must stay declared before m_recents, whose initialiser reads it; members are initialised in
    // declaration order.
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<RecentMetricsRepository> m_recents =
        std::make_shared<RecentMetricsRepository>(m_preferences);

private:
    std::shared_ptr<kit::ThemeService> m_theme;
    QWidget m_window;
    QVBoxLayout *m_layout;
};

// Returns a fresh list on each call. Tests count on the order and the ids: "a" (less than 150) is
// index 0 and "b" (more than 62.5) is index 1.
std::vector<GraphLimit> fixtureLimits()
{
    return {{QStringLiteral("a"), 150.0, ArgbColor{0xFF448AFFU}, LimitType::LessThan},
            {QStringLiteral("b"), 62.5, ArgbColor{0xFFE53935U}, LimitType::MoreThan}};
}

/// The popover open over the dropdown, the limit editor and an integration's metrics.
QImage shootDesktop(bool dark)
{
    PickerWindow picker(dark, QSize(960, 620));
    QuerableMetricsDropdown2 *dropdown =
        picker.addDropdown(pickerFixtureMetrics(), "activity.daily_hr_average");
    auto *heading = new QLabel(QStringLiteral("Extra Visualizations"), &picker.window());
    // The gap pushes the heading and the limit editor down, so that the open popover and the
    // editor have room in the same 620 pixel high picture.
    picker.layout()->addSpacing(330);
    picker.layout()->addWidget(heading);
    picker.layout()->addWidget(new GraphLimitEditor(fixtureLimits(), {}));
    picker.layout()->addStretch(1);
    picker.show();
    dropdown->open();
    letEventsRun(300);
    // The hover is set through the controller instead of the mouse, so the picture does not depend
    // on where the pointer happens to be.
    dropdown->controller()->hoverRow(2);
    letEventsRun(50);
    return picker.window().grab().toImage();
}

/// The picker sheet of a narrow window, opened with "hr" typed in the dropdown.
QImage shootSheet(bool dark, const QString &query)
{
    PickerWindow picker(dark, QSize(420, 760));
    QuerableMetricsDropdown2 *dropdown = picker.addDropdown(pickerFixtureMetrics());
    picker.layout()->addStretch(1);
    picker.show();
    // The text has to be set before open(), because the sheet starts from the query the dropdown
    // holds at that moment. An empty query gives the unfiltered sheet.
    dropdown->controller()->setSearchText(query);
    dropdown->open();
    letEventsRun(300);
    return picker.window().grab().toImage();
}

// Stacks the lists for two different integration ids in one window, so a single picture shows both
// results.
QImage shootIntegrationList(bool dark)
{
    PickerWindow picker(dark, QSize(420, 480));
    picker.layout()->addWidget(new IntegrationMetricList(QStringLiteral("no-such"), nullptr));
    picker.layout()->addWidget(new IntegrationMetricList(QStringLiteral("tavrolo"), nullptr));
    picker.layout()->addStretch(1);
    picker.show();
    // The explicit rectangle keeps the picture at 420 by 480 even if the layout's minimum size has
    // made the window larger.
    return picker.window().grab(QRect(0, 0, 420, 480)).toImage();
}

// Checks that a file was written and has content; the pixels are not compared with a reference.
// The ASSERT returns from this helper alone, so the calling test carries on after a failure.
void expectSaved(const QImage &sheet, const QString &name)
{
    const QString path = tavrolo::testing::saveScreenshot(sheet, name);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST(MetricPickerScreenshot, PopoverAndLimitEditorInLightAndDark)
{
    // A braced list is evaluated from left to right, and each call destroys its window before
    // returning. The light theme is therefore out of the registry before the dark one goes in.
    expectSaved(tavrolo::testing::shotsInARow({shootDesktop(false), shootDesktop(true)}),
                QStringLiteral("metric-picker-popover.png"));
}

TEST(MetricPickerScreenshot, SheetAndIntegrationListInLightAndDark)
{
    // The light sheet is shot without a query and the dark one with "hr", so two pictures cover
    // both the theme and the search state.
    expectSaved(tavrolo::testing::shotsInARow({shootSheet(false, QString()),
                                               shootSheet(true, QStringLiteral("hr")),
                                               shootIntegrationList(false),
                                               shootIntegrationList(true)}),
                QStringLiteral("metric-picker-sheet.png"));
}

TEST(MetricPickerViews, DownDownEnterInTheSearchFieldChoosesTheSecondRowAndCloses)
{
    PickerWindow picker(false, QSize(960, 600));
    QuerableMetricsDropdown2 *dropdown = picker.addDropdown(pickerFixtureMetrics());
    picker.show();
    dropdown->open();
    letEventsRun(100);
    ASSERT_NE(dropdown->popover(), nullptr);
    // The keys go to the search field's editor, not to the list, because focus stays in the field
    // while the arrows move the highlight.
    QWidget *editor = dropdown->popover()->searchField()->editor();
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    letEventsRun(300);
    EXPECT_EQ(picker.chosen, QStringList{"sleep.hr_average"});
    EXPECT_EQ(picker.m_recents->cachedRecents().first(), QStringLiteral("sleep.hr_average"));
    // A count of zero shows that the popover's surface has left the overlay, not merely that a
    // choice was reported.
    EXPECT_EQ(kit::OverlayHost::of(&picker.window())->surfaceCount(), 0);
}

// With nothing to offer the popover still opens and explains itself. The two recents recorded by
// PickerWindow do not suppress the empty state.
TEST(MetricPickerViews, EmptyItemsShowTheNothingOfferedState)
{
    PickerWindow picker(false, QSize(960, 600));
    QuerableMetricsDropdown2 *dropdown = picker.addDropdown({});
    picker.show();
    dropdown->open();
    letEventsRun(100);
    ASSERT_NE(dropdown->popover(), nullptr);
    const auto labels = dropdown->popover()->findChildren<QLabel *>();
    const bool shown = std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->text() == QStringLiteral("No queryable metrics available yet");
    });
    EXPECT_TRUE(shown);
}

TEST(MetricPickerViews, ATriggerBuilderReplacesTheTriggerAndOpensThePopover)
{
    PickerWindow picker(false, QSize(960, 600));
    MetricDropdownOptions options;
    options.items = pickerFixtureMetrics();
    // The builder receives the parent and a callback that opens the picker. Using the button as
    // the connection's context ends the connection when the button is destroyed.
    options.triggerBuilder = [](QWidget *parent, std::function<void()> open) -> QWidget * {
        auto *button = new QPushButton(QStringLiteral("Pick"), parent);
        button->setObjectName(QStringLiteral("customTrigger"));
        QObject::connect(button, &QPushButton::clicked, button, std::move(open));
        return button;
    };
    auto *dropdown =
        new QuerableMetricsDropdown2(options, picker.m_recents, nullptr, &picker.window());
    picker.layout()->addWidget(dropdown);
    picker.show();
    auto *trigger = dropdown->findChild<QPushButton *>(QStringLiteral("customTrigger"));
    ASSERT_NE(trigger, nullptr);
    trigger->click();
    letEventsRun(100);
    EXPECT_NE(dropdown->popover(), nullptr);
    // Exactly one surface: a single click on the custom trigger must not open the popover twice.
    EXPECT_EQ(kit::OverlayHost::of(&picker.window())->surfaceCount(), 1);
}

// Relies on the registry holding neither a preferences store nor a recents repository at the
// start. The order matters, since the first half has to run before the store is put in.
TEST(MetricPickerViews, WithoutRecentsGivenThePickerTakesTheRegistrys)
{
    runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance();
    PickerWindow picker(false, QSize(960, 600));
    MetricDropdownOptions options;
    options.items = pickerFixtureMetrics();

    // Before the preferences are registered: the recents live in memory and are not kept.
    auto *early = new QuerableMetricsDropdown2(options, nullptr, nullptr, &picker.window());
    picker.layout()->addWidget(early);
    picker.show();
    early->open();
    letEventsRun(50);
    EXPECT_NE(early->popover(), nullptr);
    EXPECT_FALSE(registry.isRegistered<RecentMetricsRepository>());

    // Once they are: the registry's one repository, made over them.
    registry.put<platform::PreferencesStore>(
        std::make_shared<platform::InMemoryPreferencesStore>());
    auto *later = new QuerableMetricsDropdown2(options, nullptr, nullptr, &picker.window());
    picker.layout()->addWidget(later);
    later->open();
    letEventsRun(50);
    EXPECT_NE(later->popover(), nullptr);
    // The test does not put a repository in itself, so finding one here shows that the second
    // dropdown's lookup created and registered it.
    EXPECT_TRUE(registry.isRegistered<RecentMetricsRepository>());
    // The registry outlives the test. Entries left behind would break the "before" half of this
    // test on a repeated run and could reach other tests.
    registry.remove<RecentMetricsRepository>();
    registry.remove<platform::PreferencesStore>();
}

// At 420 the editor folds its rows into one button. The "(2)" is the size of fixtureLimits(), and
// the absence of text fields shows that the rows are really gone and not just covered.
TEST(MetricPickerViews, NarrowEditorIsOneButtonCountingTheLimits)
{
    PickerWindow picker(false, QSize(420, 600));
    auto *editor = new GraphLimitEditor(fixtureLimits(), {});
    picker.layout()->addWidget(editor);
    picker.show();
    letEventsRun(50);
    auto *button =
        editor->findChild<kit::TextButtonBase *>(QStringLiteral("extraVisualizationsButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Extra visualizations (2)"));
    EXPECT_EQ(editor->findChildren<kit::TavroloDenseTextField *>().size(), 0);
}

// The series rows make the editor before it has its window; in a fixed-width column its own
// width stays put while the window crosses 850, and it must follow the window all the same.
TEST(MetricPickerViews, EditorMadeWithoutWindowFollowsTheWindowItIsShownIn)
{
    PickerWindow picker(false, QSize(1000, 600));
    auto *editor = new GraphLimitEditor(fixtureLimits(), {});
    editor->setFixedWidth(400);
    picker.layout()->addWidget(editor);
    picker.show();
    letEventsRun(50);
    // Searches afresh on every call, because the button comes and goes as the layout changes and a
    // stored pointer could dangle.
    const auto narrowButton = [editor] {
        return editor->findChild<kit::TextButtonBase *>(
            QStringLiteral("extraVisualizationsButton"));
    };
    EXPECT_EQ(narrowButton(), nullptr) << "rows in the wide window";

    picker.window().resize(700, 600);
    letEventsRun(50);
    // The editor's own width has not moved, so the change of layout must come from the window's
    // size.
    ASSERT_EQ(editor->width(), 400);
    ASSERT_NE(narrowButton(), nullptr) << "one button once the window is narrow";
    EXPECT_EQ(editor->findChildren<kit::TavroloDenseTextField *>().size(), 0);

    picker.window().resize(1000, 600);
    letEventsRun(50);
    EXPECT_EQ(narrowButton(), nullptr) << "rows again";
}

/// The shown button with the label or accessible name (dialog actions, icon buttons by their
/// tooltip), or null.
QWidget *buttonNamed(const QWidget *root, const QString &name)
{
    // An accessible name counts on any kind of widget, while the text counts on a QPushButton
    // alone. Hidden matches are skipped, so a control with the same name on a page not being shown
    // is not returned. The root itself is not examined.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const auto *plain = qobject_cast<QPushButton *>(widget);
        const bool named = widget->accessibleName() == name || (plain && plain->text() == name);
        if (named && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Sends a real click to the centre and then lets events run, so callers can check the effect at
// once. A null button fails here and returns before the click, but the calling test goes on.
void press(QWidget *button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    letEventsRun(50);
}

/// The limits sheet of the fixture limits in a narrow window, recording what it publishes.
struct LimitsSheetUnderTest
{
    LimitsSheetUnderTest()
    {
        // The callback captures this, so the object has to stay where it was built and must not be
        // copied or moved. It merely records the list and hands nothing back to the sheet, which
        // has to keep its own state up to date.
        sheet = new GraphLimitsSheet(fixtureLimits(), [this](const std::vector<GraphLimit> &next) {
            published.push_back(next);
        });
        picker.layout()->addWidget(sheet);
        picker.show();
    }

    PickerWindow picker{false, QSize(420, 700)};
    std::vector<std::vector<GraphLimit>> published;
    GraphLimitsSheet *sheet = nullptr;
};

TEST(MetricPickerViews, LimitsSheetAddsRemovesAndListsLimitsAsTiles)
{
    LimitsSheetUnderTest under;
    GraphLimitsSheet *sheet = under.sheet;
    const auto &published = under.published;
    // Values are shown with one decimal, so 150 reads "150.0".
    for (const char *text : {"Add New Visualization",
                             "Value: 150.0",
                             "Type: Less than",
                             "Value: 62.5",
                             "Type: More than"})
        EXPECT_TRUE(labelTextsOf(sheet, LabelsRead::all).contains(QString::fromUtf8(text))) << text;

    auto *value = sheet->findChild<kit::TavroloDenseTextField *>(QStringLiteral("newLimitValue"));
    ASSERT_NE(value, nullptr);
    // Pressing add with the field empty marks it "Required" and publishes nothing.
    press(sheet->findChild<QWidget *>(QStringLiteral("addVisualization")));
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(value->field()->errorText(), QStringLiteral("Required"));

    QTest::keyClicks(value->editor(), QStringLiteral("80"));
    // Typing clears the error straight away, before the next press of the button.
    EXPECT_TRUE(value->field()->errorText().isEmpty());
    press(sheet->findChild<QWidget *>(QStringLiteral("addVisualization")));
    ASSERT_EQ(published.size(), 1U);
    ASSERT_EQ(published.back().size(), 3U);
    // A new limit goes to the end: the published list is a, b and then the one with value 80.
    EXPECT_EQ(published.back().back().value, 80.0);
    letEventsRun(50);
    EXPECT_EQ(sheet->findChildren<QWidget *>(QStringLiteral("limitTile")).size(), 3);

    // The tiles are looked up again because adding a limit changed them. The first tile is limit
    // "a", so removing it leaves "b" in front, followed by the 80.
    const auto tiles = sheet->findChildren<QWidget *>(QStringLiteral("limitTile"));
    press(buttonNamed(tiles.first(), QStringLiteral("Remove")));
    ASSERT_EQ(published.size(), 2U);
    ASSERT_EQ(published.back().size(), 2U);
    EXPECT_EQ(published.back().front().id, QStringLiteral("b"));
}

TEST(MetricPickerViews, EditVisualizationDebouncesTheValueAndSavesTheColourLast)
{
    LimitsSheetUnderTest under;
    GraphLimitsSheet *sheet = under.sheet;
    const auto &published = under.published;
    sheet->editLimit(0);
    letEventsRun(100);
    // The dialog lives in the window's overlay host and not under the sheet, so its field and
    // buttons are searched for from the host.
    kit::OverlayHost *host = kit::OverlayHost::of(&under.picker.window());
    auto *value = host->findChild<kit::TavroloDenseTextField *>(QStringLiteral("editLimitValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), QStringLiteral("150.0"));

    // Three keystrokes within the debounce give one change, to the last text.
    QTest::keyClick(value->editor(), Qt::Key_A, Qt::ControlModifier);
    // The old text was selected just before, so these keys replace "150.0" instead of being added
    // to it.
    QTest::keyClicks(value->editor(), QStringLiteral("120"));
    EXPECT_TRUE(published.empty());
    // Longer than the debounce. The check before it shows that typing alone publishes nothing; the
    // one after it shows one list and not three.
    letEventsRun(700);
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published.back().front().value, 120.0);

    // The colour waits for Save, which puts the limit last.
    sheet->controller()->pickLimitColor(0, ArgbColor{0xFF00C853U});
    // The picked colour is held back, so the count is still the one from the value change.
    EXPECT_EQ(published.size(), 1U);
    press(buttonNamed(host, QStringLiteral("Save")));
    ASSERT_EQ(published.size(), 2U);
    // The order was a, b and becomes b, a. The limit carries the new colour together with the 120
    // published earlier, so saving does not bring back the old value.
    const GraphLimit &moved = published.back().back();
    EXPECT_EQ(moved.id, QStringLiteral("a"));
    EXPECT_EQ(moved.color, ArgbColor{0xFF00C853U});
    EXPECT_EQ(moved.value, 120.0);
    EXPECT_EQ(host->surfaceCount(), 0);
}

TEST(MetricPickerViews, NarrowLimitColourAppliesEachPickerStepAndCancelKeepsIt)
{
    PickerWindow picker{false, QSize(390, 800)};
    std::vector<std::vector<GraphLimit>> published;
    // Declared before it is assigned so that the callback can capture it by reference; the
    // callback uses it after the constructor has returned. Here the owner feeds each published
    // list back through setLimits().
    GraphLimitEditorMobile *editor = nullptr;
    editor = new GraphLimitEditorMobile(fixtureLimits(), [&](const std::vector<GraphLimit> &next) {
        published.push_back(next);
        editor->setLimits(next);
    });
    picker.layout()->addWidget(editor);
    picker.show();
    letEventsRun(50);
    const QString id = fixtureLimits().front().id;
    editor->openLimitColorDialog(id);
    letEventsRun(100);
    kit::OverlayHost *host = kit::OverlayHost::of(&picker.window());
    auto *colors = host->findChild<kit::HsvColorPicker *>();
    ASSERT_NE(colors, nullptr);
    // Two steps of the picker: two lists, the limit recoloured in its place each time.
    QTest::mousePress(colors, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseMove(colors, QPoint(120, 60));
    QTest::mouseRelease(colors, Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
    // At least two, because the release may publish a list as well as the press and the move.
    ASSERT_GE(published.size(), 2U);
    // A reference into published, valid for as long as no further list is added.
    const GraphLimit &last = published.back().front();
    EXPECT_EQ(last.id, id);
    EXPECT_NE(last.color, fixtureLimits().front().color);
    // The press and the end of the drag must give different colours, which shows that the drag
    // recoloured the limit again.
    EXPECT_NE(published[0].front().color, last.color);
    const std::size_t steps = published.size();
    // Cancel closes the dialog without publishing. Steps already applied are not undone, so the
    // editor still holds the last colour.
    press(buttonNamed(host, QStringLiteral("Cancel")));
    EXPECT_EQ(host->surfaceCount(), 0);
    EXPECT_EQ(published.size(), steps);
    EXPECT_EQ(editor->controller()->limits().front().color, last.color);
}

TEST(MetricPickerViews, ATapOnANarrowRowsInfoIconShowsTheDescriptionInsteadOfChoosing)
{
    PickerWindow picker(false, QSize(420, 600));
    MetricDropdownOptions options;
    options.items = {pickerMetric("training.hr_average", "Average heart rate of a session")};
    QStringList chosen;
    options.onMetricSelected = [&chosen](const TavroloQuerableMetric &metric) {
        chosen << metric.variable;
    };
    // The rows are tested without a dropdown: the controller is made by hand, and popoverOpened()
    // is called below in place of the opening a dropdown would do.
    MetricDropdownController controller(options, picker.m_recents, nullptr, {});
    QListView *list = makeMetricRowsView(&controller, &picker.window());
    picker.layout()->addWidget(list);
    picker.show();
    controller.popoverOpened();
    letEventsRun(50);
    const std::vector<PickerRow> &rows = controller.rows();
    // The list can hold rows of other kinds, so the first metric is found by kind. Its distance
    // from the beginning is also its row number in the view's model.
    const auto metricRow = std::find_if(rows.begin(), rows.end(), [](const PickerRow &row) {
        return row.kind == PickerRowKind::Metric;
    });
    ASSERT_NE(metricRow, rows.end());
    const QModelIndex index = list->model()->index(int(metricRow - rows.begin()), 0);
    // Asks for the icon's box from the row's rectangle, so that the click follows the layout
    // instead of a fixed position.
    const auto icon = infoIconBox(QRectF(list->visualRect(index)), true, QStringLiteral("x"));
    ASSERT_TRUE(icon.has_value());
    expectSaved(picker.window().grab().toImage(), QStringLiteral("metric-picker-narrow-rows.png"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, icon->center().toPoint());
    letEventsRun(50);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Average heart rate of a session"));

    // Elsewhere on the row the tap chooses the metric.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    // The row's centre lies outside the icon's box, so this click counts as a choice.
    letEventsRun(50);
    EXPECT_EQ(chosen, QStringList{"training.hr_average"});
}

TEST(MetricPickerScreenshot, LimitsSheetAndEditDialogInLightAndDark)
{
    std::vector<QImage> shots;
    // Gives four pictures in the order light list, light dialog, dark list, dark dialog. The
    // window is local to the inner loop, so one theme is unregistered before the next is
    // registered. The longer wait is needed just for the shots with the dialog.
    for (const bool dark : {false, true}) {
        for (const bool editing : {false, true}) {
            PickerWindow picker(dark, QSize(400, 640));
            auto *sheet = new GraphLimitsSheet(fixtureLimits(), {});
            picker.layout()->addWidget(sheet);
            picker.show();
            if (editing) {
                sheet->editLimit(1);
                letEventsRun(400);
            }
            shots.push_back(picker.window().grab().toImage());
        }
    }
    expectSaved(tavrolo::testing::shotsInARow(shots),
                QStringLiteral("metric-picker-limits-sheet.png"));
}

} // namespace
} // namespace tavrolo::metric_picker
