/*
 * Renders the graph editor in light and dark mode and saves each pair as one picture, once at the
 * default width and once as a narrow display section. The theme is set before the editor is built,
 * then the page is shown, fitted to its content height and grabbed. The tests only require that
 * the save returns a non-empty result; they compare no pixels.
 */
#include "screens/common_components/graph/graph_editor/graph_widget_editor.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "support/themed_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace editor_screenshot_test {

// Query metrics and chart series share the keys "hr" and "score": names and metrics come from the
// query, type, colour and position from the chart.
widget_spec::TavroloWidgetSpecV2 shotSpec()
{
    widget_spec::MetricsQueryData query;
    query.metrics = {{.key = "hr", .metric = "sleep.hr_average", .name = "Resting HR"},
                     {.key = "score", .metric = "sleep.score", .name = "Sleep score"}};
    widget_spec::ChartPresentation chart;
    chart.xAxisType = widget_spec::XAxisType::Week;
    chart.series = {{.key = "hr"},
                    {.key = "score",
                     .graphType = widget_spec::GraphType::Bar,
                     .color = {0xFFF97316U},
                     .position = 1}};
    return widget_spec::TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("editor-shot"), .data = query, .presentation = chart});
}

class GraphEditorScreenshotTest : public tavrolo::testing::ThemedTest
{
protected:
    QImage shoot(bool dark, int width = 992, GraphWidgetEditor::Options options = {})
    {
        m_theme->setDarkMode(dark);
        QWidget page;
        tavrolo::testing::fillWithPageBackground(page);
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(16, 16, 16, 16);
        // The layout reparents the editor to the page, so both go when the stack-allocated page
        // ends. The registry is a fixture member and outlives them.
        auto *editor = new GraphWidgetEditor(shotSpec(), {}, options, m_registry);
        column->addWidget(editor);
        page.resize(width, 900);
        page.show();
        // The height of 900 is provisional. The size hint is read only after the page has been
        // shown and run for a while, and the second run lets the new size take effect before the
        // grab.
        tavrolo::testing::runFor(300);
        page.resize(width, page.sizeHint().height());
        tavrolo::testing::runFor(100);
        return page.grab().toImage();
    }

    runtime::ServiceRegistry m_registry;
};

TEST_F(GraphEditorScreenshotTest, WideEditorInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("graph-widget-editor.png"))
            .isEmpty());
}

TEST_F(GraphEditorScreenshotTest, NarrowDisplayColumnInLightAndDark)
{
    // At width 420 the 16 pixel margins on both sides leave 388 for the editor.
    const GraphWidgetEditor::Options display{.section = GraphEditorSection::Display};
    const QImage light = shoot(false, 420, display);
    const QImage dark = shoot(true, 420, display);
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     light, dark, QStringLiteral("graph-widget-editor-narrow.png"))
                     .isEmpty());
}

} // namespace editor_screenshot_test
} // namespace tavrolo::graph
