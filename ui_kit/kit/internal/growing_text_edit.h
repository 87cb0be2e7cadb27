#pragma once

#include <QPlainTextEdit>

#include <optional>

namespace tavrolo::kit::internal {

/// A plain-text editor as high as its wrapped lines, kept between a least and, when given, a
/// greatest number of lines; beyond that it scrolls.
class GrowingTextEdit final : public QPlainTextEdit
{
public:
    GrowingTextEdit(int minLines, std::optional<int> maxLines, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    [[nodiscard]] int visualLineCount() const;

    int m_minLines;
    std::optional<int> m_maxLines;
};

} // namespace tavrolo::kit::internal
