/*
 * Exercises the header editor, the chips and the filter input as real widgets, with mouse clicks
 * and event time. Colours and weights are checked through look functions that need no widget,
 * while behaviour is checked on shown widgets and the values they pass to their callbacks. The
 * text chip and the header editor report a change to their owner: the chip waits for the owner to
 * apply it, but the header shows its title field at once. The last test renders a page of these
 * widgets in both themes and writes it to an image file.
 */
#include "fake_value_lookup.h"
#include "screens/common_components/filter_editor/filter_add_chip.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"
#include "screens/common_components/filter_editor/tavrolo_text_filter_chip.h"
#include "screens/common_components/filter_editor/widget_header_editor.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "ui_kit/kit/size_reveal.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::filter_editor {
namespace {

using widget_spec::TavroloFilter;
using widget_spec::TavroloWidgetSpecV2;
using C = widget_spec::QuerableItemFilterComparison;

TEST(TextFilterChipLook, BlackAndWhiteByThemeAndSelection)
{
    struct Case
    {
        bool dark, selected;
        QColor background, text;
        int weight;
        double elevation;
    };

    // A selected chip takes the inverse of the theme's background, so it is white in the dark
    // theme and black in the light one; weight and elevation depend on selection alone.
    const Case cases[] = {
        {true, true, Qt::white, Qt::black, 700, 4.0},
        {true, false, Qt::black, Qt::white, 400, 0.0},
        {false, true, Qt::black, Qt::white, 700, 4.0},
        {false, false, Qt::white, Qt::black, 400, 0.0},
    };
    for (const Case &c : cases) {
        const TextFilterChipLook look = textFilterChipLook(c.dark, c.selected);
        EXPECT_EQ(look.background, c.background) << c.dark << c.selected;
        EXPECT_EQ(look.text, c.text) << c.dark << c.selected;
        EXPECT_EQ(look.weight, c.weight);
        EXPECT_EQ(look.elevation, c.elevation);
        // The shadow colour follows the theme and not the selection. Its alpha is compared with a
        // tolerance because QColor stores channels as integers, which cannot hold 0.3 exactly.
        EXPECT_EQ(look.shadow.rgb(), c.dark ? QColor(Qt::white).rgb() : QColor(Qt::black).rgb());
        EXPECT_NEAR(look.shadow.alphaF(), 0.3, 0.01);
    }
}

// The layout is changed through a callback that sets one field, so the rest of the default layout
// is kept.
TavroloWidgetSpecV2 headerSpec(QString id, bool hideHeader)
{
    return TavroloWidgetSpecV2{}
        .copyWith({.id = std::move(id), .title = QStringLiteral("Weekly load")})
        .copyWithLayout(
            [hideHeader](widget_spec::WidgetLayout &layout) { layout.hideHeader = hideHeader; });
}

using HeaderAndChipViewsTest = gallery::ThemedGalleryTest;

TEST_F(HeaderAndChipViewsTest, AddChipTakesThePrimaryLookWhenActive)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    // The second argument is the progress of the activation, from 0.0 for inactive to 1.0 for
    // active, so the two ends can be checked without running an animation.
    const FilterAddChipLook inactive = filterAddChipLook(tokens, 0.0);
    const FilterAddChipLook active = filterAddChipLook(tokens, 1.0);
    EXPECT_EQ(active.fill.rgb(), tokens.app.scheme.primary.rgb());
    EXPECT_NEAR(active.fill.alphaF(), 0.15, 0.01);
    EXPECT_EQ(active.border.rgb(), tokens.app.scheme.primary.rgb());
    EXPECT_NEAR(active.border.alphaF(), 0.5, 0.01);
    EXPECT_DOUBLE_EQ(active.borderWidth, 0.8);
    EXPECT_EQ(active.icon, tokens.app.scheme.primary);
    EXPECT_EQ(inactive.icon, inactive.text);

    int taps = 0;
    FilterAddChip chip([&taps] { ++taps; }, false);
    chip.resize(chip.sizeHint());
    chip.show();
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    chip.setActive(true);
    // Activation is animated, so the progress reaches 1.0 only after events have run for a while.
    gallery::runFor(300);
    EXPECT_DOUBLE_EQ(chip.activeProgress(), 1.0);
}

TEST_F(HeaderAndChipViewsTest, TextChipReportsTheOppositeAndWaitsForItsOwner)
{
    std::vector<bool> reported;
    TavroloTextFilterChip chip(
        QStringLiteral("Deep"), true, [&reported](bool selected) { reported.push_back(selected); });
    chip.resize(chip.sizeHint());
    chip.show();
    QTest::mouseClick(&chip, Qt::LeftButton);
    // The chip starts selected, so a click reports false. It still counts as selected afterwards,
    // because its owner has not set the new state.
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_TRUE(chip.isSelected());
}

TEST_F(HeaderAndChipViewsTest, HiddenHeaderOpensUntickedWithoutTitleField)
{
    std::vector<TavroloWidgetSpecV2> emitted;
    WidgetHeaderEditor editor(headerSpec("a", true), [&emitted](const TavroloWidgetSpecV2 &spec) {
        emitted.push_back(spec);
    });
    editor.show();
    // The checkbox means "show", the opposite of hideHeader, so a hidden header gives an unticked
    // box.
    EXPECT_FALSE(editor.showTitleRow()->checkboxControl()->value());
    EXPECT_FALSE(editor.titleReveal()->isRevealed());

    editor.showTitleRow()->tap();
    ASSERT_EQ(emitted.size(), 1U);
    EXPECT_FALSE(emitted[0].layout().hideHeader);
    EXPECT_TRUE(editor.titleReveal()->isRevealed())
        << "the field shows before the definition returns";
    EXPECT_TRUE(editor.showTitleRow()->checkboxControl()->value());

    // Another widget resets the field from its own definition.
    editor.setSpec(headerSpec("b", true));
    EXPECT_FALSE(editor.titleReveal()->isRevealed());
    EXPECT_FALSE(editor.showTitleRow()->checkboxControl()->value());
}

TEST_F(HeaderAndChipViewsTest, SavingTheTitleEmitsItEvenWhenEmpty)
{
    std::vector<TavroloWidgetSpecV2> emitted;
    WidgetHeaderEditor editor(headerSpec("a", false), [&emitted](const TavroloWidgetSpecV2 &spec) {
        emitted.push_back(spec);
    });
    editor.show();
    EXPECT_TRUE(editor.titleReveal()->isRevealed());
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Weekly load"));
    for (const QString &title : {QStringLiteral("Monthly load"), QString()}) {
        // Every round starts from "x", so both titles, the empty one included, differ from the
        // field's initial value. The second round would fail if the empty title were not emitted,
        // since the last emitted title would still be "Monthly load".
        editor.titleField()->setInitialValue(QStringLiteral("x"));
        QLineEdit *line = editor.titleField()->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setText(title);
        editor.titleField()->save();
        ASSERT_FALSE(emitted.empty());
        EXPECT_EQ(emitted.back().title(), title);
        EXPECT_EQ(emitted.back().id(), QStringLiteral("a"));
    }
}

TEST_F(HeaderAndChipViewsTest, MobileEditorKeepsOneAddChipThatFollowsTheSection)
{
    // Declared before the window so that it is destroyed after it; the window owns the input,
    // which holds the lookup.
    FakeValueLookup values;
    QWidget window;
    window.resize(600, 400);
    auto *column = new QVBoxLayout(&window);
    auto *input = new FilterInput(
        {TavroloFilter{.metric = "training.type", .comparison = C::Equal, .values = {"a"}}},
        {},
        values.lookup());
    column->addWidget(input);
    window.show();
    QApplication::processEvents();
    // Counts visible chips instead of all of them, so a chip that is hidden but not yet deleted
    // does not matter, while one left on screen does.
    auto chips = [input] {
        int visible = 0;
        for (FilterAddChip *chip : input->findChildren<FilterAddChip *>())
            visible += chip->isVisible() ? 1 : 0;
        return visible;
    };
    ASSERT_EQ(chips(), 1);
    FilterAddChip *chip = input->findChild<FilterAddChip *>();
    EXPECT_FALSE(chip->isActive());
    QTest::mouseClick(chip, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(chips(), 1) << "an earlier chip stayed behind";
    // The chip is searched for again because the input may have replaced it during the click, in
    // which case the earlier pointer could no longer be used.
    EXPECT_TRUE(input->findChild<FilterAddChip *>()->isActive());
}

/// The header editor beside the chips: filter chips, the "Add" chip inactive and active, and
/// text chips on and off.
QWidget *makeChipsPage()
{
    // The page has no parent, so the caller owns it and, through it, all the widgets added below.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    // The palette is read once, when the page is built. A page therefore shows the theme that was
    // registered at that moment, and each theme needs its own page.
    page->setPalette(kit::ThemeService::registered()->palette());
    page->resize(720, 320);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(24);
    auto *left = new QVBoxLayout;
    left->addWidget(new WidgetHeaderEditor(headerSpec("shot", false), {}));
    left->addWidget(new WidgetHeaderEditor(headerSpec("shot-hidden", true), {}));
    left->addStretch(1);
    row->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    right->addWidget(
        new TavroloFilterChip(
            {.metric = "training.type", .comparison = C::Equal, .values = {"running", "cycling"}},
            [] {}),
        0,
        Qt::AlignLeft);
    right->addWidget(
        new TavroloFilterChip(
            {.metric = "sleep.score", .comparison = C::LessThan, .values = {"5", "10"}},
            [] {},
            [] {}),
        0,
        Qt::AlignLeft);
    auto *adds = new QHBoxLayout;
    adds->addWidget(new FilterAddChip([] {}, false));
    adds->addWidget(new FilterAddChip([] {}, true));
    adds->addStretch(1);
    right->addLayout(adds);
    auto *texts = new QHBoxLayout;
    texts->addWidget(new TavroloTextFilterChip(QStringLiteral("Deep"), true, {}));
    texts->addWidget(new TavroloTextFilterChip(QStringLiteral("Light"), false, {}));
    texts->addWidget(new TavroloTextFilterChip(QStringLiteral("REM"), true, {}));
    texts->addStretch(1);
    right->addLayout(texts);
    right->addStretch(1);
    row->addLayout(right, 1);
    page->show();
    return page;
}

TEST_F(HeaderAndChipViewsTest, HeaderAndChipsInLightAndDark)
{
    const QString path =
        shootInBothThemes(QStringLiteral("widget_header_and_chips.png"), [&](QImage &shot) {
            // A new page is built on every call, since the theme differs between calls, and it is
            // destroyed before the next one. The wait lets running animations settle before the
            // picture is taken.
            std::unique_ptr<QWidget> page(makeChipsPage());
            gallery::runFor(500);
            shot = page->grab().toImage();
        });
    // Only the existence of the image is checked; its content is not compared with anything.
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace tavrolo::filter_editor
