#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "screens/agent_chat/ui/attachment_picker_controller.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloTextField;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::agent_chat {

class AgentAttachmentList;

/// What a picker needs: the search of stored items, the clock of its search delay and where
/// the ticked items go.
struct AttachmentPickerOptions
{
    AttachmentPickerController::SearchLoader loader;
    std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected{};
    std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared();
};

/// The picker of stored items to attach to a message: a kind, its items (searched and paged)
/// with tick boxes, the ticked items and the button that hands them over. Both forms share
/// it; they differ in frame, sizes and texts.
class AgentAttachmentPicker : public QWidget
{
    Q_OBJECT

public:
    enum class Form { popup, sheet };

    [[nodiscard]] AttachmentPickerController &controller() const { return *m_controller; }

    [[nodiscard]] Form form() const { return m_form; }

    /// Hands the ticked items over and closes the picker; nothing while none is ticked.
    void addSelected();

protected:
    AgentAttachmentPicker(Form form, AttachmentPickerOptions options, QWidget *parent);

private:
    void sync();
    void syncSelected();
    void syncListArea();
    void syncAttachButton();
    [[nodiscard]] QWidget *makeNoKindState() const;
    [[nodiscard]] QWidget *makeErrorState(const QString &message);
    [[nodiscard]] QWidget *makeEmptyState() const;
    [[nodiscard]] std::vector<QWidget *> detailWidgets(const AgentAttachment &item) const;
    [[nodiscard]] std::optional<std::vector<QWidget *>>
    tagWidgets(const AgentAttachment &item) const;
    void replaceListArea(QWidget *content);

    Form m_form;
    std::function<void(std::vector<AgentAttachment>)> m_onSelected;
    AttachmentPickerController *m_controller;
    kit::TavroloDropdownButton<AgentAttachmentType> *m_kind = nullptr;
    QVBoxLayout *m_controls = nullptr;
    kit::TavroloTextField *m_search = nullptr;
    std::optional<AgentAttachmentType> m_searchKind;
    QWidget *m_selectedBox = nullptr;
    QVBoxLayout *m_listSlot = nullptr;
    QWidget *m_listContent = nullptr;
    AgentAttachmentList *m_list = nullptr;
    QVBoxLayout *m_footer = nullptr;
    QWidget *m_footerBar = nullptr;
    QWidget *m_attach = nullptr;
    std::vector<QString> m_shownSelection;
    int m_shownAttachCount = -1;
};

/// The desktop form, the content of a popup under the composer's attach chip; 420 wide.
class AgentAttachmentPopupContent final : public AgentAttachmentPicker
{
    Q_OBJECT

public:
    static constexpr int popupWidth = 420;
    static constexpr int maxHeight = 520;
    static constexpr int listHeight = 260;
    /// The overlay group of the popup and the kind selector's list inside it.
    static constexpr auto surfaceGroup = "attachment-picker";

    explicit AgentAttachmentPopupContent(AttachmentPickerOptions options,
                                         QWidget *parent = nullptr);

    /// Opens the popup 4 below the chip and resolves when it has closed.
    static QCoro::Task<void> open(QWidget *attachChip, AttachmentPickerOptions options);
};

/// The phone form, filling a page sheet titled "Attach data".
class AgentAttachmentBottomSheet final : public AgentAttachmentPicker
{
    Q_OBJECT

public:
    explicit AgentAttachmentBottomSheet(AttachmentPickerOptions options, QWidget *parent = nullptr);

    /// Opens the sheet over the context's window and resolves when it has closed.
    static QCoro::Task<void> open(QWidget *context, AttachmentPickerOptions options);
};

} // namespace tavrolo::agent_chat
