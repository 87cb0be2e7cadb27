#pragma once

#include <QStringView>

#include <vector>

namespace tavrolo::interpreter {

/// Lines and columns (1-based) of offsets into one source.
class SourcePositions final
{
public:
    explicit SourcePositions(QStringView source);

    [[nodiscard]] int lineOf(int offset) const;
    [[nodiscard]] int columnOf(int offset) const;

private:
    std::vector<int> m_lineStarts;
};

} // namespace tavrolo::interpreter
