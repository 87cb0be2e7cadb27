/*
 * Shows an integration's metrics as a column of rows, or a single line of text when there are
 * none. The widget owns a model and builds its rows from it, once at construction and again on
 * each change the model signals. A rebuild discards the old content and makes new labels and
 * badges, so nothing here keeps a pointer to a row.
 */
#include "screens/common_components/metric_picker/integration_metric_list.h"

#include "screens/common_components/metric_picker/metric_picker_paint.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::metric_picker {
namespace {

// The colour goes in through a style sheet as #AARRGGBB. The alpha has to be in that name, since
// callers pass translucent colours from onSurfaceAt, and a plain #RRGGBB would draw them opaque.
QLabel *makeListLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

/// The compact produced badge as a widget.
class ProducedBadge final : public QWidget
{
public:
    // The fixed height of 18 leaves one pixel above and below the 16 pixel pill that
    // paintProducedBadge centres in the box.
    explicit ProducedBadge(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(56, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintProducedBadge(painter, QRectF(rect()));
    }
};

// Builds one row of two lines: description, badge and check mark above, the variable in monospace
// below. Every part has the row as its parent, so deleting the row deletes them too. Theme colours
// are read here, once per build.
QWidget *makeMetricRow(const TavroloQuerableMetric &metric, bool available, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *row = new QWidget(parent);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    // A metric without a description shows its variable on both lines, so the upper one is not
    // blank.
    QLabel *description =
        makeListLabel(metric.description.isEmpty() ? metric.variable : metric.description,
                      tokens.app.text.bodyMedium.font(),
                      tokens.app.scheme.onSurface,
                      row);
    // The wrapping label takes all the stretch, which pushes the badge and the check mark to the
    // right edge.
    description->setWordWrap(true);
    description->setMinimumWidth(80);
    first->addWidget(description, 1);
    if (metric.producedByTavrolo)
        first->addWidget(new ProducedBadge(row));
    if (available) {
        const QColor green = tokens.brightness() == kit::Brightness::Dark
                                 ? QColor(0x69, 0xF0, 0xAE)
                                 : QColor(0x43, 0xA0, 0x47);
        QLabel *check = makeListLabel(kit::icons::check.text(), kit::iconFont(14), green, row);
        check->setToolTip(QStringLiteral("Available in your data"));
        check->setObjectName(QStringLiteral("availableCheck"));
        first->addWidget(check);
    }
    column->addLayout(first);
    column->addWidget(makeListLabel(metric.variable, kit::monoFont(11), onSurfaceAt(0.6), row));
    return row;
}

} // namespace

IntegrationMetricList::IntegrationMetricList(
    const QString &integration,
    metric_query_engine::QueryableMetricsProvider *provider,
    QWidget *parent)
    : QWidget(parent)
    , m_model(new IntegrationMetricListModel(integration, provider, this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(m_model, &IntegrationMetricListModel::changed, this, &IntegrationMetricList::rebuild);
    // The signal covers later changes only, so the first content is built by hand from what the
    // model already knows.
    rebuild();
}

void IntegrationMetricList::rebuild()
{
    // The old items go first, for both branches below append to the same layout.
    kit::deleteLayoutItems(m_layout);
    if (m_model->supportedMetrics().empty()) {
        m_layout->addWidget(makeListLabel(IntegrationMetricListModel::noMetricsText(),
                                          kit::ThemeService::current().app.text.bodySmall.font(),
                                          onSurfaceAt(0.6),
                                          this));
        return;
    }
    for (const TavroloQuerableMetric &metric : m_model->supportedMetrics())
        m_layout->addWidget(makeMetricRow(metric, m_model->isAvailable(metric.variable), this));
}

} // namespace tavrolo::metric_picker
