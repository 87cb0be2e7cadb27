/*
 * Shoots the chart sections in light and dark and saves each pair through the inherited
 * expectSavedSideBySide. The shoot helper builds a new gallery holding one section for every shot
 * and scrolls it either to that section or to a widget inside it. A name that is not found gives a
 * null image, which the saving step turns into a test failure.
 */
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "themed_gallery_test.h"
#include "ui_kit/gallery/kit_gallery.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class ChartsScreenshotTest : public ThemedGalleryTest
{
protected:
    /// A gallery of the section alone, scrolled to the named widget of it (the section itself
    /// when none is named).
    QImage shoot(bool dark,
                 const QString &section = QStringLiteral("chartsSection"),
                 const QString &scrollTarget = {})
    {
        const auto gallery = shownGallery({section}, QSize(1100, 900), dark);
        // The empty default falls back to the section name.
        if (!scrollToSection(*gallery, scrollTarget.isEmpty() ? section : scrollTarget))
            return {};
        return gallery->grab().toImage();
    }
};

TEST_F(ChartsScreenshotTest, ChartCanvasSectionInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-chart-canvas.png"));
}

TEST_F(ChartsScreenshotTest, ConfigurableChartSectionInLightAndDark)
{
    const QString section = QStringLiteral("basicGraphSection");
    const QImage light = shoot(false, section);
    const QImage dark = shoot(true, section);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-basic-graph.png"));
}

TEST_F(ChartsScreenshotTest, HoveredAndInspectedChartsInLightAndDark)
{
    const QString section = QStringLiteral("basicGraphSection");
    const QString chart = QStringLiteral("basicGraphCompared");
    // The same gallery as in the test above, only scrolled further: it holds basicGraphSection and
    // puts basicGraphCompared at the top. No pointer event is sent here.
    const QImage light = shoot(false, section, chart);
    const QImage dark = shoot(true, section, chart);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-basic-graph-hover.png"));
}

} // namespace
} // namespace tavrolo::gallery
