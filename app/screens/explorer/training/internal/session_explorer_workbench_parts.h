#pragma once

// The small pieces the Sessions page's workbench widget builds its sections from: texts,
// icons, the toggle backdrop and the entry cover, titles and dividers.

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/argb_color.h"
#include "l10n/l10n.h"
#include "screens/common_components/metric_picker/metric_display_name.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/theme_service.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <vector>

namespace tavrolo::explorer::workbench_parts {

inline QString text(QStringView english, QStringView finnish)
{
    return l10n::L10n::pick(english, finnish);
}

// The explorer's rows carry their keys without the domain ("distance"): the table's columns
// must be named so too, or it drops every picked column as unknown.
inline std::vector<metric_query::TavroloQuerableMetric>
asRowKeys(std::vector<metric_query::TavroloQuerableMetric> metrics)
{
    for (auto &metric : metrics) {
        const qsizetype dot = metric.variable.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            metric.variable = metric.variable.mid(dot + 1);
    }
    return metrics;
}

inline constexpr kit::Icon collapseIcon{0xE06E}; // chevron left
inline constexpr kit::Icon expandIcon{0xE06F};   // chevron right
inline constexpr kit::Icon maximizeIcon{0xE110}; // expand
inline constexpr kit::Icon minimizeIcon{0xE111}; // shrink
inline constexpr kit::Icon sidebarCollapseIcon{0xE21C};
inline constexpr kit::Icon sidebarExpandIcon{0xE21D};
inline constexpr kit::Icon panelCollapseIcon{0xE070}; // chevron up
inline constexpr kit::Icon panelExpandIcon{0xE06D};   // chevron down

inline constexpr int entryDurationMs = 300;
inline constexpr double entryOffset = 12.0;

inline bool isDarkTheme()
{
    const auto theme = kit::ThemeService::registered();
    return theme && theme->isDarkMode();
}

inline QColor colorOf(widget_spec::ArgbColor color)
{
    return QColor::fromRgba(color.argb);
}

// The translucent square behind a view toggle's button: visible over map tiles and charts.
class ToggleBackdrop final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(path, QColor(0, 0, 0, 153));
        painter.setPen(QPen(QColor(255, 255, 255, 31), 1));
        painter.drawPath(path);
    }
};

// Covers the incoming workbench with the page colour and fades out, so that map and chart
// need no opacity effect of their own.
class EntryOverlay final : public QWidget
{
public:
    explicit EntryOverlay(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setCover(double cover)
    {
        m_cover = std::clamp(cover, 0.0, 1.0);
        setVisible(m_cover > 0.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor colour = palette().color(QPalette::Window);
        colour.setAlphaF(static_cast<float>(m_cover));
        painter.fillRect(rect(), colour);
    }

private:
    double m_cover = 0.0;
};

inline QLabel *sectionTitle(const QString &title, int pointSize)
{
    auto *label = new QLabel(title);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

inline QFrame *faintDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(24);
    line->setObjectName(QStringLiteral("explorer-sidebar-divider"));
    line->setStyleSheet(QStringLiteral("QFrame#explorer-sidebar-divider { background: transparent;"
                                       " border: none; border-top: 1px solid rgba(128,128,128,40);"
                                       " margin-top: 12px; }"));
    return line;
}

inline QCoro::Task<std::vector<kit::TavroloMenuItem>> noMenu()
{
    co_return {};
}

/// The catalogue variable of a column of the session list: its key is the training field's.
inline QString columnVariable(const QString &column)
{
    return column.contains('.') ? column : QStringLiteral("training.") + column;
}

/// A column of the session list as a user reads it ("distance" → "Distance").
inline QString columnTitle(const QString &column)
{
    return metric_picker::metricDisplayName(columnVariable(column)).name;
}

} // namespace tavrolo::explorer::workbench_parts
