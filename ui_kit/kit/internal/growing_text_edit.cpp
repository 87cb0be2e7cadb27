#include "ui_kit/kit/internal/growing_text_edit.h"

#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit::internal {

GrowingTextEdit::GrowingTextEdit(int minLines, std::optional<int> maxLines, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_minLines(std::max(1, minLines))
    , m_maxLines(maxLines)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { updateGeometry(); });
}

int GrowingTextEdit::visualLineCount() const
{
    int lines = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return std::max(1, lines);
}

QSize GrowingTextEdit::sizeHint() const
{
    int lines = std::max(m_minLines, visualLineCount());
    if (m_maxLines)
        lines = std::min(lines, std::max(*m_maxLines, m_minLines));
    const double lineHeight = fontMetrics().lineSpacing();
    return {200,
            static_cast<int>(
                std::ceil(lines * lineHeight + 2 * document()->documentMargin() + 2 * frameWidth()))
                + 4};
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

} // namespace tavrolo::kit::internal
