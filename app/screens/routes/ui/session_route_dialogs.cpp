/*
 * Builds the dialogs that save a training session as a route or add it to a saved one, and opens
 * them as a dialog or, on narrow windows, as a sheet. An action starts a coroutine on a shared
 * form, calls sync() to copy the form's state onto the buttons, and awaits the outcome;
 * showOutcome() then closes the dialog or leaves it open with an error. A dialog can be destroyed
 * while a task runs, so the coroutines take copies and QPointers before the first co_await and
 * check them afterwards.
 */
#include "screens/routes/ui/session_route_dialogs.h"

#include "common/ui_util.h"
#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/save_session_route.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::routes {
namespace {

constexpr int dialogMaxWidth = 400;
constexpr int routeListMaxHeight = 300;
const QColor selectedRouteBlue{0x21, 0x96, 0xF3};

// Route names and error texts end up here, so the format is fixed to plain text; QLabel's
// automatic detection would render a name holding HTML tags as rich text.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

/// One saved route to tap: its name over its sport type in a rounded border, blue with a check
/// when it is the picked one.
class RouteChoice final : public QAbstractButton
{
public:
    RouteChoice(const database::SavedRoute &route, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_selected(selected)
    {
        setObjectName(QStringLiteral("route-choice-") + route.id);
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        // The check is painted, not laid out, so a picked row reserves its space here. In a row
        // 300 px wide the text ends at 260 and paintEvent() puts the icon box from 266 to 290.
        column->setContentsMargins(12, 10, selected ? 40 : 12, 10);
        column->setSpacing(2);
        column->addWidget(plainLabel(route.name, this));
        auto *sport = plainLabel(route.sportType, this);
        QFont small = sport->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        sport->setFont(small);
        column->addWidget(sport);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = m_selected ? selectedRouteBlue : QColor(Qt::gray);
        if (!m_selected)
            border.setAlphaF(0.3);
        painter.setPen(QPen(border, 2));
        painter.setBrush(Qt::NoBrush);
        // A 2 px pen straddles the outline; without the 1 px inset the widget's edge would clip
        // the outer half of the border.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        if (m_selected) {
            const QRectF box(width() - 34, (height() - 24) / 2.0, 24, 24);
            kit::paintIcon(painter, kit::icons::check, box, 20, selectedRouteBlue);
        }
    }

private:
    // Fixed for the row's life: a new pick replaces the rows through rebuildRoutes() instead of
    // repainting them.
    bool m_selected = false;
};

QHBoxLayout *buttonRow(QWidget *cancel, QWidget *confirm)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(cancel, 0, Qt::AlignVCenter);
    row->addWidget(confirm, 0, Qt::AlignVCenter);
    return row;
}

/// Shows how a save or an add ended; a success closes the dialog first. True on success.
bool showOutcome(QWidget *content, QWidget *snackbarContext, const SessionRouteOutcome &outcome)
{
    if (!outcome.succeeded) {
        kit::showTavroloErrorSnackbar(snackbarContext ? snackbarContext : content, outcome.message);
        return false;
    }
    // After the close the content is not used again; the success text appears on the context, or
    // nowhere without one.
    kit::OverlayHost::finish(content, true);
    if (snackbarContext)
        kit::showTavroloSuccessSnackbar(snackbarContext, outcome.message);
    return true;
}

} // namespace

// Returns an unparented scroll area that owns the holder and, through it, the content. The stretch
// keeps short content at the top, and the resizable holder follows the sheet's width so that
// wrapped labels reflow.
QWidget *pageSheetBody(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *holder = new QWidget;
    auto *margins = new QVBoxLayout(holder);
    margins->setContentsMargins(16, 0, 16, 24);
    margins->addWidget(content);
    margins->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}

// Becomes a child of the button it creates, so deleting the button also deletes this object and
// the spinner. That is why the given parent goes to the button.
BusyButton::BusyButton(const QString &label, std::function<void()> onPressed, QWidget *parent)
    : m_label(label)
{
    m_button = new kit::TavroloButton(label, {.onPressed = std::move(onPressed)}, parent);
    setParent(m_button);
    // Over the button, centred on it as it resizes.
    m_spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, Qt::white, m_button);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
    m_button->installEventFilter(this);
}

// Recentres the spinner when the button is resized: a 16 x 16 spinner on a 120 x 40 button lands
// at (52, 12). The button still handles the event itself.
bool BusyButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && event->type() == QEvent::Resize) {
        const QSize side = m_spinner->size();
        m_spinner->setGeometry(QRect(QPoint((m_button->width() - side.width()) / 2,
                                            (m_button->height() - side.height()) / 2),
                                     side));
    }
    return QObject::eventFilter(watched, event);
}

// Trades the label for as many figure spaces (U+2007), each as wide as a digit: "Save Route"
// becomes ten of them, which keeps the width close to the label's. Clicks are not blocked here, so
// callers pair this with setButtonEnabled().
void BusyButton::setBusy(bool busy)
{
    // The label stays while busy so that the button keeps its width; it is painted over.
    m_button->setText(busy ? QString(m_label.size(), QChar(0x2007)) : m_label);
    m_spinner->setVisible(busy);
}

void BusyButton::setButtonEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

SaveAsRouteDialog::SaveAsRouteDialog(std::shared_ptr<SaveAsRouteForm> form,
                                     std::function<void()> onSaved,
                                     bool asDialog,
                                     QWidget *snackbarContext,
                                     QWidget *parent)
    : QWidget(parent)
    , m_form(std::move(form))
    , m_onSaved(std::move(onSaved))
    , m_snackbarContext(snackbarContext)
{
    setObjectName(QStringLiteral("save-as-route"));
    // Has to run before the field is built, which takes its starting text from the form's name.
    m_form->applyDefaultName();
    auto *column = new QVBoxLayout(this);
    // The bottom sheet does not pad its content; the dialog frame does.
    column->setContentsMargins(asDialog ? QMargins() : QMargins(16, 0, 16, 24));
    column->setSpacing(0);
    if (asDialog)
        setMaximumWidth(dialogMaxWidth);
    column->addWidget(
        plainLabel(QStringLiteral("Give this route a name to save it to My Routes."), this));
    column->addSpacing(asDialog ? 16 : 12);
    // Each edit goes straight into the form's name, which the save reads. The weak pointer keeps
    // the callback from extending the form's life.
    const std::weak_ptr<SaveAsRouteForm> weakForm = m_form;
    auto *field = new kit::TavroloDenseTextField(
        {.field = {.text = m_form->name,
                   .hint = QStringLiteral("Route name"),
                   .onChanged =
                       [weakForm](const QString &text) {
                           if (const auto form = weakForm.lock())
                               form->name = text;
                       },
                   .onSubmitted =
                       [self = QPointer(this)](const QString &) {
                           // Enter bypasses the Save button and its disabled state, so a running
                           // save is checked for directly.
                           if (self && !self->m_form->isSaving())
                               runtime::fireAndForget(self->save(), QStringLiteral("route save"));
                       }}},
        this);
    field->editor()->setObjectName(QStringLiteral("route-name-field"));
    column->addWidget(field);
    column->addSpacing(16);
    m_cancel = new kit::TavroloOutlinedButton(
        QStringLiteral("Cancel"), [this] { kit::OverlayHost::finish(this); }, this);
    m_cancel->setObjectName(QStringLiteral("route-save-cancel"));
    m_save = new BusyButton(
        QStringLiteral("Save Route"),
        [self = QPointer(this)] {
            if (self)
                runtime::fireAndForget(self->save(), QStringLiteral("route save"));
        },
        this);
    m_save->button()->setObjectName(QStringLiteral("route-save-confirm"));
    column->addLayout(buttonRow(m_cancel, m_save->button()));
}

// The form sends no notifications, so this has to run after its saving flag may have changed. A
// blank name leaves Save enabled; the form's save() then starts nothing.
void SaveAsRouteDialog::sync()
{
    const bool saving = m_form->isSaving();
    m_cancel->setEnabled(!saving);
    m_save->setButtonEnabled(!saving);
    m_save->setBusy(saving);
}

// A QCoro task runs from the call up to its first suspension, so the form has set its saving flag
// by the time sync() reads it and the spinner shows during the save, not after it. If the dialog
// is destroyed meanwhile, neither the snackbar nor onSaved runs.
QCoro::Task<void> SaveAsRouteDialog::save()
{
    const QPointer<SaveAsRouteDialog> self(this);
    const QPointer<QWidget> context = m_snackbarContext;
    const std::shared_ptr<SaveAsRouteForm> form = m_form;
    // Copied because the callback runs after showOutcome() has closed the dialog, when the member
    // may be gone.
    const std::function<void()> onSaved = m_onSaved;
    auto running = SaveAsRouteForm::save(form);
    sync();
    const std::optional<SessionRouteOutcome> outcome = co_await std::move(running);
    if (!outcome || !self)
        co_return;
    // After a failure the form's flag is clear and the buttons come back; after a success it stays
    // set and they remain disabled while the dialog closes.
    self->sync();
    if (showOutcome(self, context, *outcome) && onSaved)
        onSaved();
}

AddToMyRoutesDialog::AddToMyRoutesDialog(std::shared_ptr<AddToRouteForm> form,
                                         bool asDialog,
                                         QWidget *snackbarContext,
                                         QWidget *parent)
    : QWidget(parent)
    , m_form(std::move(form))
    , m_snackbarContext(snackbarContext)
{
    setObjectName(QStringLiteral("add-to-my-routes"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Fixed at 400 - 48 = 352 px, so swapping the spinner for the list does not change the width.
    if (asDialog)
        setFixedWidth(dialogMaxWidth - 48);
    column->addWidget(plainLabel(QStringLiteral("Select a route to add this session to."), this));
    column->addSpacing(12);
    m_routeArea = column;
    // The label and the spacing are items 0 and 1, so the route area goes in at 2. The number of
    // items before it must not change later; the buttons added below simply follow it.
    m_routeIndex = column->count();
    m_cancel = new kit::TavroloOutlinedButton(
        QStringLiteral("Cancel"), [this] { kit::OverlayHost::finish(this); }, this);
    m_cancel->setObjectName(QStringLiteral("route-add-cancel"));
    m_add = new BusyButton(
        QStringLiteral("Add to Route"),
        [self = QPointer(this)] {
            if (self)
                runtime::fireAndForget(self->add(), QStringLiteral("route add"));
        },
        this);
    m_add->button()->setObjectName(QStringLiteral("route-add-confirm"));
    if (asDialog) {
        column->addSpacing(16);
        column->addLayout(buttonRow(m_cancel, m_add->button()));
    } else {
        // The page sheet brings its own confirm button. These two stay as hidden children so that
        // sync() can address them without null checks.
        m_cancel->hide();
        m_add->button()->hide();
    }
    rebuildRoutes();
    sync();
}

void AddToMyRoutesDialog::sync()
{
    const bool saving = m_form->isSaving();
    m_cancel->setEnabled(!saving);
    m_add->setButtonEnabled(m_form->canAdd());
    m_add->setBusy(saving);
}

void AddToMyRoutesDialog::rebuildRoutes()
{
    // Null on the first run, where delete does nothing. Later the deleted widget also leaves the
    // layout, so m_routeIndex stays right. The pointer is invalid until the switch sets it, so
    // each state must assign a new widget.
    delete m_routeContent;
    using State = AddToRouteForm::RoutesState;
    switch (m_form->routesState()) {
    case State::Loading: {
        m_routeContent = new QWidget(this);
        auto *centre = new QVBoxLayout(m_routeContent);
        centre->setContentsMargins(16, 16, 16, 16);
        centre->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
        break;
    }
    case State::Failed:
        m_routeContent = plainLabel(m_form->loadError(), this);
        break;
    case State::Empty: {
        auto *empty = plainLabel(noSavedRoutesText(), this);
        empty->setAlignment(Qt::AlignCenter);
        m_routeContent = empty;
        break;
    }
    case State::Listed: {
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        const auto &selected = m_form->selectedRoute();
        for (const database::SavedRoute &route : m_form->routes()) {
            auto *choice = new RouteChoice(route, selected && selected->id == route.id, list);
            connect(choice, &QAbstractButton::clicked, this, [this, id = route.id] {
                selectRoute(id);
            });
            rows->addWidget(choice);
        }
        rows->addSpacing(8);
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(list);
        list->adjustSize();
        // As tall as the rows up to the limit: a hint of 180 gives 180, one of 520 gives 300 and
        // scrolls.
        scroll->setFixedHeight(std::min(routeListMaxHeight, list->sizeHint().height()));
        m_routeContent = scroll;
        break;
    }
    }
    m_routeContent->setObjectName(QStringLiteral("route-area"));
    m_routeArea->insertWidget(m_routeIndex, m_routeContent);
    // The dialog was placed for the spinner; it grows with the list. A child added to a shown
    // widget appears only later, so it is shown here to count in the sizes.
    if (isVisible()) {
        m_routeContent->show();
        // Goes from the dialog outwards, inner layouts first, so that each parent measures
        // children whose size hints are already new. The overlay host then places the result.
        for (QWidget *at = this; at; at = at->parentWidget()) {
            if (at->layout()) {
                at->layout()->invalidate();
                at->layout()->activate();
            }
            at->updateGeometry();
        }
        kit::OverlayHost::of(this)->relayout();
    }
}

void AddToMyRoutesDialog::selectRoute(const QString &routeId)
{
    // The pick goes into the form first, because the blue row and the Add button's state are both
    // read back from it.
    m_form->select(routeId);
    rebuildRoutes();
    sync();
}

// If the dialog closes during the read, the task's own reference keeps the form alive to the end
// and the widgets are left alone.
QCoro::Task<void> AddToMyRoutesDialog::load()
{
    const QPointer<AddToMyRoutesDialog> self(this);
    const std::shared_ptr<AddToRouteForm> form = m_form;
    co_await AddToRouteForm::load(form);
    if (!self)
        co_return;
    self->rebuildRoutes();
    self->sync();
}

// Also reached from the sheet's confirm button, which sync() does not disable; a call without a
// pick or during a running add gets no outcome and changes nothing. As in the save dialog, sync()
// sits between start and await to show the spinner.
QCoro::Task<void> AddToMyRoutesDialog::add()
{
    const QPointer<AddToMyRoutesDialog> self(this);
    const QPointer<QWidget> context = m_snackbarContext;
    auto running = AddToRouteForm::add(m_form);
    sync();
    const std::optional<SessionRouteOutcome> outcome = co_await std::move(running);
    if (!outcome || !self)
        co_return;
    self->sync();
    showOutcome(self, context, *outcome);
}

QCoro::Task<void> showSaveAsRouteDialog(QWidget *context,
                                        training::TrainingSession session,
                                        std::function<void()> onSaved)
{
    auto form = std::make_shared<SaveAsRouteForm>(session, [session](QString name) {
        return saveRouteFromSessionAndList(
            runtime::ServiceRegistry::instance(), std::move(name), session);
    });
    const bool mobile = common::isMobileSize(context->window()->width());
    // The window serves as snackbar context because the success text appears after the dialog has
    // closed.
    auto *content = new SaveAsRouteDialog(form, std::move(onSaved), !mobile, context->window());
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto shown = kit::TavroloDialog::show<bool>(context,
                                                content,
                                                {.title = QStringLiteral("Save as My Route"),
                                                 .maxWidth = dialogMaxWidth,
                                                 .useBottomSheet = mobile});
    co_await std::move(shown);
}

QCoro::Task<void> showAddToMyRoutesDialog(QWidget *context,
                                          std::shared_ptr<database::TavroloDatabase> database,
                                          training::TrainingSession session)
{
    // The tasks receive the database by reference, so something must keep it alive while they run:
    // the lambdas hold the shared pointer, the form holds the lambdas, and a running load or add
    // holds the form.
    auto form = std::make_shared<AddToRouteForm>(
        session,
        [database] { return getAllSavedRoutes(*database); },
        [database, session](database::SavedRoute route) {
            return addSessionToRoute(*database, session, std::move(route));
        });
    const QPointer<QWidget> window = context->window();
    const bool mobile = common::isMobileSize(window->width());
    auto *content = new AddToMyRoutesDialog(form, !mobile, window);
    // The read starts before the dialog is shown; the constructor has already put up the spinner,
    // which stays until load() rebuilds the area.
    runtime::fireAndForget(content->load(), QStringLiteral("saved routes read"));
    if (!mobile) {
        auto shown = kit::TavroloDialog::show<bool>(
            context,
            content,
            {.title = QStringLiteral("Add to my routes"), .maxWidth = dialogMaxWidth});
        co_await std::move(shown);
        co_return;
    }
    // The confirm callback is handed to the sheet, not to the content, so it checks a guarded
    // pointer before starting an add.
    const QPointer<AddToMyRoutesDialog> body(content);
    const auto padded = [content] { return pageSheetBody(content); };
    kit::PageSheetOptions sheet{.title = QStringLiteral("Add to My Routes"),
                                .trailing =
                                    [body] {
                                        return kit::TavroloDialog::pageSheetTrailingConfirm([body] {
                                            if (body)
                                                runtime::fireAndForget(body->add(),
                                                                       QStringLiteral("route add"));
                                        });
                                    },
                                .showCloseButton = false};
    auto shown = kit::TavroloDialog::showPageSheet<bool>(context, padded, std::move(sheet));
    co_await std::move(shown);
}

} // namespace tavrolo::routes
