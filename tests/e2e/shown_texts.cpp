/*
 * Collects the texts a widget tree presents and picks out those that show an internal name or
 * stand out too little from their background. shownTexts walks the visible widgets and gathers
 * plain strings, which a caller can hand to rawNamesAmong. That runs each string through
 * rawNameIn, which compares it with three sets of names, each built on first use and then kept for
 * the rest of the process. lowContrastTexts works apart from this path: it measures the labels
 * themselves and takes no collected strings.
 */
#include "tests/e2e/shown_texts.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/widget_spec/chart_enums.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/metrics_query_data.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "core/widget_spec/widget_view.h"
#include "features/integrations/integration_names.h"
#include "features/training/fit_parser/fit_message_mappers.h"
#include "navigation/window_frame_rules.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/training/charts/chip_legend.h"
#include "support/text_contrast.h"
#include "tests/e2e/app_driver.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/choice/segmented_control_base.h"
#include "ui_kit/kit/input/outline_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <algorithm>

namespace tavrolo::e2e {
namespace {

// As a user reads it: the word joiners that keep a header's unit on one line are not seen.
void addText(QStringList &texts, QString text)
{
    text.remove(QChar(0x2060));
    // Blank texts are dropped, but a kept text goes in with its outer spaces, so rawNameIn has to
    // trim it again before comparing.
    if (!text.trimmed().isEmpty())
        texts << text;
}

// Markup is turned into the words it renders, so that tag and attribute names don't end up among
// the texts a user reads. Text that doesn't look like markup is returned as it is, without
// building a document.
QString labelText(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Reads from the model rather than from the painted cells, so rows scrolled out of view count too.
// Only top-level rows are visited; the children of a tree's rows are not.
void addModelTexts(QStringList &texts, const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        addText(texts, model->headerData(column, Qt::Horizontal).toString());
    // At most the first 50 rows are read, which bounds the work on a long table: with 200 rows, a
    // name that appears only in row 51 or later is not collected.
    for (int row = 0; row < std::min(model->rowCount(), 50); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            addText(texts, index.data().toString());
            // A painted second line (the palette's rows) is read as well.
            addText(texts, index.data(Qt::AccessibleDescriptionRole).toString());
        }
    }
}

template<typename E>
void addEnumNames(QSet<QString> &names)
{
    // The size is passed along because a string_view need not end in a null character.
    for (const std::string_view name : widget_spec::EnumInfo<E>::names)
        names.insert(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// The case names of the enumerations whose values the screens offer or show.
const QSet<QString> &enumNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> all;
        using namespace widget_spec;
        addEnumNames<BaseGraphType>(all);
        addEnumNames<CoordinatesType>(all);
        addEnumNames<GraphLegendStyle>(all);
        addEnumNames<CorrelationMode>(all);
        addEnumNames<GraphType>(all);
        addEnumNames<CalculationType>(all);
        addEnumNames<LimitType>(all);
        addEnumNames<XAxisType>(all);
        addEnumNames<XAxisSide>(all);
        addEnumNames<YAxisSide>(all);
        addEnumNames<GraphValueLabelMode>(all);
        addEnumNames<SourceMergeStrategy>(all);
        addEnumNames<ProgressEvaluationMode>(all);
        addEnumNames<ClockGraphDisplayMode>(all);
        addEnumNames<MapColoringMode>(all);
        addEnumNames<TrainingSessionSamplesXAxisMode>(all);
        addEnumNames<PerformanceWidgetMode>(all);
        addEnumNames<CalculationTimeType>(all);
        addEnumNames<OrderType>(all);
        addEnumNames<CalendarType>(all);
        addEnumNames<BasicCalendarViewMode>(all);
        addEnumNames<ClockFormat>(all);
        addEnumNames<ClockGraphViewMode>(all);
        addEnumNames<QuerableItemFilterComparison>(all);
        addEnumNames<TavroloTimeRangeQuickSelection>(all);
        addEnumNames<WidgetKind>(all);
        addEnumNames<WidgetView>(all);
        // Snap positions get their names from a function instead of an EnumInfo table, so they are
        // added one by one.
        for (const auto position : navigation::allSnapPositions)
            all.insert(navigation::window_frame::snapPositionName(position));
        return all;
    }();
    return names;
}

const QSet<QString> &catalogueKeys()
{
    static const QSet<QString> keys = [] {
        // The list needs a name of its own: begin() and end() must come from the same container.
        const QStringList variables = metric_query::kAllQueryableVariables();
        return QSet<QString>(variables.begin(), variables.end());
    }();
    return keys;
}

// Integration keys and the FIT profile's sport names, as stored.
const QSet<QString> &storedKeys()
{
    static const QSet<QString> keys = [] {
        // These two are added by hand to what the loops below supply. Matching is by exact case,
        // so a text "unknown" is reported while "Unknown" passes.
        QSet<QString> all{QStringLiteral("apple_health"), QStringLiteral("unknown")};
        for (const QString &name : integrations::getIntegrationNames())
            all.insert(name);
        for (std::int64_t sport = 0; sport < 256; ++sport) {
            // Numbers without a sport name give an empty result and are skipped.
            if (const auto name = fit_parser::fitSportName(sport))
                all.insert(*name);
        }
        return all;
    }();
    return keys;
}

// True for "lessThan" and also for "Month"; false for "sum", "MONTH" and a token without letters
// such as "42".
bool isMixedCase(const QString &word)
{
    return word != word.toLower() && word != word.toUpper();
}

// Why a text shows an internal name; empty when it does not.
QString rawNameIn(const QString &text)
{
    const QString whole = text.trimmed();
    // Looked for anywhere in the text, ahead of the whole-text checks, and reported as the bare
    // prefix whatever follows it.
    if (whole.contains(QLatin1String("GarminProduct.")))
        return QStringLiteral("GarminProduct.");
    // Stored keys count only when they are the entire text: "cycling" is reported, "a cycling
    // tour" is not.
    if (storedKeys().contains(whole))
        return whole;
    if (enumNames().contains(whole))
        return whole;
    for (const QString &name : enumNames()) {
        // Catches a name that was merely put in capitals: "MONTH" matches the case name "month",
        // which is what gets returned. One-letter names are left out here, or a lone capital
        // letter would count as a hit.
        if (whole == name.toUpper() && name.size() > 1)
            return name;
    }
    // Inside a sentence a key or a camel-case name still stands out; a plain word does not.
    static const QRegularExpression separators(QStringLiteral("[\\s,:;()\"'/·•]+"));
    // Dots and underscores are not separators, so "Sort by training.distance" yields the token
    // "training.distance" in one piece.
    for (const QString &token : whole.split(separators, Qt::SkipEmptyParts)) {
        const bool keyShaped = token.contains(u'.') || token.contains(u'_');
        if (keyShaped && catalogueKeys().contains(token))
            return token;
        // In "Filter: lessThan 5" the token "lessThan" is reported, while "sum" in "sum of
        // distances" passes as an ordinary word.
        if (isMixedCase(token) && enumNames().contains(token))
            return token;
    }
    return {};
}

} // namespace

QStringList shownTexts(QWidget *root)
{
    QStringList texts;
    if (!root)
        return texts;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren returns descendants only, so the root is added to have its own texts read.
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        // A widget counts as visible only if its ancestors are shown too, but one that is covered
        // or scrolled away still counts.
        if (!widget->isVisible())
            continue;
        addText(texts, widget->toolTip());
        addText(texts, widget->accessibleName());
        // Only the first matching branch reads a widget. A new branch for a class derived from one
        // listed here must stand before its base, or it is never reached.
        if (const auto *label = qobject_cast<QLabel *>(widget))
            addText(texts, labelText(label));
        else if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            addText(texts, button->text());
        else if (const auto *field = qobject_cast<QLineEdit *>(widget)) {
            addText(texts, field->text());
            addText(texts, field->placeholderText());
        } else if (const auto *outline = qobject_cast<kit::OutlineField *>(widget)) {
            // A field's floating label and its hint are painted.
            addText(texts, outline->look().label);
            addText(texts, outline->look().hint);
        } else if (const auto *dropdown = qobject_cast<kit::DropdownButtonBase *>(widget)) {
            addText(texts, dropdown->shownText());
            // All the items are read, not just the chosen one, so the choices are covered without
            // opening the dropdown.
            for (const QString &item : dropdown->itemLabels())
                addText(texts, item);
        } else if (const auto *segments = qobject_cast<kit::SegmentedControlBase *>(widget)) {
            for (const QString &item : segments->labels())
                addText(texts, item);
        } else if (const auto *picker =
                       qobject_cast<metric_picker::QuerableMetricsDropdown2 *>(widget)) {
            addText(texts, picker->controller()->displayText());
        } else if (const auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            addModelTexts(texts, view);
        } else if (const auto *chip = qobject_cast<const query_widgets::ColumnChip *>(widget)) {
            addText(texts, chip->label());
        } else if (const auto *legend = qobject_cast<const training_charts::ChipLegend *>(widget)) {
            for (const auto &entry : legend->chips())
                addText(texts, entry.label);
        }
    }
    return texts;
}

QStringList lowContrastTexts(QWidget *root)
{
    // A label caught in a card's fade-in reads faint for a moment, so the screen is read again
    // until it stands still: only what stays faint counts.
    QStringList faint;
    // The outcome of the wait is not needed: when time runs out, the list still holds the last
    // reading.
    waitUntil(
        [&] {
            waitForStillScreen();
            // Each round replaces the earlier reading, so a label that has become readable drops
            // out.
            faint = testing::lowContrastLabels(root, 4.5);
            return faint.isEmpty();
        },
        10s);
    return faint;
}

QStringList rawNamesAmong(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts) {
        const QString name = rawNameIn(text);
        // Both values go into one arg() call, so a "%2" inside the shown text is not mistaken for
        // a placeholder.
        if (!name.isEmpty())
            found << QStringLiteral("\"%1\" (%2)").arg(text.left(80), name);
    }
    // Runs on the finished entries, so two long texts with the same first 80 characters and the
    // same name become one.
    found.removeDuplicates();
    return found;
}

} // namespace tavrolo::e2e
