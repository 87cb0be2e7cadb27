#pragma once

class QLabel;
class QString;
class QWidget;

namespace tavrolo::graph {

/// A wrapped label of the graph editor: a bold heading in the on-surface colour, else a hint in
/// the muted one.
[[nodiscard]] QLabel *editorLabel(const QString &text, bool heading, QWidget *parent = nullptr);

} // namespace tavrolo::graph
