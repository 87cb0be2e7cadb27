#pragma once

#include "runtime/turn_queue.h"

#include <QStackedWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::navigation {

/// Builds one page.
using LazyPageFactory = std::function<QWidget *()>;

/// The shell's page stack: a page is built from its factory the first time it is shown and
/// kept afterwards. Only the shown page follows the stack's size; a hidden page keeps its last
/// geometry and takes the current one when it is shown again.
///
/// With the window's turn queue a page is built on a later turn (not in the pass that asked for
/// it, the window's own first build at the start) and shown (laid out and first painted) on the
/// turn after, the page before it staying in view meanwhile: any two of these in one pass held
/// the window past a frame. A page built before is shown at once.
class LazyPageStack final : public QStackedWidget
{
    Q_OBJECT

public:
    explicit LazyPageStack(QWidget *parent = nullptr,
                           std::shared_ptr<runtime::TurnQueue> turns = nullptr);

    /// A list of another length keeps the built pages of the positions both have.
    void setPages(std::vector<LazyPageFactory> factories);
    void setIndex(int index);

    /// The page asked for last; it may be shown a turn later (see above).
    [[nodiscard]] int index() const { return m_index; }

    [[nodiscard]] int pageCount() const { return static_cast<int>(m_factories.size()); }

    [[nodiscard]] bool isBuilt(int index) const;
    /// The built page at the position; null before its first showing.
    [[nodiscard]] QWidget *page(int index) const;

private:
    void activate(int index);
    void buildCurrent();
    void showCurrent();

    std::vector<LazyPageFactory> m_factories;
    std::vector<QWidget *> m_slots;
    std::vector<QWidget *> m_pages;
    int m_index = 0;
    /// Build and show the page asked for last on turns of their own; none without a turn queue.
    std::unique_ptr<runtime::QueuedCall> m_buildLater;
    std::unique_ptr<runtime::QueuedCall> m_showBuilt;
};

} // namespace tavrolo::navigation
