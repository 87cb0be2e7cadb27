#pragma once

#include <QString>
#include <QWidget>

namespace tavrolo::integrations {

/// The overview block of a provider page's connection section: a title, an info box of what the
/// connection may access, what data it brings and a quiet note.
class IntegrationOverviewSection final : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;
        QString accessLabel;
        QString accessText;
        QString dataTitle;
        QString dataText;
        QString overviewNote;
    };

    explicit IntegrationOverviewSection(Texts texts, QWidget *parent = nullptr);

    [[nodiscard]] const Texts &texts() const { return m_texts; }

private:
    Texts m_texts;
};

} // namespace tavrolo::integrations
