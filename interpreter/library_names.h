#pragma once

#include <QStringView>

namespace tavrolo::interpreter {

/// Whether the library at `uri` ("dart:core", "dart:math", "dart:convert", "dart:async") declares
/// `name`: the names a program can use without declaring them.
[[nodiscard]] bool libraryDeclares(QStringView uri, QStringView name);

} // namespace tavrolo::interpreter
