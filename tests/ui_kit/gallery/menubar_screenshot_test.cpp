#include "themed_gallery_test.h"

#include <QCursor>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using MenubarScreenshotTest = ThemedGalleryTest;

TEST_F(MenubarScreenshotTest, FirstMenuOpenInLightAndDark)
{
    // The first title opens the menu with the marks, the divider and the disabled entry; the
    // pointer stays off it, so that no submenu opens.
    QCursor::setPos(QPoint(4000, 4000));
    const auto [light, dark] =
        shootOpened({900, 560}, QStringLiteral("menubarSection"), "menubar-title", "menu-kit");
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-menubar.png"));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
