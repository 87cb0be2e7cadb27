/*
 * Stacks an optional header, a rounded group of rows and an optional footer. The group is marked
 * as a section group, so grouped rows directly inside it skip their own fill and let the group's
 * fill and separators show through. Separators are worked out anew from the rows' current geometry
 * for each paint and each query, so nothing has to be kept in step when rows move or hide.
 */
#include "ui_kit/kit/form/ios_settings_section.h"

#include "ui_kit/kit/form/form_rules.h"
#include "ui_kit/kit/form/grouped_fill.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrolo::kit {

namespace {
constexpr double groupRadius = 10.0;

TextStyle captionStyle(const ThemeTokens &tokens, std::optional<double> lineHeight)
{
    // The presence of a line height also picks the letter spacing: the header passes none and gets
    // -0.08, the footer passes 1.3 and gets 0.
    return TextStyle{.pixelSize = 13,
                     .weight = 400,
                     .lineHeight = lineHeight,
                     .letterSpacing = lineHeight ? 0.0 : -0.08,
                     .color = sectionCaptionColor(tokens.brightness())};
}

/// The rounded fill under the rows; the rows draw no fill of their own inside it.
class SectionGroup final : public QWidget
{
public:
    explicit SectionGroup(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("settings-section-group"));
        markAsSectionGroup(this);
        new internal::LookFollower(this, [this] { update(); });
    }

    [[nodiscard]] std::vector<QRectF> separators() const
    {
        std::vector<QRectF> rows;
        // Direct children only, so the labels and controls inside a row are not taken for rows.
        for (auto *row : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // A hidden row keeps its old geometry, which would leave a stray line.
            if (!row->isHidden())
                rows.emplace_back(row->geometry());
        }
        // Child order need not be the order on screen, and sectionSeparators expects rows from top
        // to bottom.
        std::sort(rows.begin(), rows.end(), [](const QRectF &a, const QRectF &b) {
            return a.top() < b.top();
        });
        return sectionSeparators(rows, width());
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const Brightness brightness = ThemeService::current().brightness();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), groupRadius, groupRadius);
        painter.fillPath(shape, groupedRowColor(brightness));
        // The separators run to the group's right edge, so the clip keeps one near a rounded
        // corner inside the shape.
        painter.setClipPath(shape);
        for (const QRectF &line : separators())
            painter.fillRect(line, sectionSeparatorColor(brightness));
    }
};

QLabel *makeCaption(const QString &text, std::optional<double> lineHeight, QWidget *parent)
{
    return makeThemedLabel(
        text,
        [lineHeight](const ThemeTokens &tokens) { return captionStyle(tokens, lineHeight); },
        parent);
}
} // namespace

IosSettingsSection::IosSettingsSection(IosSettingsSectionOptions options, QWidget *parent)
    : QWidget(parent)
    , m_group(new SectionGroup(this))
{
    setObjectName(QStringLiteral("ios-settings-section"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(options.margin);
    layout->setSpacing(0);
    if (!options.header.isEmpty()) {
        auto *header =
            makeCaption(options.uppercaseHeader ? options.header.toUpper() : options.header,
                        std::nullopt,
                        this);
        header->setObjectName(QStringLiteral("settings-section-header"));
        header->setContentsMargins(options.headerPadding);
        layout->addWidget(header);
    }
    auto *rows = new QVBoxLayout(m_group);
    // With no margins or spacing the rows touch, so a separator centred on a row's top lies on the
    // joint with the row above.
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (QWidget *child : options.children)
        rows->addWidget(child);
    layout->addWidget(m_group);
    if (!options.footer.isEmpty()) {
        auto *footer = makeCaption(options.footer, 1.3, this);
        footer->setObjectName(QStringLiteral("settings-section-footer"));
        footer->setContentsMargins(16, 8, 16, 8);
        layout->addWidget(footer);
    }
}

std::vector<QRectF> IosSettingsSection::separators() const
{
    // The cast holds because m_group is set only in the constructor, to a SectionGroup.
    return static_cast<const SectionGroup *>(m_group)->separators();
}

} // namespace tavrolo::kit
