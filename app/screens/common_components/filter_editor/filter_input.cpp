/*
 * Builds the filter list editor around a FilterInputController, which holds the filters, the text
 * and the mode. User input goes to the controller, and its changed() signal drives the sync
 * methods that bring the widgets back in line with it. rebuildInput() remakes the input area when
 * the layout kind or mode differs from what was last built, while the text field and save button
 * are carried from one build to the next. Suggestions appear in an overlay anchored to the field,
 * and the field keeps the keyboard focus meanwhile. The narrow layout is chosen from the window's
 * width, not from this widget's own.
 */
#include "screens/common_components/filter_editor/filter_input.h"

#include "common/ui_util.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/filter_add_chip.h"
#include "screens/common_components/filter_editor/filter_chip_flow.h"
#include "screens/common_components/filter_editor/filter_editor_visual.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/saved_filter_dialogs.h"
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"
#include "screens/common_components/filter_editor/tavrolo_help_icon.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/kit_texts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrolo::filter_editor {

using widget_spec::TavroloFilter;

namespace {

// An upper bound that applies to the wide layout only; in the mobile layout the field may fill the
// row.
constexpr int filterFieldWidth = 400;
constexpr int filterFieldMinimumWidth = 120;

// Returns a button without a parent; the layout or reveal it is put into takes it over.
kit::TavroloIconButton *iconButton(kit::Icon icon, QString tooltip, std::function<void()> onPressed)
{
    return new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed), .tooltip = std::move(tooltip)});
}

} // namespace

// Evaluated whenever a help icon is built, so the text follows the language in force at the last
// rebuild of the input area. Both language branches describe the same rules and need to change
// together.
QString filterSyntaxHelpText()
{
    if (kit_core::kitTextsFinnish()) {
        return QStringList{
            QStringLiteral("Suodattimen syntaksi:"),
            QStringLiteral("- Yksittäiselle arvolle: kenttä > arvo"),
            QStringLiteral("- Useille arvoille: kenttä = arvo1,arvo2,arvo3"),
            QStringLiteral("- Vertailuoperaattorit: =, !=, <, >"),
            QStringLiteral("- Useat arvot toimivat vain operaattoreilla = ja !="),
            QStringLiteral("- Useita arvoja lisättäessä suodatin täyttyy, kun mikä tahansa "
                           "arvoista täsmää (TAI)"),
            QStringLiteral("- Lisäämällä useita suodattimia saat JA-ehtoja")}
            .join(QLatin1Char('\n'));
    }
    return QStringList{
        QStringLiteral("Filter syntax:"),
        QStringLiteral("- For single values: field > value"),
        QStringLiteral("- For multiple values: field = value1,value2,value3"),
        QStringLiteral("- Comparison operators: =, !=, <, >"),
        QStringLiteral("- Multiple values only work with = and != operators"),
        QStringLiteral("- When adding multiple values the filter is applied as an OR between "
                       "the values"),
        QStringLiteral("- You can add multiple filters to create AND statements")}
        .join(QLatin1Char('\n'));
}

// m_valueLookup is initialised before m_controller, which is handed the member and not the
// moved-from parameter. The member order in the class has to keep it that way.
FilterInput::FilterInput(FilterInputController::Filters initialFilters,
                         FilterInputController::FiltersChanged onFiltersChanged,
                         FilterValueLookup valueLookup,
                         QWidget *parent)
    : QWidget(parent)
    , m_valueLookup(valueLookup ? std::move(valueLookup)
                                : registryValueLookup(runtime::ServiceRegistry::instance()))
    , m_controller(new FilterInputController(
          std::move(initialFilters), std::move(onFiltersChanged), m_valueLookup, {}, this))
    , m_column(new QVBoxLayout(this))
    , m_inputArea(new QWidget(this))
    , m_chips(new FilterChipFlow(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    m_column->addWidget(m_inputArea);
    m_column->addWidget(m_chips);
    // Has to come before the first rebuildInput() and syncField(), which use m_field and
    // m_saveReveal without a null check.
    buildTextRow();
    // The order matters: the input area is rebuilt first, so that the field is in its final place
    // and mode when the suggestions are anchored to it.
    connect(m_controller, &FilterInputController::changed, this, [this] {
        rebuildInput();
        syncChips();
        syncField();
        syncSuggestions();
    });
    connect(m_controller, &FilterInputController::textReplaced, this, [this] {
        lineEdit()->setText(m_controller->text());
        lineEdit()->setCursorPosition(int(m_controller->text().size()));
    });
    connect(m_controller, &FilterInputController::focusRequested, this, [this] {
        lineEdit()->setFocus();
    });
    // Closes the suggestions straight away instead of waiting for the queued sync that the focus
    // change also causes.
    connect(m_controller, &FilterInputController::focusReleased, this, [this] {
        lineEdit()->clearFocus();
        syncSuggestions();
    });
    // No signal has announced the starting state, so it is drawn once by hand. Suggestions are
    // left out, as they need a focused field.
    rebuildInput();
    syncChips();
    syncField();
}

QLineEdit *FilterInput::lineEdit() const
{
    return qobject_cast<QLineEdit *>(m_field->editor());
}

bool FilterInput::isMobile() const
{
    return common::isMobileSize(window()->width());
}

// Creates the two widgets that outlive rebuilds. They have no parent yet; rebuildInput() gives
// them one and places them.
void FilterInput::buildTextRow()
{
    m_field = new kit::TavroloDenseTextField(
        {.field = {.label = kit_core::kitText(u"Filter", u"Suodatin"),
                   .hint = kit_core::kitText(u"Enter filter (e.g., status = pending)",
                                             u"Kirjoita suodatin (esim. status = pending)"),
                   .onChanged = [this](const QString &text) { m_controller->setText(text); }}});
    // 400 wide where the row has room; narrower forms shrink it rather than cut it off.
    m_field->setMinimumWidth(filterFieldMinimumWidth);
    // Lets eventFilter() see the arrow and Enter keys before the line edit handles them.
    lineEdit()->installEventFilter(this);
    auto *save = iconButton(
        kit::icons::check, m_controller->saveTooltip(), [this] { m_controller->selectText(); });
    m_saveReveal = new kit::SizeReveal(save, Qt::Horizontal);
    m_saveReveal->setRevealed(false, false);
}

// The label names the mode the link leads to, not the current one.
QWidget *FilterInput::modeLink()
{
    const bool text = m_controller->isTextMode();
    return new kit::TavroloTextButton(
        text ? QStringLiteral("Visual mode") : QStringLiteral("Text mode"), {.onPressed = [this] {
            // In text mode m_visual is null, because the visual editor was deleted with its input
            // area, and the controller then gets no draft.
            m_controller->toggleFilterMode(m_visual ? m_visual->draftFilter() : std::nullopt);
        }});
}

void FilterInput::rebuildInput()
{
    const bool mobile = isMobile();
    const bool textMode = m_controller->isTextMode();
    const bool open = m_controller->isMobileInputOpen();
    // A missing layout marks the very first call, when the flags may already match although
    // nothing has been built. The open state counts only on mobile, so changing it in the wide
    // layout rebuilds nothing. Leaving early also keeps the visual editor and its unfinished input
    // alive through ordinary changed() signals.
    if (m_inputArea->layout() && mobile == m_builtMobile && textMode == m_builtTextMode
        && (!mobile || open == m_builtSectionOpen))
        return;
    m_builtMobile = mobile;
    m_builtTextMode = textMode;
    m_builtSectionOpen = open;
    // The field and its save button survive the rebuild; everything else is made anew.
    m_field->setParent(this);
    m_field->hide();
    m_saveReveal->setParent(this);
    m_saveReveal->hide();
    // Child widgets go with the area, which is why the field and the save button were moved out
    // first. The guarded m_visual becomes null here.
    delete m_inputArea;
    m_inputArea = new QWidget(this);
    // At this point the column holds only the chips, so index 0 puts the input above them and
    // index 1 below them.
    m_column->insertWidget(mobile ? 1 : 0, m_inputArea);
    auto *column = new QVBoxLayout(m_inputArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto toggle = [this] {
        m_controller->toggleFilterMode(m_visual ? m_visual->draftFilter() : std::nullopt);
    };
    if (mobile) {
        m_column->setSpacing(8);
        // A closed mobile section is an empty hidden area. The field stays behind as a hidden
        // child of this widget until the section opens.
        if (!open) {
            m_inputArea->hide();
            return;
        }
        auto *toolbar = new QHBoxLayout;
        toolbar->addWidget(modeLink());
        toolbar->addStretch(1);
        toolbar->addWidget(new TavroloHelpIcon(filterSyntaxHelpText()));
        column->addLayout(toolbar);
    } else {
        m_column->setSpacing(16);
    }
    if (!textMode) {
        if (!mobile) {
            auto *row = new QHBoxLayout;
            row->addStretch(1);
            row->addWidget(
                iconButton(kit::icons::pencil,
                           kit_core::kitText(u"Switch to text mode", u"Vaihda tekstitilaan"),
                           toggle));
            column->addLayout(row);
        }
        // Gets the filter being edited as its start value, so a rebuild during an edit opens on
        // that filter. The wide layout falls back to a width of 600 while this widget has none.
        m_visual = new FilterEditorVisual(
            [this](const TavroloFilter &filter) {
                m_controller->handleVisualFilterCreated(filter);
            },
            m_controller->editedFilter(),
            mobile ? width() : (width() > 0 ? width() : 600),
            m_valueLookup,
            mobile);
        column->addWidget(m_visual);
        // Leaves the text field and save button hidden, since visual mode has its own value field
        // and add button.
        return;
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    if (!mobile)
        row->addWidget(
            iconButton(kit::icons::settings,
                       kit_core::kitText(u"Switch to visual mode", u"Vaihda visuaaliseen tilaan"),
                       toggle));
    // The same field serves both layouts, so the limit has to be set each time; otherwise the 400
    // from a wide build would remain on mobile.
    m_field->setMaximumWidth(mobile ? QWIDGETSIZE_MAX : filterFieldWidth);
    // Takes the row's room first, up to its width; what is left goes to the stretch after it.
    row->addWidget(m_field, mobile ? 1 : 100);
    // The field was hidden explicitly above, so adding it to a layout is not enough to make it
    // appear.
    m_field->show();
    // On mobile the save button gets a right-aligned row of its own under the field, which leaves
    // the field the full width.
    if (mobile) {
        column->addLayout(row);
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        actions->addWidget(m_saveReveal);
        column->addLayout(actions);
    } else {
        row->addWidget(m_saveReveal);
        // The menu's two entries belong to the saved filters: without them, no chevron.
        if (runtime::ServiceRegistry::instance().isRegistered<SavedFilterDialogs>()) {
            auto *menu =
                iconButton(kit::icons::chevronDown, QString(), [this] { showFilterMenu(); });
            menu->setObjectName(QStringLiteral("filterMenuButton"));
            row->addWidget(menu);
        }
        row->addWidget(new TavroloHelpIcon(filterSyntaxHelpText()));
        row->addStretch(1);
        column->addLayout(row);
    }
    m_saveReveal->show();
}

// Reuses the chip of each unchanged filter and makes new ones only where needed. Removing b from
// a, b, c keeps the widgets of a and c and drops only b's.
void FilterInput::syncChips()
{
    std::vector<QWidget *> chips;
    QHash<QString, QPointer<TavroloFilterChip>> kept;
    const bool mobile = isMobile();
    for (const TavroloFilter &filter : m_controller->filters()) {
        QPointer<TavroloFilterChip> chip = m_chipById.value(filter.id);
        // A changed filter gets a new chip because the chip holds its own copy. So does a second
        // filter with an id already placed, as one widget cannot stand in the row twice.
        if (!chip || !(chip->filter() == filter) || kept.contains(filter.id)) {
            // Copied because the loop variable refers to the controller's list, which may have
            // changed by the time the chip is clicked.
            const QString id = filter.id;
            chip = new TavroloFilterChip(
                filter,
                [this, id] { m_controller->removeFilter(id); },
                [this, filter] { m_controller->editFilter(filter); });
        }
        // Applied to reused chips too, as the layout may have switched since they were made.
        chip->setHoverGrows(!mobile);
        kept.insert(filter.id, chip);
        chips.push_back(chip);
    }
    // Compares widgets and not ids: a chip replaced by a newer one for the same filter id must go
    // as well. Deletion waits for the event loop, since this sync can be started from the callback
    // of the very chip being removed.
    for (const QPointer<TavroloFilterChip> &old : std::as_const(m_chipById)) {
        if (old && !std::count(chips.begin(), chips.end(), old.data()))
            old->deleteLater();
    }
    m_chipById = kept;
    if (mobile) {
        // One chip for the editor's life: a fresh one per sync would stay behind the flow.
        if (!m_addChip)
            m_addChip = new FilterAddChip([this] { m_controller->toggleMobileInput(); }, false);
        m_addChip->setActive(m_controller->isMobileInputOpen());
        m_addChip->show();
        chips.push_back(m_addChip);
    } else if (m_addChip) {
        // Hidden and kept, ready for the next switch to the mobile layout.
        m_addChip->hide();
    }
    m_chips->setChips(std::move(chips));
}

void FilterInput::syncField()
{
    m_saveReveal->setRevealed(m_controller->canSave());
    // The tooltip passed at creation is only a first value; the controller's wording can change
    // later, so it is fetched again on each sync.
    if (auto *save = m_saveReveal->findChild<kit::TavroloIconButton *>())
        save->setToolTip(m_controller->saveTooltip());
}

// Opens, refreshes or closes the overlay, depending on whether there are lines, text mode is on
// and the field has the focus. Called after controller changes and focus changes alike, so it must
// cope with the surface being open or closed already.
void FilterInput::syncSuggestions()
{
    const QStringList &lines = m_controller->suggestions();
    const bool wanted = !lines.isEmpty() && m_controller->isTextMode() && lineEdit()->hasFocus();
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    if (!wanted) {
        if (m_suggestionSurface)
            host->dismiss(m_suggestionSurface);
        return;
    }
    // Also sets m_suggestions, which the next statement uses.
    if (!m_suggestionSurface)
        openSuggestionSurface();
    m_suggestions->suggestionModel()->setSuggestions(
        lines, m_controller->suggestsVariableNames(), m_controller->highlightedIndex());
    // Keeps a highlight moved by the arrow keys in view; -1 means that no line is highlighted.
    if (m_controller->highlightedIndex() >= 0)
        m_suggestions->scrollTo(
            m_suggestions->suggestionModel()->index(m_controller->highlightedIndex()));
    // The number of lines may have changed, and the placement callback derives the card's height
    // from it.
    host->relayout();
}

void FilterInput::openSuggestionSurface()
{
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    const SuggestionCard suggestions =
        makeSuggestionCard(this, [this](const QString &s) { m_controller->chooseSuggestion(s); });
    kit::SurfaceCard *card = suggestions.card;
    // Set before the overlay opens, because the placement callback reads m_suggestions to find its
    // height.
    m_suggestions = suggestions.list;
    m_suggestionSurface = card;
    // The host keeps the placement callback and may run it after this editor is gone, hence the
    // guarded pointer.
    const QPointer<FilterInput> self(this);
    const bool mobile = isMobile();
    host->open(card,
               {.barrierColor = Qt::transparent,
                .dismissible = true,
                .group = QStringLiteral("filter-input-%1").arg(quintptr(this)),
                .place =
                    [self, mobile](const kit::PlacementInput &input) {
                        // In the wide layout the card is as wide as the field but at most 400: a
                        // field of 300 gives 300, one of 500 gives 400. On mobile it takes the
                        // field's full width.
                        const QRect anchor = input.anchor.value_or(QRect());
                        const int width = mobile ? anchor.width() : std::min(400, anchor.width());
                        const int height = self && self->m_suggestions
                                               ? self->m_suggestions->preferredHeight() + 8
                                               : 0;
                        return kit::placeUnderAnchor(anchor, QSize(width, height), input.area);
                    },
                .anchor = m_field});
    // The host focuses a new surface; typing goes on in the field.
    lineEdit()->setFocus(Qt::OtherFocusReason);
}

// The menu's actions run later, so they hold a guarded pointer to the editor and share ownership
// of the dialogs instead of relying on either still being there.
void FilterInput::showFilterMenu()
{
    const auto dialogs = runtime::ServiceRegistry::instance().tryFind<SavedFilterDialogs>();
    if (!dialogs)
        return;
    const QPointer<FilterInput> self(this);
    std::vector<kit::TavroloMenuItem> items{
        {.label = QStringLiteral("Save as named filter"),
         .action =
             [self, dialogs] {
                 if (!self)
                     return;
                 runtime::fireAndForget(
                     dialogs->showSaveFilterDialog(self, self->m_controller->filters()),
                     QStringLiteral("save filter dialog"));
             }},
        {.label = QStringLiteral("Show saved filters"), .action = [self, dialogs] {
             if (!self)
                 return;
             // The lambda captures nothing and takes its state as parameters. Parameters are
             // copied into the coroutine's frame, whereas captures would vanish with the temporary
             // lambda while the dialog is still open.
             runtime::fireAndForget(
                 [](QPointer<FilterInput> editor,
                    std::shared_ptr<SavedFilterDialogs> owner) -> QCoro::Task<void> {
                     const auto picked = co_await owner->showSavedFilterListDialog(editor);
                     // The editor may have been closed while the dialog was up, and picked is
                     // empty when no saved filter was chosen.
                     if (editor && picked)
                         editor->m_controller->applySavedFilters(*picked);
                 }(self, dialogs),
                 QStringLiteral("saved filter list"));
         }}};
    runtime::fireAndForget(kit::showAnchoredMenuAt(this, std::move(items)),
                           QStringLiteral("filter menu"));
}

// Gives the controller first use of the field keys; other keys go on to the line edit as normal
// typing.
bool FilterInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const std::optional<FilterFieldKey> fieldKey = filterFieldKeyFor(key->key());
            // A key the controller does not use returns false and reaches the line edit after all.
            if (fieldKey && !key->isAutoRepeat())
                return m_controller->handleKey(*fieldKey);
            // Repeats from a held key are swallowed, so holding Enter submits once and not over
            // and over.
            if (fieldKey)
                return true;
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // Queued so that hasFocus() is read after the focus change has finished. With this as
            // context, the call is dropped if the editor is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { syncSuggestions(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FilterInput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the window crosses the mobile limit, not on each resize step. The chips
    // are synced too, since the add chip and the hover growth depend on the layout.
    if (isMobile() != m_builtMobile) {
        rebuildInput();
        syncChips();
    }
}

} // namespace tavrolo::filter_editor
