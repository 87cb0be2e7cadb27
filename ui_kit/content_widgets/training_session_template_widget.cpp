/*
 * Builds the widget in one of two layouts, chosen once in the constructor from the inputs. In the
 * card, a click on the header is caught by an event filter and flips the expanded state, and an
 * animation then moves the height limit of the phase list between zero and its full height. In the
 * tile, the parts are all created up front, and each resize decides again which of them are
 * visible. Each layout fills only its own member pointers and leaves the others null, so code that
 * touches them must first know which layout is active.
 */
#include "ui_kit/content_widgets/training_session_template_widget.h"

#include "ui_kit/content_widgets/internal/template_parts.h"
#include "ui_kit/content_widgets/template_formats.h"
#include "ui_kit/content_widgets/workout_structure_strip.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <functional>
#include <limits>

namespace tavrolo::content_widgets {

namespace {

using ThemeColor = std::function<QColor(const kit::ThemeTokens &)>;

QColor onSurface(const kit::ThemeTokens &tokens)
{
    return tokens.app.scheme.onSurface;
}

QColor onSurfaceVariant(const kit::ThemeTokens &tokens)
{
    return tokens.app.scheme.onSurfaceVariant;
}

// The card may be built while one theme is on and read in the other: its texts follow it.
QLabel *plainLabel(const QString &text,
                   const kit::TextStyle &style,
                   const QString &name,
                   ThemeColor color = onSurface)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // Template texts are data, so they are shown literally; with the default automatic format, a
    // text that looks like HTML would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    kit::followThemeTextColor(label, std::move(color));
    return label;
}

QLabel *titleLabel(const QString &title)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    return plainLabel(
        title, theme.text.titleSmall.withWeight(700), QStringLiteral("templateTitle"));
}

QLabel *descriptionLabel(const QString &text, ThemeColor color)
{
    auto *label = plainLabel(text,
                             kit::ThemeService::current().app.text.bodySmall,
                             QStringLiteral("templateDescription"),
                             std::move(color));
    label->setWordWrap(true);
    return label;
}

/// The expanded part: a divider, then "Structure" and the phase list when there are steps.
QWidget *makeExpandedContent(const TrainingSessionTemplateData &data, bool embedded)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("templateExpandedContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain QWidget paints its palette's Window colour only with this flag on; without it the
    // divider would be an invisible gap.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, theme.scheme.outlineVariant);
    divider->setPalette(dividerPalette);
    layout->addWidget(divider);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(12, 12, 12, 12);
    bodyLayout->setSpacing(8);
    // Without steps the body holds only its margins, so expanding the card still reveals the
    // divider and a short empty area.
    if (!data.structure.empty()) {
        bodyLayout->addWidget(plainLabel(QStringLiteral("Structure"),
                                         theme.text.labelLarge.withWeight(600),
                                         QStringLiteral("templateStructureCaption")));
        bodyLayout->addWidget(internal::makeStructureList(data.structure));
    }
    if (embedded) {
        body->setAutoFillBackground(true);
        QPalette palette = body->palette();
        QColor fill = theme.scheme.surfaceContainerHighest;
        fill.setAlphaF(0.45F);
        palette.setColor(QPalette::Window, fill);
        body->setPalette(palette);
    }
    layout->addWidget(body);
    return content;
}

} // namespace

TrainingSessionTemplateWidget::TrainingSessionTemplateWidget(
    TrainingSessionTemplateWidgetInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("trainingSessionTemplateWidget"));
    // One animation from 0 to 1 serves both directions: collapsing plays it backward. Its value is
    // the shown share of the phase list's height, which applyExpansion turns into pixels.
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::CardExpand);
    m_animation->setDuration(static_cast<int>(motion.duration.count()));
    m_animation->setEasingCurve(motion.easing);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        applyExpansion(value.toDouble());
    });
    // tileLayout is read here to build the widget and again on each resize and toggle, so it must
    // not change after construction.
    if (m_inputs.tileLayout)
        buildTile();
    else
        buildCard();
}

void TrainingSessionTemplateWidget::buildCard()
{
    const TrainingSessionTemplateData &data = m_inputs.data;
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("templateHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    // The header is a plain QWidget without a click signal, so its mouse events are watched from
    // here. Plain-text labels do not accept mouse events, which lets a click on the title reach
    // the header as well.
    m_header->installEventFilter(this);
    auto *headerLayout = new QVBoxLayout(m_header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel(data.title), 1);
    m_chevron = plainLabel(
        kit::icons::chevronDown.text(), kit::TextStyle{}, QStringLiteral("templateChevron"));
    // The chevron is a glyph of the icon font, so this replaces the font that plainLabel has just
    // set from the empty text style.
    m_chevron->setFont(kit::iconFont(16));
    titleRow->addWidget(m_chevron);
    headerLayout->addLayout(titleRow);
    if (data.description)
        headerLayout->addWidget(descriptionLabel(*data.description, onSurface));
    headerLayout->addSpacing(8);
    headerLayout->addWidget(internal::makeTemplateMetricsRow(data));
    if (!data.tags.empty()) {
        headerLayout->addSpacing(8);
        headerLayout->addWidget(internal::makeTemplateTagsRow(data));
    }
    m_expandedContent = makeExpandedContent(data, m_inputs.configuration.embeddedInCard);
    // The height limit of zero matches the initial m_expanded of false. The content is clipped
    // rather than hidden, which lets the animation open it gradually.
    m_expandedContent->setMaximumHeight(0);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(m_header);
    columnLayout->addWidget(m_expandedContent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inputs.configuration.embeddedInCard ? column
                                                            : new kit::TavroloCard(column, {}));
}

// Builds each part even when the template has no data for it, so applyTileBudget can use the
// pointers without null checks; templateTileParts reports the empty ones as not shown.
void TrainingSessionTemplateWidget::buildTile()
{
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    const TrainingSessionTemplateData &data = m_inputs.data;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    auto *title = titleLabel(data.title);
    title->setWordWrap(true);
    // Word wrap together with this limit allows the title at most two lines; the rest is cut off.
    title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2);
    layout->addWidget(title);
    m_strip = new WorkoutStructureStrip(data.structure,
                                        intensityClassColor(u"active", theme.brightness()));
    m_metrics = internal::makeTemplateMetricsRow(data);
    m_metrics->setFixedHeight(22);
    m_description = descriptionLabel(data.description.value_or(QString()), onSurfaceVariant);
    m_description->setMaximumHeight(QFontMetrics(m_description->font()).lineSpacing() * 2);
    m_tags = internal::makeTemplateTagsRow(data);
    m_tags->setFixedHeight(22);
    // Each gap is the top margin of a holder around its part, so hiding the holder removes the
    // part and its gap together. The heights are tied to the budget in templateTileParts: the
    // metrics take 22 + 8 = 30 and the tags 22 + 6 = 28, so a change here needs the same change
    // there.
    const std::pair<QWidget *, int> parts[] = {
        {m_strip, 10}, {m_metrics, 8}, {m_description, 6}, {m_tags, 6}};
    for (const auto &[part, gap] : parts) {
        auto *holder = new QWidget;
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, gap, 0, 0);
        holderLayout->addWidget(part);
        layout->addWidget(holder);
    }
    // The stretch takes up the unused height and keeps the parts together at the top.
    layout->addStretch(1);
    applyTileBudget();
}

TemplateTileParts TrainingSessionTemplateWidget::tileParts() const
{
    // The card passes an infinite height, so its answer depends only on which data the template
    // has and not on its current size.
    return templateTileParts(
        m_inputs.data, m_inputs.tileLayout ? height() : std::numeric_limits<double>::infinity());
}

void TrainingSessionTemplateWidget::applyTileBudget()
{
    const TemplateTileParts parts = tileParts();
    // The parent of a part is the holder made in buildTile. Visibility is set on the holder, since
    // hiding only the part would leave its margin behind.
    m_strip->parentWidget()->setVisible(parts.strip);
    m_strip->setFixedHeight(static_cast<int>(parts.extraStripHeight + 36));
    m_metrics->parentWidget()->setVisible(parts.metrics);
    m_description->parentWidget()->setVisible(parts.description);
    m_tags->parentWidget()->setVisible(parts.tags);
}

void TrainingSessionTemplateWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card has no strip or other tile parts, so without this check its first resize would
    // dereference null pointers.
    if (m_inputs.tileLayout)
        applyTileBudget();
}

bool TrainingSessionTemplateWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the left button only. Returning true ends the event here, so widgets
    // around the card do not get the same click; other events go on as usual.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        toggleExpanded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TrainingSessionTemplateWidget::toggleExpanded()
{
    // A tile has neither chevron nor expandable content, so the call must end before those null
    // pointers are used.
    if (m_inputs.tileLayout)
        return;
    // The state flips at once and the height follows, so during the animation isExpanded() already
    // tells the target state.
    m_expanded = !m_expanded;
    m_chevron->setText(m_expanded ? kit::icons::chevronUp.text() : kit::icons::chevronDown.text());
    // Starting again after a stop plays the whole range in the new direction, from 0 to 1 when
    // opening and from 1 to 0 when closing.
    m_animation->stop();
    m_animation->setDirection(m_expanded ? QAbstractAnimation::Forward
                                         : QAbstractAnimation::Backward);
    // With a motion of zero length the end state is applied directly, without relying on the
    // animation to deliver a value.
    if (m_animation->duration() == 0) {
        applyExpansion(m_expanded ? 1.0 : 0.0);
        return;
    }
    m_animation->start();
}

void TrainingSessionTemplateWidget::applyExpansion(double value)
{
    // The size hint comes from the content's layout and is not reduced by the height limit, so it
    // gives the full height even while collapsed. With a full height of 200, a value of 0.25 sets
    // the limit to 50.
    const int full = m_expandedContent->sizeHint().height();
    m_expandedContent->setMaximumHeight(static_cast<int>(std::round(full * value)));
}

} // namespace tavrolo::content_widgets
