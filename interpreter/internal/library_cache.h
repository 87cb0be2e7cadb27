#pragma once

#include "interpreter/syntax_tree.h"

#include <QHash>
#include <QMutex>

#include <deque>
#include <memory>

namespace tavrolo::interpreter::internal {

/// Compiled trees by address and source, shared by every thread; the oldest go first once it is
/// full.
class LibraryCache final
{
public:
    static LibraryCache &instance();

    [[nodiscard]] std::shared_ptr<const SyntaxTree> find(const QString &uri, const QString &source);
    void insert(const QString &uri, const QString &source, std::shared_ptr<const SyntaxTree> tree);

private:
    static constexpr std::size_t capacity = 64;

    QMutex m_mutex;
    // Keyed by the source's hash; the tree holds its source, compared in full on a hit.
    QMultiHash<size_t, std::shared_ptr<const SyntaxTree>> m_trees;
    std::deque<std::shared_ptr<const SyntaxTree>> m_order;
};

} // namespace tavrolo::interpreter::internal
