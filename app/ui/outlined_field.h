#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// An input field's frame: a white box with a thin light outline that turns to the club red and
// thickens while the editor inside has the focus, and the field's label above the editor.
//
//   auto* title = new QLineEdit;
//   layout->addWidget(new OutlinedField(QStringLiteral("Titre"), title));
class OutlinedField : public QWidget {
    Q_OBJECT
public:
    // Takes `editor` (a line edit, a text edit, a combo box, ...) as its child.
    OutlinedField(const QString& label, QWidget* editor, QWidget* parent = nullptr);

    QWidget* editor() const { return m_editor; }
    QLabel* label() const { return m_label; }
    bool isFocused() const { return m_focused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateFocus();

    QLabel* m_label;
    QWidget* m_editor;
    bool m_focused = false;
};
