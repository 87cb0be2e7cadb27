/*
 * Takes pictures of the gallery's calendar blocks in light and dark and saves each pair side by
 * side. The first test shoots the section as it stands; the second sends pointer events to a
 * planned session's card to get its hover card into the picture.
 */
#include "themed_gallery_test.h"
#include "ui_kit/calendars/session_detail_card.h"

#include <QEnterEvent>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using CalendarBlocksScreenshotTest = ThemedGalleryTest;

TEST_F(CalendarBlocksScreenshotTest, CalendarBlocksSectionInLightAndDark)
{
    const QImage light = shootSection(QStringLiteral("calendarBlocksSection"), false);
    const QImage dark = shootSection(QStringLiteral("calendarBlocksSection"), true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-calendar-blocks.png"));
}

TEST_F(CalendarBlocksScreenshotTest, APlannedSessionsHoverCardBesideItsDayViewCard)
{
    std::pair<QImage, QImage> shots;
    // The light pass fills the first image of the pair, the dark pass the second.
    for (const bool dark : {false, true}) {
        const auto gallery =
            shownGallery({QStringLiteral("calendarBlocksSection")}, QSize(900, 760), dark);
        auto *card = gallery->findChild<calendars::SessionDetailCard *>(
            QStringLiteral("sessionDetailCard_planned"));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(scrollToSection(*gallery, QStringLiteral("calendarDetailCards")));
        // Made after the scroll, because scrolling changes the card's global position.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(card, &enter);
        // Gives the hover card time to appear before it is checked and grabbed.
        runFor(300);
        ASSERT_NE(card->hoverCard(), nullptr);
        (dark ? shots.second : shots.first) = gallery->grab().toImage();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
    }
    const QString path =
        saveSideBySide(shots.first, shots.second, QStringLiteral("kit-session-detail-hover.png"));
    // Checks that a picture was written, not what it shows.
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
