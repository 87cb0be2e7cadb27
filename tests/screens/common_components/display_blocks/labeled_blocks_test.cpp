/*
 * Checks the small labelled blocks of the screens: their geometry, colours, glyphs, texts and
 * hover state. Most tests call the functions that compute a look or a layout and compare plain
 * values, so no window has to be shown. Others build the widget itself and read back its labels,
 * children or size limits. The badge test changes the active language, which is shared state, and
 * has to put it back.
 */
#include "features/integrations/integration_services.h"
#include "l10n/l10n.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/common_components/display_blocks/produced_badge.h"
#include "screens/common_components/display_blocks/sport_type_icon.h"
#include "screens/common_components/display_blocks/tag_chip_style.h"
#include "support/label_texts.h"
#include "ui_kit/kit/theme_accessors.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

using planning::WorkoutType;
using tavrolo::testing::LabelsRead;
using tavrolo::testing::labelTextsOf;

// The margin is 4 on all sides and, side by side, the gap between value and label is 4 as well.
// The box is the size the texts would like to have, so it stays the same when the given width is
// too small for them.
TEST(LabeledDataLayoutTest, PlacesTheTextsByOrientation)
{
    struct Case
    {
        const char *name;
        DataOrientation orientation;
        double width;
        QRectF label, value;
        QSizeF box;
    };

    // The two sizes differ in both directions, so a mix-up of label and value, or of width and
    // height, changes the expected rectangles.
    const QSizeF labelSize(30, 10);
    const QSizeF valueSize(50, 18);
    // Roomy vertical: the box is 50 + 2 * 4 = 58 wide and 10 + 18 + 2 * 4 = 36 high. At width 40
    // the value keeps 40 - 8 = 32, while the label still fits with its 30. Horizontal: the box is
    // 4 + 50 + 4 + 30 + 4 = 92 wide. At width 60 the label keeps its 30 and the value gets 60 - 8
    // - 4 - 30 = 18, which moves the label to 4 + 18 + 4 = 26.
    const Case cases[] = {
        {"vertical, roomy",
         DataOrientation::vertical,
         200,
         {4, 4, 30, 10},
         {4, 14, 50, 18},
         {58, 36}},
        {"vertical, value cut",
         DataOrientation::vertical,
         40,
         {4, 4, 30, 10},
         {4, 14, 32, 18},
         {58, 36}},
        // The line is max(18, 10 + 2) high; the label's bottom sits 2 above the value's.
        {"horizontal, roomy",
         DataOrientation::horizontal,
         200,
         {58, 10, 30, 10},
         {4, 4, 50, 18},
         {92, 26}},
        {"horizontal, value cut first",
         DataOrientation::horizontal,
         60,
         {26, 10, 30, 10},
         {4, 4, 18, 18},
         {92, 26}},
    };
    for (const Case &c : cases) {
        const LabeledDataLayout layout =
            labeledDataLayout(c.orientation, labelSize, valueSize, c.width);
        EXPECT_EQ(layout.label, c.label) << c.name;
        EXPECT_EQ(layout.value, c.value) << c.name;
        EXPECT_EQ(layout.box, c.box) << c.name;
    }
}

TEST(LabeledDataTest, TheBoxTurnsToTheFocusColourWhileHovered)
{
    LabeledData data(QStringLiteral("Avg HR"), QStringLiteral("142 bpm"));
    EXPECT_FALSE(data.isHovered());
    EXPECT_EQ(data.targetFill().alpha(), 0);
    // The enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&data, &enter);
    EXPECT_TRUE(data.isHovered());
    EXPECT_EQ(data.targetFill(), kit::ThemeService::current().app.focusColor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&data, &leave);
    EXPECT_FALSE(data.isHovered());
    // At rest the fill is fully transparent, so only its alpha is compared; the colour channels do
    // not matter here.
    EXPECT_EQ(data.targetFill().alpha(), 0);
}

TEST(SportTypeIconTest, EveryTypeHasItsColourAndGlyph)
{
    struct Case
    {
        WorkoutType type;
        const char *name;
        QRgb color;
        char16_t glyph;
    };

    // Colours are written as alpha, red, green, blue, the order of QRgb; the leading FF makes them
    // opaque.
    const Case cases[] = {
        {WorkoutType::swim, "swim", 0xFF00ACC1, 0xE283},
        {WorkoutType::bike, "bike", 0xFF1E88E5, 0xE1D2},
        {WorkoutType::run, "run", 0xFFE53935, 0xE1B4},
        {WorkoutType::xTrain, "xTrain", 0xFF8E24AA, 0xE180},
        {WorkoutType::mtb, "mtb", 0xFF6D4C41, 0xE231},
        {WorkoutType::strength, "strength", 0xFFFB8C00, 0xE3A1},
        {WorkoutType::xcSki, "xcSki", 0xFF039BE5, 0xE165},
        {WorkoutType::rowing, "rowing", 0xFF00897B, 0xE283},
        {WorkoutType::walk, "walk", 0xFF43A047, 0xE3B9},
        {WorkoutType::other, "other", 0xFF757575, 0xE038},
    };
    // A workout type added to the list without a row here stops the test at this point instead of
    // going unchecked.
    ASSERT_EQ(std::size(cases), planning::allWorkoutTypes.size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planning::workoutTypeName(c.type), QLatin1String(c.name));
        const SportTypeLook look = sportTypeLook(c.type);
        EXPECT_EQ(look.color.rgba(), c.color);
        EXPECT_EQ(look.icon.codePoint, c.glyph);
        // The static colour getter must agree with the full look, so callers of either one show
        // the same colour for a type.
        EXPECT_EQ(SportTypeIcon::getDefaultColor(c.type), look.color);
    }
    // Swimming and rowing differ only in colour.
    EXPECT_EQ(sportTypeLook(WorkoutType::swim).icon, sportTypeLook(WorkoutType::rowing).icon);
    EXPECT_NE(sportTypeLook(WorkoutType::swim).color, sportTypeLook(WorkoutType::rowing).color);
}

TEST(ProducedBadgeTest, TheTooltipFollowsTheLanguageAndIsEnglishWithoutTexts)
{
    // The active language outlives a test, so it is cleared first: an earlier test may have left
    // one set.
    l10n::L10n::setActive(std::nullopt);
    EXPECT_EQ(TavroloProducedBadge().toolTip(), QStringLiteral("Calculated by Tavrolo"));
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    // The tooltip is read from a new badge built after the switch, so this shows the language at
    // construction, not a change in a living badge.
    EXPECT_EQ(TavroloProducedBadge(true).toolTip(), QStringLiteral("Tavrolon laskema"));
    // Leaves no language active for the tests that follow. The checks above are EXPECTs, which do
    // not return early, so this line is reached even when one fails.
    l10n::L10n::setActive(std::nullopt);
}

TEST(ProducedBadgeTest, TheCompactFormIsNarrower)
{
    EXPECT_LT(TavroloProducedBadge(true).sizeHint().width(),
              TavroloProducedBadge(false).sizeHint().width());
}

TEST(IntegrationChipTest, ShowsTheLabelOrTheCatalogueNameInCapitals)
{
    struct Case
    {
        const char *name;
        std::optional<QString> label;
        const char *shown;
    };

    // A given label takes the place of the catalogue name, and it is put in capitals too: "Watch"
    // is shown as "WATCH" although the integration is garmin.
    const Case cases[] = {
        {"garmin", std::nullopt, "GARMIN CONNECT"},
        {"strava", std::nullopt, "STRAVA"},
        {"garmin", QStringLiteral("Watch"), "WATCH"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IntegrationChip(QString::fromLatin1(c.name), c.label).text(),
                  QString::fromLatin1(c.shown))
            << c.name;
}

TEST(ConnectionStatusTest, TheLookFollowsTheState)
{
    for (const kit::Brightness brightness : {kit::Brightness::Light, kit::Brightness::Dark}) {
        const kit::ThemeTokens tokens = kit::ThemeTokens::forBrightness(brightness);
        // Without a description of its own, a connected integration falls back to the standard
        // sentence; a given one replaces it, as the last check of this part shows.
        const ConnectionStatusLook connected = connectionStatusLook(true, std::nullopt, tokens);
        EXPECT_EQ(connected.color, kit::getGreen(brightness));
        EXPECT_EQ(connected.icon.codePoint, 0xE226);
        EXPECT_EQ(connected.title, QStringLiteral("Connected"));
        EXPECT_EQ(connected.description, QStringLiteral("Ready to sync data."));
        EXPECT_TRUE(connected.showsAction);
        EXPECT_EQ(connectionStatusLook(true, QStringLiteral("Synced today"), tokens).description,
                  QStringLiteral("Synced today"));

        // The description is passed here as well but must be dropped: "Synced today" would mislead
        // next to "Not connected".
        const ConnectionStatusLook notConnected =
            connectionStatusLook(false, QStringLiteral("Synced today"), tokens);
        EXPECT_EQ(notConnected.color, tokens.app.scheme.onSurfaceVariant);
        EXPECT_EQ(notConnected.icon.codePoint, 0xE076);
        EXPECT_EQ(notConnected.title, QStringLiteral("Not connected"));
        EXPECT_EQ(notConnected.description, QStringLiteral("Connect to import data into Tavrolo."));
        EXPECT_FALSE(notConnected.showsAction);
    }
}

TEST(ConnectionStatusTest, TheCardShowsTheActionOnlyWhileConnected)
{
    // The card becomes the button's parent, as checked below, and so deletes it. The button
    // therefore lives on the heap and is not deleted here.
    auto *disconnect = new QPushButton(QStringLiteral("Disconnect"));
    IntegrationConnectionStatusCard connected(
        {.connected = true, .description = QStringLiteral("Synced today"), .action = disconnect});
    EXPECT_EQ(labelTextsOf(&connected, LabelsRead::all),
              QStringList({QStringLiteral("Connected"), QStringLiteral("Synced today")}));
    EXPECT_EQ(disconnect->parentWidget(), &connected);
    EXPECT_EQ(connected.maximumWidth(), 500);

    IntegrationConnectionStatusCard notConnected(
        {.connected = false,
         .description = QStringLiteral("Synced today"),
         .action = new QPushButton(QStringLiteral("Disconnect")),
         .fullWidth = true});
    // The action and the description are both given, yet neither may appear while the integration
    // is not connected.
    EXPECT_EQ(labelTextsOf(&notConnected, LabelsRead::all),
              QStringList({QStringLiteral("Not connected"),
                           QStringLiteral("Connect to import data into Tavrolo.")}));
    EXPECT_EQ(notConnected.findChild<QPushButton *>(), nullptr);
    // QWIDGETSIZE_MAX is Qt's value for no limit, so full width lifts the cap of 500 seen on the
    // first card.
    EXPECT_EQ(notConnected.maximumWidth(), QWIDGETSIZE_MAX);
}

TEST(TagChipStyleTest, GivesTheChipsOneLook)
{
    const kit::ThemeTokens tokens = kit::ThemeTokens::forBrightness(kit::Brightness::Dark);
    const QColor red(0xE1, 0x1D, 0x48);
    const kit::TextStyle label = TavroloTagChipStyle::labelStyle(tokens, red, 1.5);
    EXPECT_EQ(label.color, red);
    EXPECT_EQ(label.weight, 600);
    // 16.5 is 11 * 1.5, so the factor passed in reaches the font size.
    EXPECT_DOUBLE_EQ(label.pixelSize, 16.5);

    const ChipDecoration fill = TavroloTagChipStyle::decorationForColor(red);
    // The tolerance leaves room for alpha being rounded to 8 bits: 0.12 * 255 = 30.6, and 31 / 255
    // is about 0.1216.
    EXPECT_NEAR(fill.fill.alphaF(), 0.12, 0.005);
    // rgb() leaves the alpha out, so this compares the hue alone and holds although the fill is
    // translucent.
    EXPECT_EQ(fill.fill.rgb(), red.rgb());
    EXPECT_DOUBLE_EQ(fill.radius, 4);
    EXPECT_EQ(fill.borderWidth, 0);

    const ChipDecoration add = TavroloTagChipStyle::addAffordanceDecoration(tokens);
    EXPECT_EQ(add.fill.alpha(), 0);
    EXPECT_EQ(add.border, tokens.app.scheme.outlineVariant);
    EXPECT_DOUBLE_EQ(add.borderWidth, 0.8);

    const kit::TextStyle addLabel = TavroloTagChipStyle::addAffordanceLabelStyle(tokens);
    EXPECT_DOUBLE_EQ(addLabel.pixelSize, 10);
    EXPECT_NEAR(addLabel.color.alphaF(), 0.7, 0.005);

    // A training variable of any source takes the training domain's colour.
    EXPECT_EQ(TavroloTagChipStyle::textColorForVariable(tokens, u"garmin.training.distance"),
              TavroloTagChipStyle::textColorForVariable(tokens, u"training.duration"));
    // Both names end in "duration", so the colour must come from the domain and not from the last
    // part.
    EXPECT_NE(TavroloTagChipStyle::textColorForVariable(tokens, u"training.duration"),
              TavroloTagChipStyle::textColorForVariable(tokens, u"sleep.duration"));
}

} // namespace
} // namespace tavrolo::display_blocks
