#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include <functional>

class QVBoxLayout;

namespace tavrolo::kit {
class SurfaceCard;
}

namespace tavrolo::filter_editor {

/// The suggestion lines: variable names in their domain's colour, values in the text colour,
/// the highlighted line on a light blue.
class FilterSuggestionModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setSuggestions(const QStringList &suggestions, bool variableNames, int highlight);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QStringList m_suggestions;
    bool m_variableNames = false;
    int m_highlight = -1;
};

/// A list of suggestion lines; only the lines in view are laid out, so long lists stay cheap.
class FilterSuggestionList final : public QListView
{
    Q_OBJECT

public:
    static constexpr int maxHeight = 240;

    explicit FilterSuggestionList(QWidget *parent = nullptr);

    [[nodiscard]] FilterSuggestionModel *suggestionModel() const { return m_model; }

    /// The height the lines need, at most maxHeight.
    [[nodiscard]] int preferredHeight() const;

signals:
    void chosen(const QString &suggestion);

private:
    FilterSuggestionModel *m_model;
};

/// The suggestions' popup: a card in the popup menu's look with the list 4 px inside it.
struct SuggestionCard
{
    kit::SurfaceCard *card = nullptr;
    QVBoxLayout *column = nullptr;
    FilterSuggestionList *list = nullptr;
};

/// A new suggestion card whose chosen lines go to `onChosen` while `context` lives.
[[nodiscard]] SuggestionCard makeSuggestionCard(const QObject *context,
                                                std::function<void(const QString &)> onChosen);

} // namespace tavrolo::filter_editor
