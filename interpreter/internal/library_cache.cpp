/*
 * Finds and keeps compiled trees under a hash of address and source; one mutex guards both the
 * table and the insertion queue. A lookup compares the full texts, since hashes can collide. Age
 * counts from insertion, and a lookup does not renew it.
 */
#include "interpreter/internal/library_cache.h"

#include <QMutexLocker>

namespace tavrolo::interpreter::internal {
namespace {

size_t keyOf(const QString &uri, const QString &source)
{
    return qHashMulti(0, uri, source);
}

} // namespace

LibraryCache &LibraryCache::instance()
{
    static LibraryCache cache;
    return cache;
}

std::shared_ptr<const SyntaxTree> LibraryCache::find(const QString &uri, const QString &source)
{
    const size_t key = keyOf(uri, source);
    const QMutexLocker locker(&m_mutex);
    for (auto it = m_trees.constFind(key); it != m_trees.cend() && it.key() == key; ++it) {
        const auto &tree = it.value();
        if (tree->libraryUri() == uri && tree->source() == source)
            return tree;
    }
    return nullptr;
}

// `uri` and `source` must be the tree's own: eviction computes the key again from the tree.
void LibraryCache::insert(const QString &uri,
                          const QString &source,
                          std::shared_ptr<const SyntaxTree> tree)
{
    const size_t key = keyOf(uri, source);
    const QMutexLocker locker(&m_mutex);
    m_trees.insert(key, tree);
    m_order.push_back(std::move(tree));
    if (m_order.size() <= capacity)
        return;
    const std::shared_ptr<const SyntaxTree> oldest = std::move(m_order.front());
    m_order.pop_front();
    // Removed by key and pointer, so another tree under the same hash stays.
    m_trees.remove(keyOf(oldest->libraryUri(), oldest->source()), oldest);
}

} // namespace tavrolo::interpreter::internal
