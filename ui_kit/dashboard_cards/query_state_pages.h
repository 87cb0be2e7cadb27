#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class QStackedLayout;
class QWidget;

namespace tavrolo::dashboard_cards {

/// The stacked pages of a card body that shows what a query brought: a spinner while it loads,
/// a text (its error, a line for missing data) and its content, which is built again only when
/// the values it was built from have changed since.
class QueryStatePages final
{
public:
    /// Lays the pages out in `owner` with the spinner showing.
    QueryStatePages(QWidget *owner, QWidget *spinner);

    void showSpinner();
    /// Shows the text on a fresh error panel in place of the last one.
    void showText(const QString &text);
    /// Shows the content, first built by `build` when there is none yet or `revisions` differ
    /// from those of the last build.
    void showContent(std::vector<quint64> revisions, const std::function<QWidget *()> &build);

    [[nodiscard]] QWidget *current() const;

    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    QStackedLayout *m_pages;
    QWidget *m_spinner;
    QWidget *m_text = nullptr;
    QWidget *m_content = nullptr;
    std::vector<quint64> m_builtRevisions;
};

} // namespace tavrolo::dashboard_cards
