/*
 * Supplies small widget builders for the AI settings pages and a limiter that cuts a label to a
 * number of lines. The limiter lives as a child of its label and watches it: each resize lays out
 * the text saved at the start and writes back what fits. Themed labels get a function that works
 * out their style from the theme's tokens. The box builders return widgets without a parent, which
 * the caller has to place.
 */
#include "screens/settings/ui/internal/ai_page_parts.h"

#include "features/agent/store/skill_store.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_tokens.h"
#include "ui_kit/kit/themed_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QVBoxLayout>

namespace tavrolo::settings_ui::internal {

namespace {

kit::TextStyle styleOf(const kit::AppTextTheme &text, TextRole role)
{
    switch (role) {
    case TextRole::title:
        return text.titleMedium;
    case TextRole::heading:
        return text.titleSmall;
    case TextRole::body:
        return text.bodyMedium;
    case TextRole::small:
        return text.bodySmall;
    }
    // Reached by a value outside the enumerators, which then reads as body text.
    return text.bodyMedium;
}

// Lays the full text out at the label's width and keeps its first lines, the last elided.
class LineLimit final : public QObject
{
public:
    // The label's text is saved here once, so set it before limiting: a text set later is replaced
    // by a cut of the saved one at the next resize.
    LineLimit(QLabel *label, int lines)
        : QObject(label)
        , m_label(label)
        , m_full(label->text())
        , m_lines(lines)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        const int width = m_label->contentsRect().width();
        // With no width yet there is nothing to wrap to; the next resize tries again.
        if (width <= 0)
            return;
        QTextLayout layout(m_full, m_label->font());
        layout.beginLayout();
        QString shown;
        for (int count = 1;; ++count) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            if (count == m_lines) {
                // From the last permitted line on, the whole rest is folded into one line, breaks
                // turned into spaces, and elided if too wide. With a limit of 2, line one is kept
                // as laid out and line two gets everything after it.
                shown += QFontMetrics(m_label->font())
                             .elidedText(
                                 m_full.mid(line.textStart()).simplified(), Qt::ElideRight, width);
                break;
            }
            shown += m_full.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // Setting a text can resize the label and lead back here, so an unchanged text is not set
        // again.
        if (shown != m_label->text())
            m_label->setText(shown);
    }

    QLabel *m_label;
    QString m_full;
    int m_lines;
};

} // namespace

void limitToLines(QLabel *label, int lines)
{
    // A limit of 0 would match no line and so cut nothing. The label owns the limiter and deletes
    // it.
    if (label && lines > 0)
        new LineLimit(label, lines);
}

std::shared_ptr<agent::SkillStore> registeredSkillStore()
{
    return runtime::ServiceRegistry::instance().tryFind<agent::SkillStore>();
}

QLabel *
themedText(const QString &text, TextRole role, double opacity, QWidget *parent, bool singleLine)
{
    return kit::makeThemedLabel(
        text,
        [role, opacity](const kit::ThemeTokens &tokens) {
            QColor color = tokens.app.scheme.onSurface;
            color.setAlphaF(static_cast<float>(opacity));
            return styleOf(tokens.app.text, role).withColor(color);
        },
        parent,
        singleLine);
}

QWidget *columnBox(QVBoxLayout *&layout, int spacing, QMargins margins)
{
    auto *box = new QWidget;
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return box;
}

QWidget *rightAligned(QWidget *widget)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(widget);
    return row;
}

} // namespace tavrolo::settings_ui::internal
