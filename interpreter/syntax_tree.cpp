/*
 * Appends nodes to a deque owned by the tree and hands out raw pointers, which callers fill in but
 * must not delete.
 */
#include "interpreter/syntax_tree.h"

namespace tavrolo::interpreter {

SyntaxTree::SyntaxTree(QString libraryUri, QString source)
    : m_libraryUri(std::move(libraryUri))
    , m_source(std::move(source))
{}

Node *SyntaxTree::make(NodeKind kind, int offset, int line, int column)
{
    Node &node = m_nodes.emplace_back();
    node.kind = kind;
    node.offset = offset;
    node.line = line;
    node.column = column;
    return &node;
}

} // namespace tavrolo::interpreter
