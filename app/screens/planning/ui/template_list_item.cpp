/*
 * Builds one card of the template list: a preview on top and a strip of controls below it. A new
 * template or new tags replace the preview widget, while the strip is built once and keeps its
 * state, such as an open tag field. Tags come from the card's own read or from its owner through
 * setTags(), and a generation number decides whether a read's result still counts. Typed tag names
 * go through a queue that one coroutine works off, storing them by way of the planning state. A
 * drag starts at the grip and carries a picture of the card.
 */
#include "screens/planning/ui/template_list_item.h"

#include "common/date_time.h"
#include "features/planning/state/planning_state.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "screens/planning/template_widget/template_data_conversion.h"
#include "screens/planning/ui/in_window_drag.h"
#include "screens/planning/ui/planning_drag_data.h"
#include "screens/planning/ui/template_sidebar_rules.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::planning {

namespace {

constexpr kit::Icon gripIcon{0xE0EB};    // grip-vertical
constexpr kit::Icon actionsIcon{0xE0B7}; // ellipsis-vertical
constexpr kit::Icon watchIcon{0xE1AD};   // watch

// Looked up at each call rather than kept, so the paint events below use the theme that is current
// when they run.
const kit::AppColorScheme &scheme()
{
    return kit::ThemeService::current().app.scheme;
}

/// The grip at the strip's start: a press and a move past the drag distance start the drag.
class DragHandle final : public QWidget
{
public:
    DragHandle(std::function<void(QPoint)> onDrag, QWidget *parent)
        : QWidget(parent)
        , m_onDrag(std::move(onDrag))
    {
        setObjectName(QStringLiteral("template-drag-handle"));
        setToolTip(QStringLiteral("Drag to schedule"));
        setAccessibleName(QStringLiteral("Drag to schedule"));
        setCursor(Qt::OpenHandCursor);
        setFixedSize(24, 28);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        kit::paintIcon(painter, gripIcon, QRectF(rect()), 18, scheme().onSurfaceVariant);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressedAt = event->position().toPoint();
        // Accepted whatever the button, so the press does not travel on to the parent widgets.
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A press with another button leaves m_pressedAt empty, so moving with it starts nothing.
        if (!(event->buttons() & Qt::LeftButton) || !m_pressedAt)
            return;
        // The distance is the sum of both axes. With a drag distance of 10, a press at (5, 5) and
        // a move to (11, 10) gives 6 + 5 = 11 and starts the drag; (9, 9) gives 8 and does not.
        if ((event->position().toPoint() - *m_pressedAt).manhattanLength()
            < QApplication::startDragDistance())
            return;
        // Copied before the reset empties it. The reset comes before the callback so that further
        // moves of the same press cannot start a second drag.
        const QPoint grabbedAt = *m_pressedAt;
        m_pressedAt.reset();
        m_onDrag(grabbedAt);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_pressedAt.reset();
        event->accept();
    }

private:
    std::function<void(QPoint)> m_onDrag;
    std::optional<QPoint> m_pressedAt;
};

/// A small tinted pill with the watch glyph and "Garmin".
class GarminBadge final : public QWidget
{
public:
    explicit GarminBadge(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("template-garmin-badge"));
        setAccessibleName(QStringLiteral("Garmin"));
        setFixedSize(sizeHint());
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // 20 px before the text for the glyph and 8 after it. A text 40 px wide makes the badge 68
        // wide, and paintEvent() then gives the text 68 - 24 = 44 px, a little more than it needs.
        return {QFontMetrics(badgeFont()).horizontalAdvance(QStringLiteral("Garmin")) + 28, 20};
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const kit::AppColorScheme &colors = scheme();
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(pill, colors.primaryContainer);
        kit::paintIcon(painter, watchIcon, QRectF(4, 2, 16, 16), 12, colors.onPrimaryContainer);
        painter.setFont(badgeFont());
        painter.setPen(colors.onPrimaryContainer);
        painter.drawText(QRectF(20, 0, width() - 24, height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("Garmin"));
    }

private:
    // Used for measuring in sizeHint() and for drawing in paintEvent(); the two must agree or the
    // text could be cut off in the fixed size.
    [[nodiscard]] QFont badgeFont() const
    {
        QFont made = font();
        made.setPixelSize(11);
        made.setWeight(QFont::DemiBold);
        return made;
    }
};

/// Keeps a label's one-line text elided to the label's width, with the whole text as tooltip.
class ElidedText final : public QObject
{
public:
    // The label becomes the parent and deletes this object, so callers need not keep the pointer.
    ElidedText(QLabel *label, QString text)
        : QObject(label)
        , m_label(label)
        , m_text(std::move(text))
    {
        // Ignoring the width hint lets the label become narrower than its text. It also keeps the
        // shortened text set below from changing the width it was computed for.
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
        label->setToolTip(m_text);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Works from the full m_text, not from the label's present text, so a label that grows
        // again gets its words back.
        if (watched == m_label && event->type() == QEvent::Resize) {
            m_label->setText(
                m_label->fontMetrics().elidedText(m_text, Qt::ElideRight, m_label->width()));
        }
        return false;
    }

private:
    QLabel *m_label;
    QString m_text;
};

/// Reports when the watched widget is shown or hidden.
class VisibilityWatcher final : public QObject
{
public:
    // Owned by the watched widget, like ElidedText by its label. Whatever `onChange` captures must
    // therefore allow for being called as long as that widget lives.
    VisibilityWatcher(QWidget *watched, std::function<void(bool)> onChange)
        : QObject(watched)
        , m_onChange(std::move(onChange))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_onChange(event->type() == QEvent::Show);
        // False lets the event go on to the widget; this object merely listens.
        return false;
    }

private:
    std::function<void(bool)> m_onChange;
};

} // namespace

TemplateListItem::TemplateListItem(TrainingSessionTemplate shown,
                                   TemplateListItemOptions options,
                                   QWidget *parent)
    : QWidget(parent)
    , m_template(std::move(shown))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("template-list-item"));
    setAccessibleName(m_template.title);
    // The sidebar's width rules: a long title must not widen the list past its column.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The strip goes into the column first; rebuildPreview() later inserts at index 0 and so ends
    // up above it.
    m_actionBar = buildActionBar();
    m_column->addWidget(m_actionBar);
    outer->addWidget(new display_blocks::TavroloAdaptiveCard(content, {}, this));
    rebuildPreview();
    loadTags();
}

void TemplateListItem::setTemplate(TrainingSessionTemplate next)
{
    // Must be decided before the next line overwrites m_template, as it compares the old template
    // with the new one.
    const bool reload = needsTagReload(m_template, next);
    m_template = std::move(next);
    setAccessibleName(m_template.title);
    // The badge and the preview both read m_template, so they are refreshed after the move. The
    // preview shows the tags known so far until a reload brings others.
    syncBadge();
    rebuildPreview();
    if (reload)
        loadTags();
}

// Replaces the whole preview widget, with the tags held in m_tags. The strip below is left alone,
// so a name being typed in the tag field survives.
void TemplateListItem::rebuildPreview()
{
    if (m_preview) {
        // The old preview lives on until the event loop deletes it; without hide() it could still
        // be seen beside the new one.
        m_column->removeWidget(m_preview);
        m_preview->hide();
        m_preview->deleteLater();
    }
    auto *preview = new content_widgets::TrainingSessionTemplateWidget(
        {.widgetId = m_template.id,
         .data = planning_template_widget::toTrainingSessionTemplateData(m_template,
                                                                         templateTagData(m_tags)),
         .configuration = {.templateId = m_template.id, .embeddedInCard = true}});
    preview->setObjectName(QStringLiteral("template-list-preview"));
    // The title label is found by its object name. If the preview has no such label, the title is
    // simply not elided.
    if (auto *title = preview->findChild<QLabel *>(QStringLiteral("templateTitle")))
        new ElidedText(title, m_template.title);
    m_preview = preview;
    m_column->insertWidget(0, preview);
}

QWidget *TemplateListItem::buildActionBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("template-action-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 4, 6);
    row->setSpacing(6);
    const QPointer<TemplateListItem> self(this);
    // A set onEdit chooses the narrow form, which has neither grip nor tag field; startDrag() then
    // finds no handle and returns.
    if (m_options.onEdit) {
        buildNarrowActions(row, bar);
        return bar;
    }
    row->addWidget(new DragHandle(
                       [self](QPoint grabbedAt) {
                           if (self)
                               self->startDrag(grabbedAt);
                       },
                       bar),
                   0,
                   Qt::AlignVCenter);
    m_badge = new GarminBadge(bar);
    syncBadge();
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    // The tag field sizes itself against its parent, so it gets the strip's spare room alone.
    auto *tagRoom = new QWidget(bar);
    auto *tagRow = new QHBoxLayout(tagRoom);
    tagRow->setContentsMargins(0, 0, 0, 0);
    // The callback returns at once: addTag() runs on as a coroutine. The `self` check covers a
    // field that outlives the item during teardown.
    auto *tagField = new display_blocks::TagInputField(
        {.onSubmit =
             [self](const QString &name) {
                 if (self)
                     runtime::fireAndForget(self->addTag(name), QStringLiteral("template tag"));
             },
         .expandedWidth = 120},
        tagRoom);
    tagField->setObjectName(QStringLiteral("template-tag-field"));
    tagRow->addWidget(tagField, 1);
    // The field fills the room, so its own row keeps its parts at the start.
    if (auto *parts = qobject_cast<QBoxLayout *>(tagField->layout()))
        parts->addStretch(1);
    // The open field needs the badge's room too in a 300-px sidebar.
    new VisibilityWatcher(tagField->field(), [self](bool open) {
        if (!self)
            return;
        // The flag is kept as well as applied, because setTemplate() calls syncBadge() too and
        // must not bring the badge back while the field is open.
        self->m_tagFieldOpen = open;
        self->syncBadge();
    });
    // With its width hint ignored and a stretch of 1, the room takes what the grip, the badge and
    // the Actions button leave over.
    tagRoom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(tagRoom, 1, Qt::AlignVCenter);
    row->addWidget(buildActionsButton(bar), 0, Qt::AlignVCenter);
    return bar;
}

// Shared by the wide and the narrow strip. The callback needs the button it belongs to, which does
// not exist yet when the callback is written, so both share a pointer that is filled in
// afterwards. As a QPointer it does not own the button, so the button holding the callback makes
// no ownership cycle.
QWidget *TemplateListItem::buildActionsButton(QWidget *bar)
{
    const QPointer<TemplateListItem> self(this);
    // The button is the menu's anchor; it exists only once its press action is bound.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    auto *actions =
        new kit::TavroloIconButton(actionsIcon,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed =
                                        [self, anchor] {
                                            if (self && *anchor && self->m_options.onActions)
                                                self->m_options.onActions(*anchor);
                                        },
                                    .tooltip = QStringLiteral("Actions"),
                                    .iconSize = 18},
                                   bar);
    *anchor = actions;
    actions->setObjectName(QStringLiteral("template-actions"));
    return actions;
}

// The strip used when onEdit is set: badge, free space, then Edit, Delete and Actions at the right
// end. The edit and delete callbacks are copied into the buttons, so changing m_options later
// would not reach them.
void TemplateListItem::buildNarrowActions(QHBoxLayout *row, QWidget *bar)
{
    m_badge = new GarminBadge(bar);
    syncBadge();
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addStretch(1);
    const QColor danger = kit::ThemeService::current().app.scheme.error;
    // Creates a button with `bar` as parent. An empty `colour` passes on no colour of its own, as
    // for Edit; Delete passes the theme's error colour.
    const auto button = [bar](kit::Icon icon,
                              const QString &tooltip,
                              const QString &name,
                              std::function<void()> onPressed,
                              std::optional<QColor> colour) {
        auto *made = new kit::TavroloIconButton(icon,
                                                kit::IconButtonFrame::Borderless,
                                                {.onPressed = std::move(onPressed),
                                                 .tooltip = tooltip,
                                                 .iconSize = 18,
                                                 .color = colour},
                                                bar);
        made->setObjectName(name);
        return made;
    };
    row->addWidget(button(kit::icons::pencil,
                          QStringLiteral("Edit"),
                          QStringLiteral("template-edit"),
                          m_options.onEdit,
                          std::nullopt),
                   0,
                   Qt::AlignVCenter);
    row->addWidget(button(kit::Icon{0xE18D},
                          QStringLiteral("Delete"),
                          QStringLiteral("template-delete"),
                          m_options.onDelete,
                          danger),
                   0,
                   Qt::AlignVCenter);
    row->addWidget(buildActionsButton(bar), 0, Qt::AlignVCenter);
}

// The one place that decides on the badge: the template must call for it and the tag field must be
// closed. Called when the strip is built, on a new template and when the field opens or closes.
void TemplateListItem::syncBadge()
{
    if (m_badge)
        m_badge->setVisible(showsGarminBadge(m_template) && !m_tagFieldOpen);
}

// Does nothing for an item whose owner supplies the tags through setTags(). Otherwise the raised
// generation makes a read still under way stale.
void TemplateListItem::loadTags()
{
    if (!m_options.readsOwnTags)
        return;
    runtime::fireAndForget(readTags(m_template.id, ++m_tagGeneration),
                           QStringLiteral("template tags"));
}

// Takes the id by value, as m_template may be replaced during the read. Without a database the
// result stays empty, and the preview is still rebuilt and tagsLoaded still emitted.
QCoro::Task<void> TemplateListItem::readTags(QString templateId, quint64 generation)
{
    const QPointer<TemplateListItem> self(this);
    std::vector<TemplateTagWithAbstractTag> read;
    // Tags are an extra: the preview shows without them when they cannot be read.
    try {
        if (m_options.database) {
            auto reading = getTemplateTagsWithColors(m_options.database, templateId);
            read = co_await std::move(reading);
        }
    } catch (...) {
        const auto description = runtime::describeError(std::current_exception());
        logging::getLogger().warning(u"Failed to load template tags: " + description.message);
        read.clear();
    }
    // A later read or another template replaced this one meanwhile.
    if (!self || self->m_tagGeneration != generation)
        co_return;
    self->m_tags = std::move(read);
    self->rebuildPreview();
    emit self->tagsLoaded();
}

// Queues a name and, unless a run is under way, works the queue off. One run at a time matters: a
// run reads the stored template, adds an id and writes the template back, so two overlapping runs
// could start from the same tag list and the later write would lose the other's tag.
QCoro::Task<void> TemplateListItem::addTag(QString name)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    m_pendingTags.push_back(name);
    // A run already under way takes this name too.
    if (m_addingTags)
        co_return;
    m_addingTags = true;
    const QPointer<TemplateListItem> self(this);
    // Local copies, because the item can be destroyed at any co_await below. A name already being
    // stored is then still finished; the loop ends at its next check of `self`.
    const std::shared_ptr<database::TavroloDatabase> database = m_options.database;
    const QPointer<PlanningState> planning = m_options.planning;
    const QString templateId = m_template.id;
    while (self && !self->m_pendingTags.empty()) {
        // Taken off the queue before the first await, so a name that fails is not tried again and
        // names added meanwhile stay in order behind it.
        const QString next = self->m_pendingTags.front();
        self->m_pendingTags.pop_front();
        if (!database || !planning)
            continue;
        try {
            // The stored template: the shown copy lacks a tag added a moment ago.
            auto looking = planning->readStoredTemplate(templateId);
            std::optional<TrainingSessionTemplate> updated = co_await std::move(looking);
            // The name is dropped when the template is no longer stored or the planning state went
            // away during the read.
            if (!updated || !planning)
                continue;
            auto reading = getTemplateTagsWithColors(database, templateId);
            const std::vector<TemplateTagWithAbstractTag> current = co_await std::move(reading);
            // A name the template already carries, by the stored tags and not the shown ones, ends
            // here without a write.
            if (hasTagNamed(current, next))
                continue;
            auto creating =
                createAndAddTemplateTag(database, templateId, next, getDefaultTagColor());
            const QString tagId = co_await std::move(creating);
            // Keeps the id from standing in the list twice when the stored template already has
            // it.
            if (std::find(updated->tagIds.begin(), updated->tagIds.end(), tagId)
                == updated->tagIds.end())
                updated->tagIds.push_back(tagId);
            updated->modifiedDate = common::DateTime::now();
            // Checked again, since the tag reads and writes above gave the planning state time to
            // go away.
            if (planning) {
                auto updating = planning->updateTemplate(std::move(*updated));
                co_await std::move(updating);
            }
        } catch (...) {
            // The error stays with this name: it is logged and the loop goes on with the next one.
            const auto description = runtime::describeError(std::current_exception());
            logging::getLogger().error(u"Failed to add template tag: " + description.message);
        }
    }
    if (!self)
        co_return;
    // No co_await lies between the loop's last look at the queue and this line, so no name can
    // slip in and be left waiting.
    self->m_addingTags = false;
    self->loadTags();
}

void TemplateListItem::setTags(std::vector<TemplateTagWithAbstractTag> tags)
{
    // A read of its own still under way would put older tags back.
    ++m_tagGeneration;
    m_tags = std::move(tags);
    rebuildPreview();
    emit tagsLoaded();
}

// The caller owns the returned object; startDrag() hands it to a unique_ptr.
QMimeData *TemplateListItem::dragData() const
{
    return templateDragData(m_template);
}

QPixmap TemplateListItem::dragPixmap()
{
    const QPixmap shot = grab();
    if (shot.isNull() || width() <= 0)
        return shot;
    // The width of a pixmap counts device pixels, hence the factor: a drag width of 240 at a ratio
    // of 2 asks for 480. The height follows in proportion.
    return shot.scaledToWidth(qRound(dragPixmapWidth * shot.devicePixelRatio()),
                              Qt::SmoothTransformation);
}

void TemplateListItem::startDrag(QPoint grabbedAt)
{
    auto *handle = findChild<QWidget *>(QStringLiteral("template-drag-handle"));
    if (!handle)
        return;
    // Taken before the opacity effect is set; afterwards grab() would give a faded picture.
    const QPixmap picture = dragPixmap();
    // The picture keeps the point at which the handle was grabbed.
    const QPoint inItem = handle->mapTo(this, grabbedAt);
    // The picture is a scaled card, so the grab point shrinks with it. For a card 480 wide and a
    // drag width of 240 the scale is 0.5, and a grab at (20, 100) becomes the hot spot (10, 50).
    // The check avoids a division by zero.
    const double scale = width() > 0 ? double(dragPixmapWidth) / width() : 1.0;
    auto *fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0.4);
    // The widget takes ownership of the effect. Setting nullptr in the callback below deletes it
    // and gives the card its full opacity back; `self` guards against a card removed during the
    // drag.
    setGraphicsEffect(fade);
    const QPointer<TemplateListItem> self(this);
    beginInWindowDrag(handle,
                      QPointF(handle->mapToGlobal(grabbedAt)),
                      std::unique_ptr<QMimeData>(dragData()),
                      Qt::CopyAction,
                      {.picture = picture, .hotSpot = QPointF(inItem) * scale},
                      [self] {
                          if (self)
                              self->setGraphicsEffect(nullptr);
                      });
}

} // namespace tavrolo::planning
