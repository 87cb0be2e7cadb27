#pragma once

#include "interpreter/syntax_tree.h"

namespace tavrolo::interpreter::internal {

/// Finds what every name of the tree refers to and notes it on the name; throws a
/// CompileFailure for the first name that refers to nothing and for a tree nested too deeply.
void resolveNames(SyntaxTree &tree);

} // namespace tavrolo::interpreter::internal
