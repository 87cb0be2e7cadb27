/*
 * Shows the maps section in each theme, checks that its session map is fitted and saves the pair
 * side by side.
 */
#include "support/event_turns.h"
#include "themed_gallery_test.h"
#include "ui_kit/gallery/kit_gallery.h"
#include "ui_kit/maps/session_map_widget.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class MapsScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The maps section of the gallery, grabbed by itself.
    QImage shoot(bool dark)
    {
        const auto gallery = shownGallery({QStringLiteral("mapsSection")}, QSize(1100, 900), dark);
        auto *map =
            gallery->findChild<maps::SessionMapWidget *>(QStringLiteral("gallerySessionMap"));
        // ASSERT macros need a void function, so a missing map is recorded here and the null image
        // stops the calling test.
        EXPECT_NE(map, nullptr);
        if (!map)
            return {};
        EXPECT_TRUE(map->isViewFitted());
        // Grabs the map's parent, so whatever else lies in that parent is in the shot too.
        return map->parentWidget()->grab().toImage();
    }
};

TEST_F(MapsScreenshotTest, SessionMapsInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    ASSERT_FALSE(light.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-maps.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
