/*
 * Shows the form state held by a FilterEditorVisualController and lets the owner read the
 * unfinished filter through draftFilter(). The form's values live in the controller, not in this
 * widget.
 */
#pragma once

#include "screens/common_components/filter_editor/filter_editor_visual_controller.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace tavrolo::kit {
class SizeReveal;
class TavroloDenseTextField;
} // namespace tavrolo::kit

namespace tavrolo::filter_editor {

class FilterSuggestionList;

/// The visual filter editor: a metric picker, a comparison dropdown, a value field with the
/// metric's values, and an add button.
class FilterEditorVisual final : public QWidget
{
    Q_OBJECT

public:
    // A non-empty initialFilter opens the form on an existing filter, whose id the result keeps;
    // without one the form starts blank.
    FilterEditorVisual(FilterEditorVisualController::FilterCreated onFilterCreated,
                       std::optional<widget_spec::TavroloFilter> initialFilter,
                       int width,
                       FilterValueLookup valueLookup,
                       bool mobile,
                       QWidget *parent = nullptr);

    [[nodiscard]] FilterEditorVisualController *controller() const { return m_controller; }

    // Empty while no metric is chosen or the value does not fit the comparison. FilterInput reads
    // it when switching modes, so a half-finished edit can be carried over.
    [[nodiscard]] std::optional<widget_spec::TavroloFilter> draftFilter() const
    {
        return m_controller->buildDraftFilter();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void syncSuggestions();
    [[nodiscard]] QLineEdit *lineEdit() const;

    FilterEditorVisualController *m_controller;
    kit::TavroloDenseTextField *m_value;
    kit::SizeReveal *m_addReveal;
    QWidget *m_comparison;
    QPointer<QWidget> m_suggestionSurface;
    QPointer<FilterSuggestionList> m_suggestions;
    QWidget *m_loadMore = nullptr;
    int m_width;
};

} // namespace tavrolo::filter_editor
