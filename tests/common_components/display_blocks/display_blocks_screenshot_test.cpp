/*
 * Renders the display blocks with fixture data and saves a light and a dark picture side by side
 * for each of two widths. The page reads the theme's palette while it is being built, so every
 * shot sets the mode first, builds a new page, shows it, lets pending events run and then grabs
 * it. The test itself asserts that the image files exist.
 */
#include "common_components/display_blocks/account_header.h"
#include "common_components/display_blocks/adaptive_card.h"
#include "common_components/display_blocks/clickable_path.h"
#include "common_components/display_blocks/json_highlighted_view.h"
#include "common_components/display_blocks/tag_input_field.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "tavrolo_ui_library/gallery/themed_gallery_test.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

// The sample contains a string, whole and fractional numbers, a boolean, a null, an array and
// nested objects, so the highlighter meets each kind of JSON value. The adjacent raw literals join
// into one document.
constexpr auto sampleJson =
    R"({"name":"Threshold intervals","widgets":[{"type":"graph","height":2,"ratio":0.75,)"
    R"("visible":true,"filter":null,"tags":["run","z4"]}]})";

// Both cards get the same size, padding and margin. The adaptive flag is the one setting that
// differs, so a visible difference between them comes from that flag or from the text.
QWidget *cardWith(const QString &text, bool phoneStyle)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return new TavroloAdaptiveCard(
        label, {.width = 220, .padding = 12, .margin = 4, .adaptive = phoneStyle});
}

/// Every block with fixture data, in the page colour of the theme in effect.
QWidget *makeBlocksPage(int width)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    // The palette is read once, here. A page built before a change of mode would keep the old
    // background, which is why pages are not reused between shots.
    page->setPalette(kit::ThemeService::registered()->palette());
    auto *column = new QVBoxLayout(page);
    column->addWidget(new JsonHighlightedView(QString::fromLatin1(sampleJson), 240));
    column->addWidget(new TavroloClickablePath(
        QStringLiteral("FIT Export Path"),
        QStringLiteral("/home/maria/Tavrolo/GarminPlannedWorkoutFitFiles")));
    column->addWidget(new TavroloClickablePath(
        QStringLiteral("Logs"), QStringLiteral("/home/maria/Tavrolo/logs"), PathStyle::Simple));
    authentication::TavroloUserInfo record;
    record.user.displayName = QStringLiteral("Maria Virtanen");
    record.user.email = QStringLiteral("maria@example.com");
    // The header appears twice, without a user and with one, so both of its states are in the
    // picture.
    column->addWidget(new IosUserAccountHeader(std::nullopt));
    column->addWidget(new IosUserAccountHeader(record, [] {}));
    auto *cards = new QHBoxLayout;
    cards->addWidget(cardWith(QStringLiteral("Kit card"), false));
    cards->addWidget(cardWith(QStringLiteral("Adaptive card"), true));
    column->addLayout(cards);
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(new TagInputField({.expandedWidth = 140}));
    auto *open = new TagInputField({.expandedWidth = 140});
    // The second field is opened and filled in, so the picture has the collapsed and the expanded
    // form next to each other.
    open->expand();
    open->field()->setText(QStringLiteral("Intervals"));
    tagRow->addWidget(open);
    tagRow->addStretch(1);
    column->addLayout(tagRow);
    // The height comes from the size hint and is therefore read after the last block has joined
    // the layout. The width stays as the caller gave it.
    page->resize(width, page->sizeHint().height());
    return page;
}

using DisplayBlocksScreenshotTest = gallery::ThemedGalleryTest;

TEST_F(DisplayBlocksScreenshotTest, TheBlocksInLightAndDark)
{
    for (const int width : {520, 760}) {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            std::unique_ptr<QWidget> page(makeBlocksPage(width));
            page->show();
            // Pending events are handled before the grab, so that the picture shows the page after
            // its layout has settled.
            tavrolo::testing::settleEvents();
            // The light shot goes to index 0 and the dark one to index 1, the order in which they
            // are passed on for saving.
            shots[dark ? 1 : 0] = page->grab().toImage();
        }
        // The width is part of the name, as in display_blocks_520.png, so the second round does
        // not overwrite the first.
        const QString name = QStringLiteral("display_blocks_%1.png").arg(width);
        EXPECT_TRUE(QFileInfo::exists(gallery::saveSideBySide(shots[0], shots[1], name)));
    }
}

} // namespace
} // namespace tavrolo::display_blocks
