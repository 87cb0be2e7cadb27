/*
 * Builds a section's page from its controller's state and keeps the two in step. The constructor
 * connects sync() to the state, calls it once for the loading view and then starts the read, whose
 * answer arrives as a state change that leads to an error text or to buildLoaded(). Once built,
 * the page stays, and further changes go only to rebuildComparison(), which replaces the chips and
 * cards. The free functions at the top make parented widgets and keep no state.
 */
#include "screens/routes/ui/section_detail_page.h"

#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/compare_cards.h"
#include "screens/routes/ui/route_ui_parts.h"
#include "screens/routes/ui/section_detail_controller.h"
#include "screens/routes/ui/section_trend_chart.h"
#include "screens/routes/ui/tavrolo_text_styles.h"
#include "screens/training/charts/session_chart_texts.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::routes {

namespace {

using database::SectionEffort;

constexpr int trendHeight = 200;
// Colours the legend bar alone. The chart's line takes trendHeartRateColor, so the two have to be
// kept equal for the legend to match.
const QColor heartRateRed(0xEF, 0x44, 0x44);

// The caption also goes into the object name, as in "statCard-Distance", so rewording it changes
// the name a lookup needs. The value label has the same name in every card and can be told apart
// only through its card.
QWidget *statCard(const QString &caption, const QString &value, QWidget *parent)
{
    const auto &text = kit::ThemeService::current().app.text;
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("statCard-") + caption);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(styledLabel(caption, text.bodySmall, 0.6, card));
    kit::TextStyle valueStyle = text.titleMedium;
    valueStyle.weight = 500;
    auto *valueLabel = styledLabel(value, valueStyle, 1.0, card);
    valueLabel->setObjectName(QStringLiteral("statValue"));
    column->addWidget(valueLabel);
    return card;
}

QWidget *legendItem(const QColor &color, const QString &label, QWidget *parent)
{
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *bar = new RoundedBox(2, item);
    bar->setFixedSize(12, 4);
    bar->setColors(color, Qt::transparent);
    row->addWidget(bar);
    row->addWidget(styledLabel(label, kit::ThemeService::current().app.text.bodySmall, 1.0, item));
    return item;
}

// Returns a 40 px wide widget in either case, left empty when the rank earns no medal, so that the
// dates start at the same x in every row.
QWidget *prBadge(std::optional<std::int64_t> rank, QWidget *parent)
{
    auto *slot = new QWidget(parent);
    slot->setFixedWidth(40);
    const auto badge = prBadgeFor(rank);
    if (!badge)
        return slot;
    auto *row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, 0, 0);
    auto *box = new RoundedBox(4, slot);
    box->setColors(badge->color, Qt::transparent);
    auto *inner = new QHBoxLayout(box);
    inner->setContentsMargins(6, 2, 6, 2);
    kit::TextStyle style = kit::ThemeService::current().app.text.labelSmall;
    style.weight = 700;
    auto *text = styledLabel(badge->text, style, 1.0, box);
    setLabelColor(text, Qt::black);
    text->setObjectName(QStringLiteral("prBadge"));
    inner->addWidget(text);
    // The alignment keeps the coloured box at its own size; without it the layout would stretch
    // the box over the slot.
    row->addWidget(box, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return slot;
}

QLabel *dataLabel(const QString &text, bool medium, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *label = new QLabel(text, parent);
    // QLabel guesses the format by default and would render a text that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    QFont font = TavroloTextStyles::data(tokens);
    if (medium)
        font.setWeight(QFont::Medium);
    label->setFont(font);
    setLabelColor(label, tokens.app.text.bodySmall.color);
    return label;
}

QWidget *effortsTable(const std::vector<SectionEffort> &efforts, QWidget *parent)
{
    using namespace training_charts;
    const CompareFormatterSet formats = sectionPageCompareFormatters();
    auto *box = new RoundedBox(8, parent);
    box->setObjectName(QStringLiteral("effortsTable"));
    const auto &scheme = kit::ThemeService::current().app.scheme;
    box->setColors(Qt::transparent, scheme.outlineVariant);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    for (std::size_t i = 0; i < efforts.size(); ++i) {
        const SectionEffort &effort = efforts[i];
        // A divider goes before each row but the first, so three rows get two and none lies
        // against the box's edge.
        if (i > 0) {
            auto *divider = new RoundedBox(0, box);
            divider->setFixedHeight(1);
            divider->setColors(kit::withOpacityScaled(scheme.onSurface, 0.1), Qt::transparent);
            column->addWidget(divider);
        }
        auto *line = new QWidget(box);
        line->setObjectName(QStringLiteral("effortRow-") + effort.id);
        // Each row has its own layout, and the columns line up because every row uses the same
        // badge slot and stretch factors. The date has 3 of 8 parts and each of the five values 1:
        // with 800 px to share, that is 300 px and 100 px, as long as the texts fit.
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(4);
        row->addWidget(prBadge(effort.prRank, line));
        row->addWidget(dataLabel(formatEffortDate(effort.startTime), false, line), 3);
        row->addWidget(dataLabel(formats.time(effort.durationSeconds), true, line), 1);
        row->addWidget(dataLabel(formats.pace(effort.paceAverage), false, line), 1);
        row->addWidget(dataLabel(formats.heartRate(effort.hrAverage), false, line), 1);
        row->addWidget(dataLabel(formats.power(effort.powerAverage), false, line), 1);
        row->addWidget(dataLabel(formats.cadence(effort.cadenceAverage), false, line), 1);
        column->addWidget(line);
    }
    return box;
}

} // namespace

SectionDetailPage::SectionDetailPage(database::RouteSection section,
                                     QString routeName,
                                     QColor color,
                                     std::shared_ptr<database::TavroloDatabase> database,
                                     QWidget *parent)
    : QWidget(parent)
    , m_routeName(std::move(routeName))
    , m_color(std::move(color))
    , m_root(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sectionDetailPage"));
    // If the registry has no database either, the null pointer is passed on, and load() turns it
    // into the error view.
    if (!database)
        database = runtime::ServiceRegistry::instance().tryFind<database::TavroloDatabase>();
    m_controller =
        std::make_unique<SectionDetailController>(std::move(database), std::move(section));
    m_root->setContentsMargins(0, 0, 0, 0);
    // Connected before load() starts, so the result is seen even if the read finishes without
    // suspending. The direct sync() is needed as well, because the signal comes only with a change
    // and the loading view has to show before that.
    connect(&m_controller->state(), &runtime::RxNotifier::changed, this, &SectionDetailPage::sync);
    sync();
    runtime::fireAndForget(m_controller->load(), QStringLiteral("Section efforts"));
}

// Defined here, where SectionDetailController is a complete type; the header only declares it, and
// the unique_ptr could not delete it there.
SectionDetailPage::~SectionDetailPage() = default;

void SectionDetailPage::sync()
{
    const SectionDetailState &state = m_controller->state()();
    // A toggled chip ends up here through the state. Rebuilding the whole page would lose the
    // scroll position and delete the chip during its own click, so only the comparison is
    // replaced.
    if (m_built) {
        rebuildComparison();
        return;
    }
    // Before the page is built, the body is null, the loading view or an error text. A delete on
    // null does nothing, and a deleted widget leaves m_root by itself.
    delete m_body;
    m_body = nullptr;
    if (state.isLoading) {
        m_body = new QWidget(this);
        auto *center = new QHBoxLayout(m_body);
        auto *icon = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike, m_body);
        icon->setFixedSize(120, 120);
        center->addWidget(icon, 0, Qt::AlignCenter);
    } else if (state.error) {
        m_body = new QWidget(this);
        auto *center = new QHBoxLayout(m_body);
        auto *text = styledLabel(QStringLiteral("Error: ") + *state.error,
                                 kit::ThemeService::current().app.text.bodyMedium,
                                 1.0,
                                 m_body);
        text->setObjectName(QStringLiteral("sectionError"));
        center->addWidget(text, 0, Qt::AlignCenter);
    } else {
        // buildLoaded() puts its own body into m_root, so the return skips the addWidget below,
        // which serves the two simple views.
        buildLoaded();
        return;
    }
    m_root->addWidget(m_body, 1);
}

void SectionDetailPage::buildLoaded()
{
    // From here on sync() takes the short way. Nothing resets the flag, so the stats, the trend
    // and the table are built once and show the efforts of this moment.
    m_built = true;
    const auto &text = kit::ThemeService::current().app.text;
    const SectionDetailState &state = m_controller->state()();
    const database::RouteSection &section = m_controller->section();
    m_body = new QWidget(this);
    auto *page = new QVBoxLayout(m_body);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *title = new QWidget(m_body);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(16, 12, 16, 12);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(styledLabel(section.name, text.titleLarge, 1.0, title));
    names->addWidget(styledLabel(m_routeName, text.bodySmall, 0.6, title));
    titleRow->addLayout(names, 1);
    titleRow->addWidget(new kit::ColorDot(m_color, 12, title));
    page->addWidget(title);

    auto *scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so the wrapping rows break into more lines on
    // a narrow page and no sideways scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: setWidget() near the end hands it to the scroll area, which then owns
    // it. It is called after the layout is filled.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 0);
    column->setSpacing(12);

    auto *stats = new kit::WrapRow(24, 16, content);
    stats->addWidget(statCard(QStringLiteral("Distance"),
                              training_charts::formatSectionDistance(section.distance),
                              stats));
    stats->addWidget(
        statCard(QStringLiteral("Elev. gain"), sectionElevationText(section.elevationGain), stats));
    stats->addWidget(
        statCard(QStringLiteral("Efforts"), QString::number(state.efforts.size()), stats));
    column->addWidget(stats);

    // A trend needs two points to form a line. With fewer efforts m_trend stays null, and so does
    // the result of trendChart().
    if (state.efforts.size() >= 2) {
        column->addWidget(headingLabel(QStringLiteral("PERFORMANCE TREND"), content));
        auto heartRates = trendHeartRatePoints(state.efforts);
        // Asked before the points are moved into the chart. One effort with a heart rate is enough
        // to make it true, and the legend then gets its second entry.
        const bool withHeartRate = !heartRates.empty();
        m_trend = new SectionTrendChart(
            trendDurationPoints(state.efforts), std::move(heartRates), m_color, content);
        m_trend->setFixedHeight(trendHeight);
        column->addWidget(m_trend);
        auto *legend = new QHBoxLayout;
        legend->setSpacing(16);
        legend->addWidget(legendItem(m_color, QStringLiteral("Duration (s)"), content));
        if (withHeartRate)
            legend->addWidget(legendItem(heartRateRed, QStringLiteral("Avg HR"), content));
        legend->addStretch(1);
        column->addLayout(legend);
    }

    column->addWidget(headingLabel(QStringLiteral("COMPARE EFFORTS"), content));
    // A lasting container for the part that changes. rebuildComparison() refills its layout and
    // leaves the container alone, so the comparison keeps its place between the two headings.
    m_comparison = new QWidget(content);
    m_comparisonLayout = new QVBoxLayout(m_comparison);
    m_comparisonLayout->setContentsMargins(0, 0, 0, 0);
    m_comparisonLayout->setSpacing(8);
    column->addWidget(m_comparison);
    // Fills the container for the first time; both m_comparison and its layout have to exist by
    // now.
    rebuildComparison();

    column->addWidget(headingLabel(QStringLiteral("ALL EFFORTS"), content));
    if (state.efforts.empty()) {
        auto *none = styledLabel(QStringLiteral("No efforts recorded yet. This section will track "
                                                "your times when you run this route."),
                                 text.bodySmall,
                                 0.6,
                                 content);
        none->setObjectName(QStringLiteral("noEfforts"));
        none->setWordWrap(true);
        column->addWidget(none);
    } else {
        column->addWidget(effortsTable(state.efforts, content));
    }
    column->addSpacing(64);
    // Takes up spare height when the content is shorter than the viewport, so that the parts above
    // are not pulled apart.
    column->addStretch(1);
    scroll->setWidget(content);
    page->addWidget(scroll, 1);
    m_root->addWidget(m_body, 1);
}

// Replaces all chips and cards, even after a single toggle, so both are drawn from the same state:
// the chips from its chosen ids, the cards from comparedEfforts().
void SectionDetailPage::rebuildComparison()
{
    if (!m_comparison)
        return;
    // Later: the toggled chip is still inside its own click.
    kit::discardLayoutItems(m_comparisonLayout);
    const SectionDetailState &state = m_controller->state()();
    if (!state.efforts.empty()) {
        auto *chips = new kit::WrapRow(8, 8, m_comparison);
        chips->setObjectName(QStringLiteral("effortChips"));
        for (const SectionEffort &effort : state.efforts) {
            // The chip is a descendant of this page, so its callback may hold `this`. The id is
            // copied because the effort belongs to the state. A click changes the controller's
            // state, and the signal from there leads back to this method.
            auto *chip = new ToggleChip(
                formatEffortDate(effort.startTime),
                state.chosen.contains(effort.id),
                [this, id = effort.id](bool selected) {
                    m_controller->toggleCompareEffort(id, selected);
                },
                chips);
            chip->setObjectName(QStringLiteral("effortChip-") + effort.id);
            chips->addWidget(chip);
        }
        m_comparisonLayout->addWidget(chips);
    }
    // Added even when nothing is chosen or the section has no efforts; CompareCards then gets an
    // empty list.
    m_comparisonLayout->addWidget(new CompareCards(
        m_controller->comparedEfforts(), sectionPageCompareFormatters(), m_comparison));
}

} // namespace tavrolo::routes
