/*
 * Checks the kit's small display blocks by reading the look, layout and properties of the widgets:
 * cards, tag chips, empty states, menu entries and their button, tag cells and dividers. The
 * fixture registers a theme service for each of its tests, and the expected card colours are read
 * from the current theme and not written out. Hovering is simulated with events, and overlay
 * windows of two sizes give the desktop and the phone look. The tag cell rules work on plain data
 * and are tested without the fixture.
 */
#include "ui_kit/kit/blocks/display_blocks.h"

#include "overlay_test_window.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/blocks/adaptive_menu_button.h"
#include "ui_kit/kit/blocks/data_table_markers.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/theme_service.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::kit {
namespace {

// The registry is one shared instance, so the service put in before each test is removed after it
// and does not reach other tests in the same process.
class DisplayBlocksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_theme = std::make_shared<ThemeService>(false);
        runtime::ServiceRegistry::instance().put<ThemeService>(m_theme);
    }

    void TearDown() override { runtime::ServiceRegistry::instance().remove<ThemeService>(); }

    // Sends the enter or leave event directly, without moving the pointer. It has been handled
    // when the call returns, so the card's border can be read right after.
    static void hover(QWidget *widget, bool in)
    {
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
    }

    // Shares ownership of the service, so it lives until the fixture is destroyed, even after
    // TearDown has removed it from the registry.
    std::shared_ptr<ThemeService> m_theme;
};

TEST_F(DisplayBlocksTest, HoverHighlightCardShowsOutlineOnlyWhileHovered)
{
    const auto &scheme = ThemeService::current().app.scheme;
    testing::OverlayTestWindow desktop;
    auto *card = new TavroloCard(new QLabel(QStringLiteral("Body")),
                                 {.hoverHighlight = true, .padding = 12},
                                 desktop.window());
    EXPECT_EQ(card->border().color, ThemeService::current().kit.colors.border);
    hover(card, true);
    EXPECT_EQ(card->border().color, scheme.outlineVariant);
    EXPECT_EQ(card->border().width, 1);
    hover(card, false);
    EXPECT_EQ(card->border().color, ThemeService::current().kit.colors.border);

    // Selection wins over hovering: the border takes the primary colour and not the hover outline.
    auto *selected =
        new TavroloCard(new QLabel, {.selected = true, .hoverHighlight = true}, desktop.window());
    hover(selected, true);
    EXPECT_EQ(selected->border().color, scheme.primary);

    testing::OverlayTestWindow phone(QSize(400, 700));
    // In a phone sized window the card has a border of 2 instead of 1, and that without being
    // hovered.
    auto *small = new TavroloCard(new QLabel, {.hoverHighlight = true}, phone.window());
    EXPECT_EQ(small->border().width, 2);
}

TEST_F(DisplayBlocksTest, TagChip)
{
    // The first argument does not name a colour, so the chip falls back to its default one. The
    // third scales the chip.
    TagChipSquared plain(QStringLiteral("no colour"), QStringLiteral("Race"), 0.5);
    EXPECT_EQ(plain.look().color.rgba(), 0xFF3B82F6U);
    // Scaled sizes stay fractions and are not rounded to whole pixels.
    EXPECT_DOUBLE_EQ(plain.look().fontSize, 5.75);
    EXPECT_DOUBLE_EQ(plain.look().padding.left(), 3.6);
    EXPECT_DOUBLE_EQ(plain.look().padding.top(), 1.6);
    // Without a remove callback there is no button, and with a spacing of 0 no gap is left where
    // it would stand.
    EXPECT_EQ(plain.findChild<QToolButton *>(), nullptr);
    EXPECT_EQ(plain.layout()->spacing(), 0);

    int removed = 0;
    TagChipSquared removable(
        QStringLiteral("#22c55e"), QStringLiteral("Base"), 1, [&] { ++removed; });
    auto *remove = removable.findChild<QToolButton *>(QStringLiteral("tag-chip-remove"));
    ASSERT_NE(remove, nullptr);
    // The name of the tag is part of the accessible name, so that the remove buttons of several
    // chips can be told apart.
    EXPECT_EQ(remove->accessibleName(), "Remove Base");
    remove->click();
    EXPECT_EQ(removed, 1);
}

TEST_F(DisplayBlocksTest, EmptyState)
{
    // The block comes back without a parent, so the test owns it through the unique_ptr.
    std::unique_ptr<QWidget> bare(
        makeTavroloEmptyState({.compact = true, .title = QStringLiteral("Nothing")}));
    auto *block = bare->findChild<QWidget *>(QStringLiteral("tavrolo-empty-state"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->maximumWidth(), 320);
    // With no icon given, the title is the first item of the layout; no empty place is kept for
    // the icon.
    EXPECT_EQ(block->layout()->itemAt(0)->widget()->objectName(), "empty-state-title");

    std::unique_ptr<QWidget> full(makeTavroloEmptyState({.icon = icons::tag,
                                                         .title = QStringLiteral("No tags"),
                                                         .message = QStringLiteral("Add one")}));
    block = full->findChild<QWidget *>(QStringLiteral("tavrolo-empty-state"));
    // The limit is 480 when compact is not set, against 320 in the compact form.
    EXPECT_EQ(block->maximumWidth(), 480);
    EXPECT_NE(block->layout()->itemAt(0)->widget()->objectName(), "empty-state-title");
}

TEST_F(DisplayBlocksTest, TabletWidthLimitPassesThroughOnTheDesktop)
{
    QWidget child;
    child.setFixedWidth(900);
    // The child itself comes back, not a wrapper around it, and it keeps its width of 900 although
    // the limit is 500.
    EXPECT_EQ(tavroloTabletWidthConstraint(&child, 500), &child);
    EXPECT_EQ(child.width(), 900);
}

TEST_F(DisplayBlocksTest, MenuEntries)
{
    std::vector<int> chosen;
    const std::vector<TavroloAdaptiveMenuItem<int>> items{
        {.value = 1, .label = QStringLiteral("Edit"), .icon = icons::pencil},
        {.value = 2, .label = QStringLiteral("Locked"), .enabled = false},
        {.value = 3, .label = QStringLiteral("Delete"), .icon = icons::trash, .destructive = true},
    };
    const QColor error(0xC62828);
    // The error colour is handed in by the caller and goes only to destructive entries, for the
    // text and the icon alike.
    const auto entries = adaptiveMenuEntries<int>(
        items, [&](const int &v) { chosen.push_back(v); }, error);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_FALSE(entries[1].enabled);
    // No value means that the entry sets no colour of its own.
    EXPECT_FALSE(entries[0].textColor.has_value());
    EXPECT_EQ(entries[2].textColor, error);
    EXPECT_EQ(entries[2].iconColor, error);
    // Run out of order, 3 before 1, to show that each action carries the value of its own item.
    entries[2].action();
    entries[0].action();
    EXPECT_EQ(chosen, (std::vector<int>{3, 1}));
}

TEST_F(DisplayBlocksTest, MenuButtonOpensTheKitMenu)
{
    testing::OverlayTestWindow window;
    int chosen = 0;
    auto *button = TavroloAdaptiveMenuButton::make<int>(
        {{.value = 7, .label = QStringLiteral("Seven")}},
        [&](const int &v) { chosen = v; },
        icons::settings,
        QStringLiteral("Settings"));
    // The button is made without a parent. It has to be inside the window before the click, so
    // that its menu opens on that window's overlay host.
    button->setParent(window.window());
    button->show();
    button->click();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(window.host()->surfaceCount(), 1);
    window.host()->dismissAll();
    tavrolo::testing::settleEvents();
    // Closing the menu without a pick must not call back; a pick would have stored 7.
    EXPECT_EQ(chosen, 0);
}

TEST(DataTableMarkersTest, TagCell)
{
    // The last field is the key of the row a tag belongs to. Row "a" has one tag and row "b" has
    // two.
    const std::vector<TavroloDataTableTag> tags{
        {QStringLiteral("Race"), QColor(0xEF4444), QStringLiteral("a")},
        {QStringLiteral("Long"), QColor(0x22C55E), QStringLiteral("b")},
        {QStringLiteral("Hill"), QColor(0x3B82F6), QStringLiteral("b")},
    };

    struct Case
    {
        const char *row;
        TagCellContent::Kind kind;
        const char *text, *color, *tooltip;
    };

    // No tag gives a dash, and one tag gives a chip with its name and colour. Several give only
    // their number, with the names in the tooltip, one per line and in the order of the list.
    const Case cases[] = {
        {"none", TagCellContent::Kind::None, "-", "", ""},
        {"a", TagCellContent::Kind::Chip, "Race", "#ef4444", ""},
        {"b", TagCellContent::Kind::Count, "2 tags", "", "Long\nHill"},
    };
    for (const Case &c : cases) {
        const auto cell = tagCellContent(tags, QString::fromLatin1(c.row));
        EXPECT_EQ(cell.kind, c.kind) << c.row;
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
        EXPECT_EQ(cell.color, QString::fromUtf8(c.color));
        EXPECT_EQ(cell.tooltip, QString::fromUtf8(c.tooltip));
    }
}

// One pixel across its orientation, free along it, filled with its colour; horizontal unless
// told otherwise.
TEST_F(DisplayBlocksTest, FilledDividerIsOnePixelAcrossItsOrientation)
{
    const QColor colour(0x12, 0x34, 0x56);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const std::unique_ptr<QWidget> line(makeFilledDivider(colour, orientation));
        const bool horizontal = orientation == Qt::Horizontal;
        EXPECT_EQ(horizontal ? line->maximumHeight() : line->maximumWidth(), 1) << orientation;
        // QWIDGETSIZE_MAX is Qt's value for no upper limit, so the divider can grow along its
        // length.
        EXPECT_EQ(horizontal ? line->maximumWidth() : line->maximumHeight(), QWIDGETSIZE_MAX)
            << orientation;
        // A plain QWidget paints the Window colour of its palette as its background only when it
        // fills its background itself, so the colour alone would not be enough.
        EXPECT_TRUE(line->autoFillBackground());
        EXPECT_EQ(line->palette().color(QPalette::Window), colour);
    }
    const std::unique_ptr<QWidget> plain(makeFilledDivider(colour));
    EXPECT_EQ(plain->maximumHeight(), 1);
    EXPECT_EQ(plain->maximumWidth(), QWIDGETSIZE_MAX);
}

} // namespace
} // namespace tavrolo::kit
