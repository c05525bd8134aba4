#pragma once

#include <QLabel>

// A one-line label that cuts its text with an ellipsis when it gets less room than the text
// needs (names in table cells, titles in narrow cards). text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // Whether the text is cut at the present width.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
