#pragma once

#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "support/themed_test.h"
#include "ui_kit/gallery/kit_gallery.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace tavrolo::gallery {

using tavrolo::testing::runFor;

using tavrolo::testing::saveSideBySide;

/// Scrolls the shown gallery so that the section named `sectionName` is at the top; false (with a
/// failed expectation) when the gallery has no such section.
inline bool scrollToSection(QWidget &gallery, const QString &sectionName)
{
    auto *section = gallery.findChild<QWidget *>(sectionName);
    auto *scroll = gallery.findChild<QScrollArea *>();
    EXPECT_NE(section, nullptr) << sectionName.toStdString();
    EXPECT_NE(scroll, nullptr);
    if (!section || !scroll)
        return false;
    scroll->verticalScrollBar()->setValue(section->mapTo(scroll->widget(), QPoint(0, 0)).y() - 8);
    return true;
}

/// A gallery test with its own light theme service, removed again with the style sheet it set.
class ThemedGalleryTest : public tavrolo::testing::ThemedTest
{
protected:
    /// The gallery at the size, scrolled to the section when one is named, with the named button
    /// pressed, grabbed in light and in dark with the surface open; null shots (with a failed
    /// expectation) when the button is missing.
    std::pair<QImage, QImage> shootOpened(QSize size,
                                          const QString &section,
                                          const char *opener,
                                          const char *surfaceName,
                                          const std::function<void(kit::OverlayHost *)> &then = {})
    {
        std::pair<QImage, QImage> shots;
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            KitGallery gallery(section.isEmpty() ? KitGallery::sectionNames()
                                                 : QStringList{section});
            gallery.resize(size);
            gallery.show();
            QApplication::processEvents();
            if (!section.isEmpty() && !scrollToSection(gallery, section))
                return {};
            auto *button = gallery.findChild<QAbstractButton *>(QString::fromLatin1(opener));
            EXPECT_NE(button, nullptr);
            if (!button)
                return {};
            button->click();
            runFor(700);
            auto *host = kit::OverlayHost::of(&gallery);
            if (then) {
                then(host);
                runFor(400);
            }
            EXPECT_NE(host->findChild<QWidget *>(QString::fromLatin1(surfaceName)), nullptr);
            (dark ? shots.second : shots.first) = gallery.grab().toImage();
            host->dismissAll();
            // The awaiting tasks end on the next turns.
            runFor(50);
        }
        return shots;
    }

    /// The gallery of the sections in the light or the dark theme, shown at the size and its
    /// first events settled.
    std::unique_ptr<KitGallery> shownGallery(const QStringList &sections, QSize size, bool dark)
    {
        m_theme->setDarkMode(dark);
        auto gallery = std::make_unique<KitGallery>(sections);
        gallery->resize(size);
        gallery->show();
        tavrolo::testing::settleEvents();
        return gallery;
    }

    /// How a lone section is shown and grabbed: the gallery's size, how long the event loop then
    /// runs (entrance animations) and what `check` expects of the shown section first.
    struct LoneSectionShot
    {
        QSize size;
        int settleMilliseconds = 0;
        std::function<void(QWidget &)> check = {};
    };

    /// The gallery of the one section in the light or the dark theme, the section grabbed whole;
    /// null (with a failed expectation) when there is no such section.
    QImage grabLoneSection(const QString &sectionName, bool dark, const LoneSectionShot &shot)
    {
        const auto gallery = shownGallery({sectionName}, shot.size, dark);
        auto *section = gallery->findChild<QWidget *>(sectionName);
        EXPECT_NE(section, nullptr);
        if (!section)
            return {};
        if (shot.check)
            shot.check(*section);
        if (shot.settleMilliseconds > 0)
            runFor(shot.settleMilliseconds);
        return section->grab().toImage();
    }

    /// The lone section grabbed in light and in dark and saved side by side under the file name.
    void expectLoneSectionInLightAndDark(const QString &sectionName,
                                         const LoneSectionShot &shot,
                                         const QString &fileName)
    {
        const QImage light = grabLoneSection(sectionName, false, shot);
        const QImage dark = grabLoneSection(sectionName, true, shot);
        expectSavedSideBySide(light, dark, fileName);
    }

    /// Both shots were taken and are saved side by side, light at the left, under the file name.
    static void
    expectSavedSideBySide(const QImage &light, const QImage &dark, const QString &fileName)
    {
        ASSERT_FALSE(light.isNull());
        ASSERT_FALSE(dark.isNull());
        const QString path = saveSideBySide(light, dark, fileName);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_GT(QFileInfo(path).size(), 0);
    }

    /// A window of the size painted in the current theme's page colour, for a sample shot alone.
    static std::unique_ptr<QWidget> themedPage(QSize size)
    {
        auto page = std::make_unique<QWidget>();
        page->resize(size);
        tavrolo::testing::fillWithPageBackground(*page);
        return page;
    }

    /// The gallery in the light or the dark theme, scrolled to a section, after letting the
    /// event loop run for `settleMilliseconds` (entrance animations); null when there is no
    /// such section.
    QImage shootSection(const QString &sectionName, bool dark, int settleMilliseconds = 0)
    {
        m_theme->setDarkMode(dark);
        KitGallery gallery({sectionName});
        gallery.resize(1100, 900);
        gallery.show();
        tavrolo::testing::settleEvents();
        if (!scrollToSection(gallery, sectionName))
            return {};
        runFor(settleMilliseconds);
        return gallery.grab().toImage();
    }
};

} // namespace tavrolo::gallery
