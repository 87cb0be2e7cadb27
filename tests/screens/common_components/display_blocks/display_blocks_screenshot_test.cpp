/*
 * Draws the display blocks with fixture data on two tall pages and saves them as images at widths
 * of 520 and 760. Each test gives shootInBothThemes a callback that builds a page, shows it, lets
 * it settle and grabs it. The page is built inside the callback because its palette and some
 * colours are read from the theme service while it is being built. The tests check only that the
 * image file exists; whether the blocks look right is for a person to judge.
 */
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/account_header.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/common_components/display_blocks/clickable_path.h"
#include "screens/common_components/display_blocks/constrained_frame.h"
#include "screens/common_components/display_blocks/explorer_tab.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/common_components/display_blocks/list_tile.h"
#include "screens/common_components/display_blocks/produced_badge.h"
#include "screens/common_components/display_blocks/sport_type_icon.h"
#include "screens/common_components/display_blocks/tag_chip_style.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QDate>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

// Holds objects, an array, strings, a whole and a fractional number, a boolean and a null, so each
// token colour of the highlighted view turns up in the shot.
constexpr auto sampleJson =
    R"({"name":"Threshold intervals","widgets":[{"type":"graph","height":2,"ratio":0.75,)"
    R"("visible":true,"filter":null,"tags":["run","z4"]}]})";

// The flag only permits the phone look. The width must also be below 600, so the adaptive card can
// look different in the 520 and 760 shots while the other one keeps its look.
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
    // Created without a parent, so the caller owns the page and, through it, the blocks that the
    // layout adopts.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    // The palette is copied in at this point, so the page belongs to the theme under which it was
    // built.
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
    auto &registry = runtime::ServiceRegistry::instance();
    // The two states of the header: without a record it offers to sign in, with a record it shows
    // the user. The callback on the second one gives its row a chevron.
    column->addWidget(new IosUserAccountHeader(registry, std::nullopt));
    column->addWidget(new IosUserAccountHeader(registry, record, [] {}));
    auto *cards = new QHBoxLayout;
    cards->addWidget(cardWith(QStringLiteral("Kit card"), false));
    cards->addWidget(cardWith(QStringLiteral("Adaptive card"), true));
    column->addLayout(cards);
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(new TagInputField({.expandedWidth = 140}));
    auto *open = new TagInputField({.expandedWidth = 140});
    // One field stays collapsed and this one is opened and filled, so both states stand side by
    // side.
    open->expand();
    open->field()->setText(QStringLiteral("Intervals"));
    tagRow->addWidget(open);
    tagRow->addStretch(1);
    column->addLayout(tagRow);
    // The height comes from the size hint, so this must follow the last block added; a block added
    // later would not be counted.
    page->resize(width, page->sizeHint().height());
    return page;
}

/// A chip drawn with the shared tag chip style: a metric's domain colour, or the "add" chip.
class StyledChip final : public QWidget
{
public:
    StyledChip(QString text, std::optional<QString> variable)
        : m_text(std::move(text))
        , m_variable(std::move(variable))
    {
        // The width is that of the text in the label's font plus 16, which leaves 8 on either side
        // of the centred text. It is fixed at construction and relies on both members being set
        // already, since labelStyle() reads m_variable.
        setFixedSize(QFontMetrics(labelStyle().font()).horizontalAdvance(m_text) + 16, 22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The theme is read at each paint and not stored, so colours come from the theme in effect
        // at that moment.
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The decoration goes first, as the text is drawn on top of it.
        paintChipDecoration(painter,
                            QRectF(rect()),
                            m_variable ? TavroloTagChipStyle::decorationForColor(color())
                                       : TavroloTagChipStyle::addAffordanceDecoration(tokens));
        const kit::TextStyle style = labelStyle();
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    // Needs a variable: it dereferences m_variable without a check. Both callers test m_variable
    // first.
    [[nodiscard]] QColor color() const
    {
        return TavroloTagChipStyle::textColorForVariable(kit::ThemeService::current(), *m_variable);
    }

    // Used for measuring in the constructor as well as for painting, so the chip's width fits the
    // font it is drawn with.
    [[nodiscard]] kit::TextStyle labelStyle() const
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        return m_variable ? TavroloTagChipStyle::labelStyle(tokens, color())
                          : TavroloTagChipStyle::addAffordanceLabelStyle(tokens);
    }

    QString m_text;
    // Empty for the "add" chip, which then takes the decoration and label style of that kind.
    std::optional<QString> m_variable;
};

// The returned layout has no parent yet. The widgets get theirs once the row is added to a page's
// layout, so each row must be added to one.
QHBoxLayout *rowOf(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    for (QWidget *widget : widgets)
        row->addWidget(widget, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the widgets keep their own size and stay at the left.
    row->addStretch(1);
    return row;
}

QWidget *explorerTab(const QDate &night, std::optional<QColor> color, bool hovered)
{
    auto *tab = new TavroloExplorerTab(
        night,
        ExplorerTabBuilders<QDate>{
            .icon =
                [](const QDate &) { return new SportTypeIcon(planning::WorkoutType::other, 12); },
            .label = [](const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }},
        {.color = color});
    // Sends an enter event and no leave event, so the tab stays hovered for the shot. The fade
    // that this starts needs time, for which the test waits before grabbing.
    if (hovered) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(tab, &enter);
    }
    return tab;
}

/// The labelled data, badges, integration blocks, chips, list tiles and tabs with fixture data.
QWidget *makeDataBlocksPage(int width)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(kit::ThemeService::registered()->palette());
    auto *column = new QVBoxLayout(page);
    column->addLayout(
        rowOf({new LabeledData(QStringLiteral("Avg heart rate"), QStringLiteral("142 bpm")),
               new LabeledData(QStringLiteral("Distance"), QStringLiteral("12.40 km")),
               new CompactLabeledData(
                   QStringLiteral("Deep sleep"), QStringLiteral("1:42"), QStringLiteral("h")),
               new CompactLabeledData(QStringLiteral("Readiness"), QStringLiteral("84"))}));
    column->addWidget(new LabeledData(
        QStringLiteral("Training load"), QStringLiteral("312"), DataOrientation::horizontal));
    column->addLayout(rowOf({new OutlinedText(QStringLiteral("main.py"), QColor(0x3B, 0x82, 0xF6)),
                             new TavroloProducedBadge,
                             new TavroloProducedBadge(true),
                             new IntegrationChip(QStringLiteral("garmin")),
                             new IntegrationChip(QStringLiteral("oura"), QStringLiteral("Ring")),
                             new IntegrationEnabledListIndicator}));
    auto *sports = new QHBoxLayout;
    // Goes through the whole list of types, so a type added to it appears in the shot without a
    // change here.
    for (const planning::WorkoutType type : planning::allWorkoutTypes)
        sports->addWidget(new SportTypeIcon(type, 20));
    sports->addStretch(1);
    column->addLayout(sports);
    // Two chips in the colours of their metrics and, without a variable, the "add" chip.
    column->addLayout(rowOf(
        {new StyledChip(QStringLiteral("Heart rate"), QStringLiteral("training.avg_hr")),
         new StyledChip(QStringLiteral("Deep sleep"), QStringLiteral("sleep.deep_sleep_duration")),
         new StyledChip(QStringLiteral("+ Add"), std::nullopt)}));
    // Three forms of the card: connected with an action only, connected with a description at full
    // width, and not connected.
    column->addWidget(new IntegrationConnectionStatusCard(
        {.connected = true,
         .action = new kit::TavroloOutlinedButton(QStringLiteral("Disconnect"), {})}));
    column->addWidget(new IntegrationConnectionStatusCard(
        {.connected = true,
         .description = QStringLiteral("Last synced today at 07:12."),
         .action = new kit::TavroloOutlinedButton(QStringLiteral("Disconnect"), {}),
         .fullWidth = true}));
    column->addWidget(new IntegrationConnectionStatusCard({.connected = false}));
    column->addWidget(new TavroloListTile({.title = QStringLiteral("Heart rate"),
                                           .subtitle = QStringLiteral("training.avg_hr"),
                                           .trailing = new TavroloProducedBadge(true)}));
    // The selected colour must be given here. Without one, a selected tile is filled with the
    // canvas colour and would look like a plain one.
    column->addWidget(new TavroloListTile(
        {.title = QStringLiteral("Deep sleep"),
         .selected = true,
         .colors = {.selectedTile = kit::ThemeService::current().app.scheme.primaryContainer}}));
    const QDate night(2025, 3, 5);
    // Covers the four combinations of colour and hover. The first tab, with neither, has a
    // transparent box. The dates run from 2025-03-05 to 2025-03-08, so each tab can be told by its
    // label.
    column->addLayout(rowOf({explorerTab(night, std::nullopt, false),
                             explorerTab(night.addDays(1), std::nullopt, true),
                             explorerTab(night.addDays(2), QColor(0x8E, 0x24, 0xAA), false),
                             explorerTab(night.addDays(3), QColor(0x8E, 0x24, 0xAA), true)}));
    // The frame's box stops growing at 800, which is more than either page width, so here it fills
    // the frame and is not centred.
    auto *framed = new QLabel(QStringLiteral("Constrained frame content"));
    auto *frame = new TavroloConstrainedFrame(framed);
    frame->setFixedHeight(48);
    column->addWidget(frame);
    page->resize(width, page->sizeHint().height());
    return page;
}

using DisplayBlocksScreenshotTest = gallery::ThemedGalleryTest;

TEST_F(DisplayBlocksScreenshotTest, TheDataBlocksInLightAndDark)
{
    // The widths lie on either side of 600, the limit for the phone look of adaptive cards.
    for (const int width : {520, 760}) {
        const QString name = QStringLiteral("display_blocks_data_%1.png").arg(width);
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            // Owns the page for one shot; it is destroyed with its blocks when the callback
            // returns.
            std::unique_ptr<QWidget> page(makeDataBlocksPage(width));
            page->show();
            // Let the hovered tabs' fades reach their ends.
            QTest::qWait(400);
            shot = page->grab().toImage();
        });
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

TEST_F(DisplayBlocksScreenshotTest, TheBlocksInLightAndDark)
{
    for (const int width : {520, 760}) {
        const QString name = QStringLiteral("display_blocks_%1.png").arg(width);
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            std::unique_ptr<QWidget> page(makeBlocksPage(width));
            page->show();
            // Lets the pending show and layout events run, so that the grab sees the blocks in
            // their final places.
            tavrolo::testing::settleEvents();
            shot = page->grab().toImage();
        });
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

} // namespace
} // namespace tavrolo::display_blocks
