#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The confirmation of a destructive action: a small card with a title, a sentence, "Annuler" and
// a filled club-red button ("Supprimer" by default). Awaited, never exec()'d:
//
//   if (!co_await ConfirmDialog::ask(this, QStringLiteral("Supprimer cette equipe ?"), sentence)) {
//       co_return;                          // "Annuler", the backdrop, Escape or the window gone
//   }
//   if (!self) co_return;                   // the caller may have gone meanwhile
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel,
                  QWidget* parent = nullptr);

    // Yields true only when the confirm button was pressed.
    static QCoro::Task<bool> ask(QWidget* host, QString title, QString text,
                                 QString confirmLabel = QStringLiteral("Supprimer"));

    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
};
