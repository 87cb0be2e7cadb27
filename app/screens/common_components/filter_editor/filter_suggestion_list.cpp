/*
 * Shows suggestion lines in a list view and reports a clicked line by its text. The model keeps
 * the lines, the kind of line and the highlighted row together and turns them into text and
 * colours on request. The list takes neither focus nor selection, so the highlight comes only from
 * setSuggestions(). makeSuggestionCard() puts such a list into a card and connects its clicks.
 */
#include "screens/common_components/filter_editor/filter_suggestion_list.h"

#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/domain_color_mapping.h"

#include <QVBoxLayout>

namespace tavrolo::filter_editor {

void FilterSuggestionModel::setSuggestions(const QStringList &suggestions,
                                           bool variableNames,
                                           int highlight)
{
    // All three values change inside one reset, so a view never sees new lines with an old
    // highlight. A new highlight alone also goes through a full reset.
    beginResetModel();
    m_suggestions = suggestions;
    m_variableNames = variableNames;
    m_highlight = highlight;
    endResetModel();
}

int FilterSuggestionModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_suggestions.size());
}

QVariant FilterSuggestionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_suggestions.size())
        return {};
    const QString &text = m_suggestions[index.row()];
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ForegroundRole:
        return m_variableNames
                   ? QColor::fromRgba(kit_core::getColorForVariable(text, tokens.brightness()).argb)
                   : tokens.app.scheme.onSurface;
    case Qt::BackgroundRole:
        // The highlight is a row background and not a view selection, so it survives the model
        // reset. With -1 no row matches.
        if (index.row() == m_highlight) {
            QColor blue(Qt::blue);
            blue.setAlphaF(0.2f);
            return blue;
        }
        return {};
    default:
        return {};
    }
}

FilterSuggestionList::FilterSuggestionList(QWidget *parent)
    : QListView(parent)
    , m_model(new FilterSuggestionModel(this))
{
    setModel(m_model);
    // All rows share one height, which spares the view from measuring each line and lets
    // preferredHeight() multiply the first row's height.
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    // A click must not take the keyboard focus away from the widget that has it.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    QFont font = kit::ThemeService::current().app.text.bodySmall.font();
    font.setPixelSize(12);
    setFont(font);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        emit chosen(index.data().toString());
    });
}

int FilterSuggestionList::preferredHeight() const
{
    const int rows = m_model->rowCount();
    const int rowHeight = rows > 0 ? sizeHintForRow(0) : 0;
    // With rows of 18 px, 5 lines need 5 * 18 + 4 = 94 px, while 20 lines would need 364 and are
    // held at 240, where the list scrolls. An empty list gives 4.
    return std::min(maxHeight, rows * rowHeight + 4);
}

SuggestionCard makeSuggestionCard(const QObject *context,
                                  std::function<void(const QString &)> onChosen)
{
    // The card is created without a parent here, so the caller has to place it or delete it. The
    // layout and the list belong to the card and go with it; the returned pointers own nothing.
    auto *card =
        new kit::SurfaceCard({.fill = kit::ThemeService::current().app.popupMenu.background,
                              .border = kit::ThemeService::current().app.scheme.outlineVariant,
                              .radius = 8.0,
                              .topCornersOnly = false});
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(4, 4, 4, 4);
    auto *list = new FilterSuggestionList(card);
    QObject::connect(list, &FilterSuggestionList::chosen, context, std::move(onChosen));
    column->addWidget(list);
    return {card, column, list};
}

} // namespace tavrolo::filter_editor
