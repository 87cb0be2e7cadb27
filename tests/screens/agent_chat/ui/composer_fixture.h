/*
 * Hosts one composer at the bottom of a shown window and plays the host around it, so tests can
 * type, press keys and inspect chips. makeComposer fills in callbacks that record sent texts and
 * attachment ids; with hostKeepsAttachments set, changes to the pending list are passed back to
 * the composer through syncPending. Call makeComposer before the helpers that type, focus or look
 * up children, as they use the composer unchecked.
 */
#pragma once

#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "ui_kit/kit/wrap_row.h"

#include <QApplication>
#include <QTest>

namespace tavrolo::agent_chat::composer_test {

/// A shown composer in a window of a chosen width, over its own registry, recording what its
/// host is told. `hostKeepsAttachments` plays a host that lists every attachment it is given.
class ComposerFixture : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        window.resize(1000, 400);
        window.show();
        // Keyboard focus only takes effect in the active window, which focusField depends on.
        QApplication::setActiveWindow(&window);
    }

    void TearDown() override
    {
        // The composer goes first because it was given a pointer to services, and members are
        // destroyed in reverse order: left to its parent window, it would outlive the registry.
        delete composer;
        composer = nullptr;
        ThemedTest::TearDown();
    }

    // Replaces any earlier composer, but keeps the recorded lists and pending. The registry and
    // send callback are always overwritten, while attachment callbacks supplied by the test win,
    // and then nothing is recorded for them here.
    void makeComposer(AgentChatInputOptions options)
    {
        delete composer;
        options.services = &services;
        options.onSendMessage = [this](const QString &text) { sent << text; };
        if (!options.onRemoveAttachment) {
            options.onRemoveAttachment = [this](const QString &id) {
                removed << id;
                std::erase_if(pending, [&id](const AgentAttachment &a) { return a.id() == id; });
                if (hostKeepsAttachments)
                    syncPending();
            };
        }
        if (!options.onAttachmentsAdded) {
            options.onAttachmentsAdded = [this](const std::vector<AgentAttachment> &added) {
                for (const AgentAttachment &attachment : added) {
                    addedIds << attachment.id();
                    pending.push_back(attachment);
                }
                if (hostKeepsAttachments)
                    syncPending();
            };
        }
        // Copied before the move below, so that syncPending can later resend the same callbacks
        // and settings.
        current = options;
        composer = new AgentChatInputWidget(std::move(options), nullptr, &window);
        composer->setGeometry(0, window.height() - 160, window.width(), 160);
        composer->show();
        QApplication::processEvents();
    }

    // Replaces the whole attachment list with pending. Attachments passed to makeComposer are not
    // copied there, so a test that starts with some has to put them in pending as well.
    void syncPending()
    {
        AgentChatInputOptions options = current;
        options.attachments = pending;
        current = options;
        composer->setOptions(std::move(options));
    }

    void type(const QString &text) { QTest::keyClicks(composer->field(), text); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(composer->field(), key, modifiers);
    }

    void focusField()
    {
        composer->field()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    template<typename T = QWidget>
    [[nodiscard]] T *child(const char *name) const
    {
        return composer->findChild<T *>(QString::fromUtf8(name));
    }

    /// The object names of the toolbar's chips, left to right.
    [[nodiscard]] QStringList chipNames() const
    {
        QStringList names;
        // Only direct children count, which leaves out widgets nested inside a chip.
        for (const QWidget *chip :
             composer->chipGroup()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            names << chip->objectName();
        return names;
    }

    QWidget window;
    runtime::ServiceRegistry services;
    AgentChatInputWidget *composer = nullptr;
    AgentChatInputOptions current;
    QStringList sent;
    QStringList addedIds;
    QStringList removed;
    std::vector<AgentAttachment> pending;
    bool hostKeepsAttachments = false;
};

} // namespace tavrolo::agent_chat::composer_test
