#pragma once

#include "core/widget_spec/graph_limit.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::metric_picker {

using widget_spec::ArgbColor;
using widget_spec::GraphLimit;
using widget_spec::LimitType;

/// A limit value typed by the user: a finite number, or none ("nan" and "inf" are no values).
[[nodiscard]] std::optional<double> parseLimitValue(const QString &text);
/// The value as the editors show it: 150 as "150.0".
[[nodiscard]] QString limitValueText(double value);
/// The bare value name: "moreThan" or "lessThan".
[[nodiscard]] QString limitTypeText(LimitType type);
/// The narrow window's button: "Extra visualizations (2)".
[[nodiscard]] QString extraVisualizationsLabel(int limitCount);

inline constexpr ArgbColor kFirstNewLimitColor{0xFF448AFFU};
inline constexpr ArgbColor kNextNewLimitColor{0xFF000000U};
inline constexpr runtime::Milliseconds kLimitValueDebounce{500};

/// The limit list editor of one series. It keeps no list of its own beyond one change: each
/// operation reads the list the embedding row gave last and hands a new list on.
class GraphLimitEditorController final : public QObject
{
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(const std::vector<GraphLimit> &)>;

    GraphLimitEditorController(std::vector<GraphLimit> limits,
                               ChangeCallback onChanged,
                               std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
                               QObject *parent = nullptr);

    /// The embedding row's current list.
    void setLimits(std::vector<GraphLimit> limits);

    /// The colour a new limit starts with after an add (opaque black unless set).
    void setColorAfterAdd(ArgbColor color) { m_colorAfterAdd = color; }

    [[nodiscard]] const std::vector<GraphLimit> &limits() const { return m_limits; }

    [[nodiscard]] const QString &newValueText() const { return m_newValueText; }

    [[nodiscard]] LimitType newType() const { return m_newType; }

    [[nodiscard]] ArgbColor newColor() const { return m_newColor; }

    [[nodiscard]] const QString &error() const { return m_error; }

    [[nodiscard]] const std::optional<GraphLimit> &limitBeingEdited() const
    {
        return m_limitBeingEdited;
    }

    /// Every edit clears the error.
    void setNewValueText(const QString &text);
    void setNewType(LimitType type);
    void setNewColor(ArgbColor color);
    void addLimit();
    void removeLimit(int index);
    void changeType(int index, LimitType type);
    /// Applied 500 ms after the last edit, to the limit with the same id if it is still there.
    void changeValue(int index, const QString &text);
    /// The colour dialog of the limit at the index picked a colour.
    void pickLimitColor(int index, ArgbColor color);
    /// Recolours the limit at the index at once; it keeps its place.
    void changeColor(int index, ArgbColor color);
    /// Puts the edited colour on the current limit with that id, moved last.
    void saveLimitBeingEdited();
    void cancelLimitBeingEdited();

    /// Takes the list as the current one and hands it to the change callback (the edits made
    /// in the limits sheet).
    void publish(std::vector<GraphLimit> limits);

signals:
    void stateChanged();

private:
    [[nodiscard]] bool isValidIndex(int index) const;

    std::vector<GraphLimit> m_limits;
    ChangeCallback m_onChanged;
    runtime::Debouncer m_debouncer;
    QString m_newValueText;
    LimitType m_newType = LimitType::LessThan;
    ArgbColor m_newColor = kFirstNewLimitColor;
    ArgbColor m_colorAfterAdd = kNextNewLimitColor;
    std::optional<GraphLimit> m_limitBeingEdited;
    QString m_error;
};

} // namespace tavrolo::metric_picker
