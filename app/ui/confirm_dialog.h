#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The confirmation of a destructive action: a title, a sentence and the buttons "Annuler" and a
// filled confirm button ("Supprimer" by default), over the window in the shared overlay frame.
// A click outside, Escape and "Annuler" answer no.
//
//   if (!co_await ConfirmDialog::ask(this, "Supprimer la transaction", text)) co_return;
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel,
                  QWidget* parent = nullptr);

    // Shows the dialog over the window of `host`; true only for the confirm button.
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
