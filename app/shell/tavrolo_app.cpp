#include "shell/tavrolo_app.h"

#include "shell/loading_placeholder.h"

#include <QVBoxLayout>

namespace tavrolo::shell {

TavroloApp::TavroloApp(std::optional<QString> windowId,
                       nlohmann::ordered_json windowArgs,
                       QWidget *parent)
    : QWidget(parent)
    , m_windowId(std::move(windowId))
    , m_windowArgs(std::move(windowArgs))
{
    setObjectName(QStringLiteral("tavroloApp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoadingPlaceholder(this));
}

} // namespace tavrolo::shell
