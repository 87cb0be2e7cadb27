/*
 * Builds a settings row from its options: an optional leading element, a title with an optional
 * subtitle, and an end part. The constructor first settles the end part through listTileTrailing,
 * then picks the tap action, fills the layout and lets makeTrailing create or take over the end
 * widget. What makeTrailing leaves in the options is deleted last, so the order of these steps
 * carries the ownership of the caller's trailing element.
 */
#include "ui_kit/kit/form/ios_settings_list_tile.h"

#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace tavrolo::kit {

namespace {
constexpr int settingsChevronSize = 16;

TextStyle tileText(const ThemeTokens &tokens, double size, bool secondary)
{
    const Brightness brightness = tokens.brightness();
    return TextStyle{.pixelSize = size,
                     .weight = 400,
                     .color = secondary ? settingsSecondaryLabelColor(brightness)
                                        : settingsLabelColor(brightness)};
}

/// The chevron at the end of navigation tiles, in the secondary label colour.
class Chevron final : public QWidget
{
public:
    explicit Chevron(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("settings-tile-chevron"));
        // Four pixels taller than the icon, so the 16-pixel chevron has room above and below in
        // its 20-pixel box.
        setFixedSize(settingsChevronSize, settingsChevronSize + 4);
        new internal::LookFollower(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        // The colour is looked up at each paint, so the update() from the follower is enough to
        // show a new brightness.
        paintIcon(painter,
                  icons::chevronRight,
                  QRectF(rect()),
                  settingsChevronSize,
                  settingsSecondaryLabelColor(ThemeService::current().brightness()));
    }
};

QLabel *makeTileLabel(const QString &text, double size, bool secondary, QWidget *parent)
{
    return makeThemedLabel(
        text,
        [size, secondary](const ThemeTokens &tokens) { return tileText(tokens, size, secondary); },
        parent);
}
} // namespace

IosSettingsListTile::IosSettingsListTile(IosSettingsListTileOptions options, QWidget *parent)
    : GroupedTapRow(parent)
    , m_trailingPart(
          listTileTrailing(options.type, !options.valueText.isEmpty(), options.trailing != nullptr))
{
    setObjectName(QStringLiteral("ios-settings-list-tile"));
    setMinimumHeight(options.minHeight);
    if (options.type == IosSettingsListTileType::Toggle) {
        // An unset value counts as off, here and for the checkbox in makeTrailing, so the two
        // agree at the start.
        const bool value = options.toggleValue.value_or(false);
        setTapAction([onToggle = options.onToggle, value] {
            if (onToggle)
                onToggle(!value);
        });
    } else {
        setTapAction(options.onTap);
    }

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(options.padding);
    layout->setSpacing(0);
    if (options.leading) {
        options.leading->setParent(this);
        // The leading element is forced to a square, 28 by 28 by default, whatever size it asks
        // for.
        options.leading->setFixedSize(options.leadingSize, options.leadingSize);
        layout->addWidget(options.leading);
        layout->addSpacing(16);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = makeTileLabel(options.title, 17, false, this);
    title->setObjectName(QStringLiteral("settings-tile-title"));
    texts->addWidget(title);
    if (!options.subtitle.isEmpty()) {
        auto *subtitle = makeTileLabel(options.subtitle, 15, true, this);
        subtitle->setObjectName(QStringLiteral("settings-tile-subtitle"));
        texts->addWidget(subtitle);
    }
    // The texts take all spare width, which pushes the end part to the far edge.
    layout->addLayout(texts, 1);
    // The gap is added only with an end part, so a tile without one lets its texts run to the
    // padding.
    if (QWidget *trailing = makeTrailing(options)) {
        layout->addSpacing(12);
        layout->addWidget(trailing);
    }
    // Null when makeTrailing has handed the element to the layout, and deleting null does nothing.
    // Otherwise the end part is something else, and the element would be left without an owner.
    delete options.trailing;
}

QWidget *IosSettingsListTile::makeTrailing(IosSettingsListTileOptions &options)
{
    switch (m_trailingPart) {
    case ListTileTrailing::Nothing:
        return nullptr;
    case ListTileTrailing::Trailing:
        // Clearing the option marks the element as taken; without that the constructor would
        // delete a widget already in its layout.
        return std::exchange(options.trailing, nullptr);
    case ListTileTrailing::Chevron:
        return new Chevron(this);
    case ListTileTrailing::ValueText:
        return makeTileLabel(options.valueText, 17, true, this);
    case ListTileTrailing::ValueAndChevron: {
        // The value and its chevron are wrapped in one widget because the caller adds a single end
        // part.
        auto *box = new QWidget(this);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *value = makeTileLabel(options.valueText, 17, true, box);
        value->setObjectName(QStringLiteral("settings-tile-value"));
        row->addWidget(value);
        row->addWidget(new Chevron(box));
        return box;
    }
    case ListTileTrailing::Checkbox:
        return new TavroloCheckbox(options.toggleValue.value_or(false), options.onToggle, {}, this);
    }
    return nullptr;
}

} // namespace tavrolo::kit
