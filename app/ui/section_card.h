#pragma once

#include "ui/card_frame.h"

#include <QString>

class QLabel;
class QVBoxLayout;

// A light rounded card (the shared card surface) over a dark page background: a bold heading, an optional sentence under it
// and the card's own content below.
//
//   auto* card = new SectionCard(QStringLiteral("Composer un message"), QStringLiteral("Choisis ..."));
//   card->body()->addWidget(field);
class SectionCard : public CardFrame {
    Q_OBJECT
public:
    explicit SectionCard(const QString& title, const QString& subtitle = QString(), QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    // Null when the card has no sentence.
    QLabel* subtitleLabel() const { return m_subtitle; }
    // Where the content goes, under the heading.
    QVBoxLayout* body() const { return m_body; }

private:
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    QVBoxLayout* m_body;
};
