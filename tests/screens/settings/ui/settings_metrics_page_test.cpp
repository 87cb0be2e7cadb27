// The settings' custom metric page over a relational store with the custom metric use cases,
// as the application registers them.
#include "screens/settings/ui/settings_metrics_page.h"

#include "screens/custom_metrics/ui/add_or_update_custom_metric_view.h"
#include "screens/custom_metrics/ui/custom_metric_list.h"
#include "screens/settings/ui/settings_metrics_page_controller.h"
#include "support/screenshots.h"
#include "support/wait_for.h"
#include "support/window_shots.h"
#include "tests/screens/custom_metrics/ui/custom_metric_ui_fixture.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using custom_metrics::CustomMetric;
using custom_metrics::CustomMetricType;
using custom_metrics_ui::AddOrUpdateCustomMetricView;
using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;

// Each test shows the real page in the inherited window and checks two sides: what the page and
// its controller show, and what stored() reads back from the store. The controller comes from the
// process-wide registry, so the test and the page work on the same instance.
class SettingsMetricsPageTest : public custom_metrics_ui::testing::CustomMetricUiTest
{
protected:
    void TearDown() override
    {
        // Overlays hang on the window, so they are dismissed while it still exists, and the short
        // event run lets their closing work finish before the window is destroyed.
        kit::OverlayHost::of(m_window.get())->dismissAll();
        runFor(20);
        m_window.reset();
        // The registry outlives the test. A controller left in it would carry its metric list and
        // editing state into the next one.
        runtime::ServiceRegistry::instance().remove<SettingsMetricsPageController>();
        CustomMetricUiTest::TearDown();
    }

    SettingsCustomMetricsPage *shownAt(int width)
    {
        m_window->resize(width, 900);
        m_window->show();
        // The window is the page's parent and deletes it, so tests hold a plain pointer that is
        // valid only until TearDown.
        auto *page =
            new SettingsCustomMetricsPage(runtime::ServiceRegistry::instance(), m_window.get());
        page->resize(width, 900);
        page->show();
        // A fatal assertion needs a void function, so a load that times out is only recorded here
        // and the page is returned all the same.
        EXPECT_TRUE(tavrolo::testing::waitFor([] {
            return !runtime::ServiceRegistry::instance()
                        .find<SettingsMetricsPageController>()
                        ->isLoading();
        }));
        runFor(20);
        return page;
    }

    // Selecting everything first makes the typed text replace the old name instead of adding to
    // it. The keys go through the line edit, so its input rules apply as they do for a user.
    static void typeName(AddOrUpdateCustomMetricView *editor, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(editor->nameField()->editor());
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static std::shared_ptr<SettingsMetricsPageController> controller()
    {
        return runtime::ServiceRegistry::instance().find<SettingsMetricsPageController>();
    }
};

TEST_F(SettingsMetricsPageTest, ANameOfHyphensAndUnderscoresIsStoredWithItsPrefixAndNoBlanks)
{
    SettingsCustomMetricsPage *page = shownAt(1600);
    page->createMetric();
    runFor(20);
    AddOrUpdateCustomMetricView *editor = page->editor();
    ASSERT_NE(editor, nullptr);
    typeName(editor, QStringLiteral("my metric"));
    // Nine keys give eight characters: the blank is dropped while typing, before any save looks at
    // the name.
    EXPECT_EQ(editor->nameField()->text(), "mymetric") << "blanks cannot be typed";

    typeName(editor, QStringLiteral("custom.ftp"));
    // This name is refused on saving, not while typing. The editor stays open with its error text,
    // which is why the same pointer can be typed into again below.
    awaitTask(editor->save());
    EXPECT_TRUE(editor->errorText().contains(QStringLiteral("must contain only")));
    EXPECT_TRUE(stored().empty());

    typeName(editor, QStringLiteral("my-metric_2"));
    awaitTask(editor->save());
    const auto metrics = stored();
    ASSERT_EQ(metrics.size(), 1U);
    EXPECT_EQ(metrics[0].name, "custom.my-metric_2");
    // Closing may come after the save task has ended, so it is waited for. The editor pointer must
    // not be used past this point.
    ASSERT_TRUE(tavrolo::testing::waitFor([page] { return page->editor() == nullptr; }))
        << "a save closes it";
}

TEST_F(SettingsMetricsPageTest, AScriptMetricShowsOnlyItsNoteAndManualInputDropsTheExpression)
{
    store({.id = QStringLiteral("s"),
           .name = QStringLiteral("custom.scripted"),
           .type = CustomMetricType::Script});
    store({.id = QStringLiteral("e"),
           .name = QStringLiteral("custom.load"),
           .expression = QStringLiteral("1 + 2"),
           .filters = {{.metric = QStringLiteral("training.distance"), .values = {10}}}});
    store({.id = QStringLiteral("m"),
           .name = QStringLiteral("custom.mood"),
           .type = CustomMetricType::ManualInput,
           .valueType = QStringLiteral("text")});
    SettingsCustomMetricsPage *page = shownAt(1600);
    const auto metrics = controller()->metrics();
    ASSERT_EQ(metrics.size(), 3U);
    // Returns a copy of the metric. The name has to be one of the three stored above, because the
    // search result is dereferenced directly.
    const auto byName = [&metrics](const char *name) {
        return *std::ranges::find(metrics, QString::fromLatin1(name), &CustomMetric::name);
    };

    controller()->startEditing(byName("custom.scripted"));
    runFor(20);
    ASSERT_NE(page->editor(), nullptr);
    EXPECT_TRUE(page->editor()->findChild<QWidget *>("customMetricScriptWarning")->isVisible());
    // findChild also finds hidden widgets, so null means the save button was not built for a
    // script, while the type choice below exists and is merely hidden.
    EXPECT_EQ(page->editor()->findChild<QWidget *>("customMetricEditorSave"), nullptr);
    EXPECT_FALSE(page->editor()->findChild<QWidget *>("customMetricTypeChoice")->isVisible());

    // The manual value buttons are not offered: nothing on this page answers them.
    EXPECT_EQ(page->findChild<QWidget *>("customMetricShowValues"), nullptr);

    controller()->startEditing(byName("custom.load"));
    runFor(20);
    ASSERT_NE(page->editor(), nullptr);
    EXPECT_NE(page->editor()->findChild<QWidget *>("customMetricEditorSave"), nullptr);
    // The metric starts with the expression "1 + 2" and one filter. Changing only its type and
    // saving must clear both, so no calculation is left behind on a manually entered metric.
    page->editor()->chooseType(CustomMetricType::ManualInput);
    awaitTask(page->editor()->save());
    const auto after = stored();
    const auto load = std::ranges::find(after, QStringLiteral("e"), &CustomMetric::id);
    ASSERT_NE(load, after.end());
    EXPECT_EQ(load->type, CustomMetricType::ManualInput);
    EXPECT_TRUE(load->expression.isEmpty());
    EXPECT_TRUE(load->filters.empty());
}

// A metric deleted from its row, once confirmed, leaves the store, and the strings of the
// metric the page handed on stay whole: the delete's request is not destroyed twice.
TEST_F(SettingsMetricsPageTest, ADeletedMetricLeavesTheStoreAndItsTextsWhole)
{
    // The texts are joined at run time so that they own heap buffers. A plain QStringLiteral
    // points to static data, which would not show a buffer being released once too often.
    store({.id = QStringLiteral("gone-") + QString::number(7),
           .name = QStringLiteral("custom.") + QStringLiteral("weekly_") + QString::number(7),
           .expression = QStringLiteral("1 + 2")});
    SettingsCustomMetricsPage *page = shownAt(1600);
    ASSERT_TRUE(tavrolo::testing::waitFor([] { return controller()->metrics().size() == 1; }));
    // This copy shares its string buffers with the controller's metric, so it would see them
    // damaged if the delete released them wrongly.
    const CustomMetric shown = controller()->metrics().front();
    auto *list = page->findChild<custom_metrics_ui::CustomMetricList *>();
    ASSERT_NE(list, nullptr);

    // The task ends only after the dialog is answered. Awaiting it here would keep the test from
    // ever reaching the press below.
    runtime::fireAndForget(list->confirmDelete(shown), QStringLiteral("delete in test"));
    QWidget *confirm = nullptr;
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [&] { return (confirm = overlayChild(QStringLiteral("dialog-destructive"))); }));
    press(confirm);
    ASSERT_TRUE(tavrolo::testing::waitFor([this] { return stored().empty(); }));
    ASSERT_TRUE(tavrolo::testing::waitFor([] { return controller()->metrics().empty(); }));
    // Gives the finished delete time to release what it still holds before the texts are compared.
    runFor(50);
    EXPECT_EQ(shown.id, QStringLiteral("gone-7"));
    EXPECT_EQ(shown.name, QStringLiteral("custom.weekly_7"));
}

TEST_F(SettingsMetricsPageTest, AnEmptyListOpensTheSheetBelow1500AndThePanelFrom1500)
{
    SettingsCustomMetricsPage *narrow = shownAt(1400);
    auto *create = narrow->findChild<QWidget *>("settingsMetricsCreate");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [this] { return overlayChild("settingsMetricSheetForm") != nullptr; }));
    // Below 1500 the form lives in an overlay sheet, so the page itself reports no editor.
    EXPECT_EQ(narrow->editor(), nullptr);
    kit::OverlayHost::of(m_window.get())->dismissAll();
    runFor(20);
    // The first page goes before the second is built, so that only one page at a time follows the
    // shared controller.
    delete narrow;

    SettingsCustomMetricsPage *wide = shownAt(1600);
    QTest::mouseClick(wide->findChild<QWidget *>("settingsMetricsCreate"), Qt::LeftButton);
    runFor(20);
    EXPECT_NE(wide->editor(), nullptr);
    EXPECT_NE(wide->findChild<QWidget *>("settingsMetricEditorPanel"), nullptr);
    EXPECT_EQ(overlayChild("settingsMetricSheetForm"), nullptr);
}

TEST_F(SettingsMetricsPageTest, TheWidePageWithItsEditorInLightAndDark)
{
    store({.id = QStringLiteral("e"),
           .name = QStringLiteral("custom.load"),
           .expression = QStringLiteral("training.distance / 1000")});
    store({.id = QStringLiteral("m"),
           .name = QStringLiteral("custom.mood"),
           .type = CustomMetricType::ManualInput,
           .valueType = QStringLiteral("text")});
    (void)shownAt(1600);
    ASSERT_TRUE(tavrolo::testing::waitFor([] { return controller()->metrics().size() == 2; }));
    // The edited metric is kept by the controller, not by a page, so the pages built for the
    // pictures below open with their editor already showing.
    controller()->startEditing(controller()->metrics().front());
    const auto shots =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(1600, 900), [](QWidget &at) {
            auto *page = new SettingsCustomMetricsPage(runtime::ServiceRegistry::instance(), &at);
            page->resize(at.size());
            page->show();
        });
    controller()->cancelEditing();
    // Checks only that the picture was written; no pixels are compared.
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("settings_custom_metrics_page.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::settings_ui
