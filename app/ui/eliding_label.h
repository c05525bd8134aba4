#pragma once

#include <QLabel>

// A one-line label that ends its text with an ellipsis when it has less room than the text needs,
// and can shrink below its text's width. text() keeps the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
