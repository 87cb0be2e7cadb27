/*
 * Grabs the markdown section whole in light and dark and saves the shots one above the other.
 */
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class MarkdownScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The section grabbed whole.
    QImage shoot(bool dark)
    {
        // No settling time is given, so the grab follows as soon as the gallery's first events
        // have settled; content that animates in would need settleMilliseconds.
        return grabLoneSection(
            QStringLiteral("markdownSection"), dark, {.size = QSize(1100, 1200)});
    }
};

TEST_F(MarkdownScreenshotTest, MarkdownAndNotesInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path =
        tavrolo::testing::saveStacked(light, dark, QStringLiteral("kit-markdown.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
