#pragma once

#include <QStackedWidget>

#include <functional>
#include <vector>

namespace tavrolo::navigation {

/// Builds one page.
using LazyPageFactory = std::function<QWidget *()>;

/// The shell's page stack: a page is built from its factory the first time it is shown and
/// kept afterwards. Only the shown page follows the stack's size; a hidden page keeps its last
/// geometry and takes the current one when it is shown again.
class LazyPageStack final : public QStackedWidget
{
    Q_OBJECT

public:
    explicit LazyPageStack(QWidget *parent = nullptr);

    /// A list of another length keeps the built pages of the positions both have.
    void setPages(std::vector<LazyPageFactory> factories);
    void setIndex(int index);

    [[nodiscard]] int index() const { return m_index; }

    [[nodiscard]] int pageCount() const { return static_cast<int>(m_factories.size()); }

    [[nodiscard]] bool isBuilt(int index) const;
    /// The built page at the position; null before its first showing.
    [[nodiscard]] QWidget *page(int index) const;

private:
    void activate(int index);

    std::vector<LazyPageFactory> m_factories;
    std::vector<QWidget *> m_slots;
    std::vector<QWidget *> m_pages;
    int m_index = 0;
};

} // namespace tavrolo::navigation
