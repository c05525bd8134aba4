#pragma once

#include <QString>

class QLineEdit;
class QWidget;
class IconButton;

// The white pill-shaped search field of the full-screen pages' title bars, with its close button.
// It starts hidden; the page shows it in place of its search button.
//
//   const SearchPill pill = makeSearchPill(bar, QStringLiteral("Rechercher un joueur"), QStringLiteral("Fermer"));
//   row->addWidget(pill.box);
struct SearchPill {
    QWidget* box = nullptr;
    QLineEdit* field = nullptr;
    IconButton* close = nullptr;
};

SearchPill makeSearchPill(QWidget* parent, const QString& placeholder, const QString& closeToolTip);
