#pragma once

#include "screens/common_components/filter_editor/filter_input_controller.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace tavrolo::kit {
class SizeReveal;
class TavroloDenseTextField;
} // namespace tavrolo::kit

namespace tavrolo::filter_editor {

class FilterAddChip;
class FilterChipFlow;
class FilterEditorVisual;
class FilterSuggestionList;
class TavroloFilterChip;

/// The one editor of a filter list: the filters as chips, a text mode with the one-line syntax
/// and suggestions, and a visual mode. Hands the whole list to onFiltersChanged after each change.
class FilterInput final : public QWidget
{
    Q_OBJECT

public:
    /// valueLookup: none asks the registry's value-suggestions provider.
    FilterInput(FilterInputController::Filters initialFilters,
                FilterInputController::FiltersChanged onFiltersChanged,
                FilterValueLookup valueLookup = {},
                QWidget *parent = nullptr);

    [[nodiscard]] FilterInputController *controller() const { return m_controller; }

    [[nodiscard]] QLineEdit *lineEdit() const;

    [[nodiscard]] FilterSuggestionList *suggestionList() const { return m_suggestions; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTextRow();
    void rebuildInput();
    void syncChips();
    void syncField();
    void syncSuggestions();
    void openSuggestionSurface();
    void showFilterMenu();
    [[nodiscard]] bool isMobile() const;
    [[nodiscard]] QWidget *modeLink();

    FilterValueLookup m_valueLookup;
    FilterInputController *m_controller;
    QVBoxLayout *m_column;
    QWidget *m_inputArea;
    kit::TavroloDenseTextField *m_field = nullptr;
    kit::SizeReveal *m_saveReveal = nullptr;
    QWidget *m_textRow = nullptr;
    QPointer<FilterEditorVisual> m_visual;
    QPointer<FilterSuggestionList> m_suggestions;
    QPointer<QWidget> m_suggestionSurface;
    FilterChipFlow *m_chips;
    QHash<QString, QPointer<TavroloFilterChip>> m_chipById;
    QPointer<FilterAddChip> m_addChip;
    bool m_builtMobile = false;
    bool m_builtTextMode = true;
    bool m_builtSectionOpen = false;
};

/// The help text of the filter syntax.
[[nodiscard]] QString filterSyntaxHelpText();

} // namespace tavrolo::filter_editor
