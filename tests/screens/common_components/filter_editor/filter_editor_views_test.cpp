/*
 * Checks the widgets of the filter editor: chips, help, text input, suggestion list and the saved
 * filters menu. Pure functions for scale, layout and presentation are tested with numbers; the
 * widgets are shown, given key events and left to run for a while so that their animations can
 * finish. Whole pages come from makeEditorPage, which the menu test and the picture test share.
 */
#include "fake_value_lookup.h"
#include "runtime/service_registry.h"
#include "screens/common_components/filter_editor/filter_editor_visual.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/saved_filter_dialogs.h"
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"
#include "screens/common_components/filter_editor/tavrolo_help_icon.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/animated_chip.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::filter_editor {
namespace {

using widget_spec::TavroloFilter;
using C = widget_spec::QuerableItemFilterComparison;

TEST(AnimatedChipScale, CombinesEntryExitAndHover)
{
    struct Case
    {
        double entry, exit, hover;
        bool grows;
        double scale;
    };

    // The values follow (0.95 + 0.05 * entry) * (1 + 0.05 * hover) * (1 - exit), with the hover
    // factor left out when the chip does not grow. Halfway through both entry and exit that is
    // 0.975 * 0.5 = 0.4875.
    const Case cases[] = {
        {0.0, 0.0, 0.0, true, 0.95},
        {1.0, 0.0, 0.0, true, 1.0},
        {1.0, 0.0, 1.0, true, 1.05},
        {1.0, 0.0, 1.0, false, 1.0},
        {1.0, 1.0, 1.0, true, 0.0},
        {0.5, 0.5, 0.0, true, 0.4875},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(kit::animatedChipScale(c.entry, c.exit, c.hover, c.grows), c.scale);
}

TEST(FilterChipLayout, OffersEditOnlyWhenGiven)
{
    const FilterChipLayout plain = filterChipLayout(QSizeF(100, 14), false);
    const FilterChipLayout editable = filterChipLayout(QSizeF(100, 14), true);
    EXPECT_TRUE(plain.edit.isEmpty());
    EXPECT_FALSE(editable.edit.isEmpty());
    EXPECT_GT(editable.size.width(), plain.size.width());
    // The two buttons must not overlap, with edit to the left of remove, or a click meant for one
    // could hit the other.
    EXPECT_GE(editable.remove.left(), editable.edit.right());
    EXPECT_LE(editable.remove.right(), editable.size.width());
}

TEST(HelpPresentation, SwitchesAtTheMobileWidth)
{
    EXPECT_EQ(helpPresentationFor(849), HelpPresentation::Dialog);
    // The limit itself belongs to the wide side: 850 is the first width that gets a tooltip.
    EXPECT_EQ(helpPresentationFor(850), HelpPresentation::Tooltip);
}

using FilterEditorViewsTest = gallery::ThemedGalleryTest;

TEST_F(FilterEditorViewsTest, AChipWhoseFilterStaysGrowsBack)
{
    int removals = 0;
    TavroloFilterChip chip(TavroloFilter{.metric = "x", .comparison = C::MoreThan, .values = {"5"}},
                           [&removals] { ++removals; });
    chip.show();
    // Lets the entry animation end first, so the removal starts from a chip at full size.
    gallery::runFor(400);
    chip.animateRemoval([&removals] { ++removals; });
    gallery::runFor(700);
    // The callback given to the chip and the one given to animateRemoval raise the same counter,
    // so 1 means that just one of them ran, and ran once.
    EXPECT_EQ(removals, 1);
    // Nobody deletes the chip after the callback, as happens when the owner keeps the filter. It
    // must then be back in the range of a visible chip; 0.95 is the scale at which an entry
    // begins.
    EXPECT_GE(chip.scale(), 0.95) << "shrunk to nothing although its filter stays";
}

TEST_F(FilterEditorViewsTest, KeysReachTheEditorOnlyWhenPressed)
{
    std::vector<TavroloFilter> published;
    FakeValueLookup values;
    FilterInput input(
        {}, [&published](const auto &filters) { published = filters; }, values.lookup());
    input.resize(900, 200);
    input.show();
    input.lineEdit()->setFocus();
    QTest::keyClicks(input.lineEdit(), QStringLiteral("training.type = Long run"));
    // The last argument marks the event as an auto-repeat, as sent while Return is held down. Such
    // a repeat must not publish a filter.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(input.lineEdit(), &repeat);
    EXPECT_TRUE(published.empty());
    QTest::keyClick(input.lineEdit(), Qt::Key_Return);
    ASSERT_EQ(published.size(), 1u);
    // The value has a space and no quotes, yet it must come through as one value.
    EXPECT_EQ(published.front().values.front(), "Long run");
    EXPECT_TRUE(input.lineEdit()->text().isEmpty());
}

TEST_F(FilterEditorViewsTest, FiveThousandSuggestionsLayOutOnlyWhatIsSeen)
{
    FilterSuggestionList list;
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("value %1").arg(i);
    list.suggestionModel()->setSuggestions(many, false, -1);
    list.resize(300, FilterSuggestionList::maxHeight);
    list.show();
    EXPECT_EQ(list.preferredHeight(), FilterSuggestionList::maxHeight);
    EXPECT_EQ(list.model()->rowCount(), 5000);
    // With uniform sizes the view can measure one row and use that for the rest, which keeps a
    // list of 5000 rows cheap to lay out.
    EXPECT_TRUE(list.uniformItemSizes());
}

/// The editor in text mode with chips and open suggestions, and in visual mode.
QWidget *makeEditorPage(FakeValueLookup &values, bool visual)
{
    // The page has no parent, so the caller owns it. It also has to go before the lookup passed
    // in, since the input keeps a pointer to that.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(kit::ThemeService::registered()->palette());
    page->resize(900, 420);
    auto *column = new QVBoxLayout(page);
    // Covers chips of different shapes: one value, two values, and none at all.
    std::vector<TavroloFilter> filters{
        {.metric = "training.type", .comparison = C::Equal, .values = {"running", "cycling"}},
        {.metric = "training.distance", .comparison = C::MoreThan, .values = {"10"}},
        {.metric = "sleep.deep_sleep_duration", .comparison = C::LessThan, .values = {"5", "10"}},
        {.metric = "training.type", .comparison = C::Equal, .values = {}}};
    auto *input = new FilterInput(filters, {}, values.lookup());
    column->addWidget(input);
    column->addStretch(1);
    page->show();
    page->activateWindow();
    // Lets the window become active before the focus is set and keys are sent.
    QApplication::processEvents();
    if (visual) {
        input->controller()->toggleFilterMode();
    } else {
        input->lineEdit()->setFocus();
        // The text stops after the comparison, where a value is due, so the suggestions for the
        // value are open.
        QTest::keyClicks(input->lineEdit(), QStringLiteral("training.type = "));
    }
    return page;
}

TEST_F(FilterEditorViewsTest, TheSavedFiltersMenuShowsOnlyWithTheSavedFilters)
{
    struct Dialogs final : SavedFilterDialogs
    {
        QCoro::Task<void> showSaveFilterDialog(QWidget *, std::vector<TavroloFilter>) override
        {
            co_return;
        }

        QCoro::Task<std::optional<std::vector<TavroloFilter>>>
        showSavedFilterListDialog(QWidget *) override
        {
            co_return std::nullopt;
        }
    };

    FakeValueLookup values;
    // The order matters: the absent case must run before the service is registered, because it
    // stays registered from the second round on.
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered" : "absent");
        if (registered)
            runtime::ServiceRegistry::instance().put<SavedFilterDialogs>(
                std::make_shared<Dialogs>());
        // The page is built anew in each round, after the registry has been set up for it.
        std::unique_ptr<QWidget> page(makeEditorPage(values, false));
        EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("filterMenuButton")) != nullptr,
                  registered);
    }
    // The registered dialogs use a type local to this test and must not remain for others.
    runtime::ServiceRegistry::instance().remove<SavedFilterDialogs>();
}

TEST_F(FilterEditorViewsTest, TheEditorInLightAndDark)
{
    FakeValueLookup values;
    values.values.insert(QStringLiteral("training.type"),
                         {"running", "cycling", "Long run", "swimming"});
    for (const bool visual : {false, true}) {
        const QString name = QStringLiteral("filter_editor_%1.png")
                                 .arg(visual ? QStringLiteral("visual") : QStringLiteral("text"));
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            // Built inside the callback, so the page takes the palette that is registered at the
            // time of the call.
            std::unique_ptr<QWidget> page(makeEditorPage(values, visual));
            // Gives the animations and the pending lookups time to settle, so the picture shows
            // the page at rest.
            gallery::runFor(500);
            shot = page->grab().toImage();
        });
        // The test asks that the picture was written; it compares no pixels.
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

} // namespace
} // namespace tavrolo::filter_editor
