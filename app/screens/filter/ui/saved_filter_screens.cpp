/*
 * Provides two dialogs, one that stores a set of filters under a name and one that lists the
 * stored sets to choose or delete, and registers both for the filter editor. Each show function
 * takes what it needs from the service registry, puts its view in a padded frame and awaits the
 * dialog. The view ends that wait itself by finishing its overlay, with the chosen set as the
 * result in the list's case. A view can be closed while its store call is pending, so the
 * coroutines keep their own shared pointers and check a guard before they touch the view again.
 */
#include "screens/filter/ui/saved_filter_screens.h"

#include "common/uuid.h"
#include "features/filter/repository/tavrolo_filter_repository.h"
#include "features/filter/usecases/filter_use_cases.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/saved_filter_dialogs.h"
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::filter_ui {

namespace {

// Changes only size and weight on a copy of the label's own font, so the family stays the
// application's. The label has no parent until a layout takes it.
QLabel *titleLabel(const QString &text, int pointSize)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// One saved filter: a dense rounded row that chooses it on a tap, with its delete button.
class SavedFilterRow final : public kit::TapArea
{
public:
    // The caller builds the delete button and the row's layout adopts it. The name takes all the
    // spare width, which keeps the button at the right edge.
    SavedFilterRow(const QString &name, std::function<void()> onTap, QWidget *deleteButton)
        : kit::TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("saved-filter-row"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 4, 4, 4);
        auto *label = new QLabel(name);
        label->setObjectName(QStringLiteral("saved-filter-name"));
        row->addWidget(label, 1);
        row->addWidget(deleteButton);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset keeps the antialiased edge inside the widget: a row of 200 by 32 is
        // filled from 0.5 to 199.5 across and from 0.5 to 31.5 down.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Tints with the text colour at 4 % opacity, or 8 % under the pointer, so the row follows
        // the palette on light and dark backgrounds alike.
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(underMouse() ? 0.08F : 0.04F);
        painter.fillPath(path, fill);
    }

    // The fill depends on underMouse(), so entering and leaving each need a repaint to show the
    // new shade.
    void enterEvent(QEnterEvent *) override { update(); }

    void leaveEvent(QEvent *) override { update(); }
};

// The dialogs for the filter editor's menu: the chosen set's filters go back to the editor.
class RegisteredSavedFilterDialogs final : public filter_editor::SavedFilterDialogs
{
public:
    QCoro::Task<void> showSaveFilterDialog(QWidget *anchor,
                                           std::vector<widget_spec::TavroloFilter> filters) override
    {
        co_await showTavroloFilterSaveDialog(anchor, std::move(filters));
    }

    QCoro::Task<std::optional<std::vector<widget_spec::TavroloFilter>>>
    showSavedFilterListDialog(QWidget *anchor) override
    {
        // The namespace is needed: inside this class the bare name would find this member function
        // instead of the free one.
        const auto chosen = co_await filter_ui::showSavedFilterListDialog(anchor);
        // None means the dialog closed without a choice, which stays distinct from a chosen set
        // that holds no filters.
        if (!chosen)
            co_return std::nullopt;
        co_return chosen->filters;
    }
};

} // namespace

// The view keeps its own copy of the filters, which feeds both the chips and the later save. Child
// widgets are made without a parent and adopted as they enter the layouts.
TavroloFilterSaveView::TavroloFilterSaveView(std::vector<widget_spec::TavroloFilter> filters,
                                             std::shared_ptr<filter::SaveFilterUseCase> save,
                                             QWidget *parent)
    : QWidget(parent)
    , m_filters(std::move(filters))
    , m_save(std::move(save))
    , m_name(new kit::TavroloTextField(
          {.field = {.label = QStringLiteral("Filter name"),
                     .hint = QStringLiteral("Enter a name for this filter"),
                     .autofocus = true}}))
{
    setObjectName(QStringLiteral("saved-filter-save-view"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(titleLabel(QStringLiteral("Save Filter"), 15));
    m_name->setObjectName(QStringLiteral("saved-filter-name-field"));
    column->addWidget(m_name);
    column->addWidget(new QLabel(QStringLiteral("Filters to save:")));

    auto *chips = new kit::WrapRow(8, 8);
    chips->setObjectName(QStringLiteral("saved-filter-chips"));
    // The chips only show the set: their remove button changes nothing that is saved.
    for (const auto &filter : m_filters)
        chips->addWidget(new filter_editor::TavroloFilterChip(filter, [] {}));
    auto *area = new QScrollArea;
    // Lets the chip row take the viewport's width, so chips wrap instead of running off sideways.
    // Beyond 200 pixels of height the area scrolls vertically.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMaximumHeight(200);
    area->setWidget(chips);
    area->viewport()->setAutoFillBackground(false);
    column->addWidget(area);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Both button callbacks hold this guard instead of a bare pointer, so a call that comes after
    // the view is gone does nothing.
    const QPointer guard(this);
    auto *cancel = new kit::TavroloTextButton(QStringLiteral("Cancel"), {.onPressed = [guard] {
                                                  if (guard)
                                                      kit::OverlayHost::finish(guard);
                                              }});
    cancel->setObjectName(QStringLiteral("saved-filter-cancel"));
    buttons->addWidget(cancel);
    auto *saveButton = new kit::TavroloButton(
        QStringLiteral("Save"), {.onPressed = [guard] {
            if (guard)
                runtime::fireAndForget(guard->save(), QStringLiteral("Save named filter"));
        }});
    saveButton->setObjectName(QStringLiteral("saved-filter-save"));
    buttons->addWidget(saveButton);
    column->addLayout(buttons);
}

// Copies all it needs into locals before the wait, because the view may be deleted before the use
// case answers. A failure leaves the dialog open with the message at the name field, so the user
// can try again; a success closes it.
QCoro::Task<void> TavroloFilterSaveView::save()
{
    const QPointer guard(this);
    // "  Long runs " is stored as "Long runs". A name of blanks becomes empty and is still passed
    // on; the use case's result alone decides what the user sees.
    const QString name = m_name->text().trimmed();
    // The saved set is a copy of its own: its filters never share ids with the editor's.
    std::vector<widget_spec::TavroloFilter> copies = m_filters;
    for (auto &copy : copies)
        copy.id = common::generateUuidV1();
    // This copy of the shared pointer keeps the use case alive during the call even if the view
    // and its member go away.
    const auto save = m_save;
    // Named before the await: g++ 12 destroys a temporary of a co_await expression twice.
    filter::SaveFilterParams params;
    params.name = name;
    params.filters = std::move(copies);
    auto call = save->call(std::move(params));
    const auto result = co_await std::move(call);
    // From here on members are used again, so a deleted view has to end the coroutine first. The
    // save itself is not undone by that.
    if (!guard)
        co_return;
    if (result.isFailure()) {
        m_error = result.error().message;
        m_name->setErrorText(m_error);
        co_return;
    }
    // The toast goes to the window the dialog stood in, which outlives the dialog.
    QPointer<QWidget> window = this->window();
    // Listeners are told while the view still stands, since finishing the overlay may take the
    // view with it.
    emit saved();
    kit::OverlayHost::finish(this);
    if (window)
        kit::showTavroloSuccessSnackbar(window, QStringLiteral("Filter saved"));
}

// Holds no state of its own: each row's callbacks capture a copy of their filter and of the
// action, so they do not depend on the vector passed in. An empty vector gives only the stretch,
// which otherwise keeps the rows at the top.
SavedFilterList::SavedFilterList(std::vector<filter::SavedTavroloFilter> filters,
                                 Action onChoose,
                                 Action onDelete,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saved-filter-list"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const auto &filter : filters) {
        // Passes the whole record to the delete action; removing the row is left to the owner of
        // the list.
        auto *remove =
            new kit::TavroloIconButton(kit::icons::trash,
                                       kit::IconButtonFrame::Borderless,
                                       {.onPressed = [onDelete, filter] { onDelete(filter); },
                                        .tooltip = QStringLiteral("Delete"),
                                        .iconSize = 16.0});
        remove->setObjectName(QStringLiteral("saved-filter-delete"));
        column->addWidget(new SavedFilterRow(
            filter.name, [onChoose, filter] { onChoose(filter); }, remove));
    }
    column->addStretch(1);
}

// Does not read the store: it only puts up an empty list, and whoever creates the dialog has to
// start load().
SavedFilterListDialog::SavedFilterListDialog(
    std::shared_ptr<filter::AbstractTavroloFilterRepository> repository,
    std::shared_ptr<filter::DeleteFilterUseCase> remove,
    QWidget *parent)
    : QWidget(parent)
    , m_repository(std::move(repository))
    , m_delete(std::move(remove))
    , m_listHolder(new QVBoxLayout)
{
    setObjectName(QStringLiteral("saved-filter-list-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = titleLabel(QStringLiteral("Saved Filters"), 15);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    m_listHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_listHolder, 1);
    showFilters({});
}

// Rebuilds the list from scratch. Deleting the old scroll area also deletes its rows with their
// callbacks and takes it out of the layout. On the first call m_list has to be null, for which
// delete does nothing.
void SavedFilterListDialog::showFilters(std::vector<filter::SavedTavroloFilter> filters)
{
    m_filters = std::move(filters);
    delete m_list;
    const QPointer guard(this);
    auto *list = new SavedFilterList(
        m_filters,
        [guard](const filter::SavedTavroloFilter &filter) {
            if (!guard)
                return;
            // The signal goes out before the overlay is finished, while the dialog still exists.
            // The filter given to finish becomes the result that showSavedFilterListDialog
            // returns.
            emit guard->chosen(filter);
            kit::OverlayHost::finish(guard, filter);
        },
        [guard](const filter::SavedTavroloFilter &filter) {
            if (guard)
                runtime::fireAndForget(guard->deleteFilter(filter.id),
                                       QStringLiteral("Delete named filter"));
        });
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(list);
    area->viewport()->setAutoFillBackground(false);
    m_list = area;
    m_listHolder->addWidget(area);
}

// Replaces the shown rows only after a complete read. A failed first read leaves the constructor's
// empty list, and a failed later one leaves the rows already on screen.
QCoro::Task<void> SavedFilterListDialog::load()
{
    const QPointer guard(this);
    const auto repository = m_repository;
    std::vector<filter::SavedTavroloFilter> read;
    // Covers both the call and the wait, so an exception from either ends here and does not reach
    // the caller.
    try {
        auto reading = repository->getFilters();
        read = co_await std::move(reading);
    } catch (...) {
        // An unreadable store shows as an empty list.
        co_return;
    }
    if (guard)
        showFilters(std::move(read));
}

// The id is taken by value, so it stays valid in the coroutine even when the row that supplied it
// is deleted. The row is not removed in advance: it stays until the use case succeeds and the list
// is read again.
QCoro::Task<void> SavedFilterListDialog::deleteFilter(QString id)
{
    const QPointer guard(this);
    const auto remove = m_delete;
    filter::DeleteFilterParams params;
    params.id = id;
    auto call = remove->call(std::move(params));
    const auto result = co_await std::move(call);
    if (!guard)
        co_return;
    if (result.isFailure()) {
        kit::showTavroloErrorSnackbar(this, result.error().message);
        co_return;
    }
    // Reads the store anew instead of dropping one entry from m_filters, so the list shows what is
    // really stored. load() makes its own guard, and nothing here touches the dialog after it.
    co_await load();
}

// Completes when the dialog closes, without telling the caller whether anything was saved; that is
// known only through the view's saved signal.
QCoro::Task<void> showTavroloFilterSaveDialog(QWidget *context,
                                              std::vector<widget_spec::TavroloFilter> filters)
{
    auto &registry = runtime::ServiceRegistry::instance();
    auto *view =
        new TavroloFilterSaveView(std::move(filters), registry.find<filter::SaveFilterUseCase>());
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("saved-filter-save-dialog"));
    auto *margin = new QVBoxLayout(frame);
    margin->setContentsMargins(16, 16, 16, 16);
    margin->addWidget(view);
    // Equal limits fix the width at 600 and leave the height to the content. With margins of 16 on
    // both sides the view gets 568.
    frame->setMinimumWidth(600);
    frame->setMaximumWidth(600);
    // The view closes the dialog itself; finishing the view finishes its host's surface.
    kit::TavroloDialogOptions<bool> options{.maxWidth = 600.0};
    auto shown = kit::TavroloDialog::show<bool>(context, frame, std::move(options));
    co_await std::move(shown);
}

QCoro::Task<std::optional<filter::SavedTavroloFilter>> showSavedFilterListDialog(QWidget *context)
{
    auto &registry = runtime::ServiceRegistry::instance();
    auto *dialog =
        new SavedFilterListDialog(registry.find<filter::AbstractTavroloFilterRepository>(),
                                  registry.find<filter::DeleteFilterUseCase>());
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("saved-filter-list-frame"));
    auto *margin = new QVBoxLayout(frame);
    margin->setContentsMargins(16, 16, 16, 16);
    margin->addWidget(dialog);
    // Fixed in both directions, so the dialog keeps its size when the loaded rows replace the
    // empty list.
    frame->setFixedSize(600, 600);
    // Started before the dialog is shown and not awaited, so the dialog need not wait for the
    // store. If it closes first, the guard in load() discards the rows.
    runtime::fireAndForget(dialog->load(), QStringLiteral("Saved filters"));
    kit::TavroloDialogOptions<filter::SavedTavroloFilter> options{.maxWidth = 600.0,
                                                                  .maxHeight = 600.0};
    auto shown =
        kit::TavroloDialog::show<filter::SavedTavroloFilter>(context, frame, std::move(options));
    // Gives the set passed to finish by the tapped row, or none when the dialog closes without a
    // choice.
    co_return co_await std::move(shown);
}

void registerSavedFilterDialogs(runtime::ServiceRegistry &registry)
{
    // Clears an earlier registration first, so a repeated call ends with one fresh instance. It is
    // stored under the interface type, which lets the filter editor open these dialogs without
    // knowing this class.
    registry.remove<filter_editor::SavedFilterDialogs>();
    registry.put<filter_editor::SavedFilterDialogs>(
        std::make_shared<RegisteredSavedFilterDialogs>());
}

} // namespace tavrolo::filter_ui
