#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>

class QLabel;
class QPushButton;

// Stands in for a screen of the application that is not built yet: it shows the screen's name and
// the inputs it received, so the screens that open it can be followed and tested. Embedded forms
// sit inside their opener; page forms have a "Retour" button that closes the page.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    enum class Form { Embedded, Page };

    PlaceholderScreen(QString screenName, QString headline, Form form, QWidget* parent = nullptr);

    const QString& screenName() const { return m_screenName; }
    Form form() const { return m_form; }
    // How many times the opener handed its inputs again after creating the screen.
    int rebuildCount() const { return m_rebuildCount; }
    // The page form's close button (null when embedded).
    QPushButton* backButton() const { return m_back; }
    // The lines describing the inputs, as shown.
    QStringList detailLines() const;

protected:
    void noteRebuild() { ++m_rebuildCount; }
    void setDetails(const QStringList& lines);
    // Closes the page form (pops it from its navigator) with `result`.
    void closePage(std::any result = {});
    // What "Retour" gives back to the opener; nothing by default.
    virtual std::any backResult() const { return {}; }

    void paintEvent(QPaintEvent* event) override;

private:
    QString m_screenName;
    Form m_form;
    int m_rebuildCount = 0;
    QLabel* m_details;
    QPushButton* m_back = nullptr;
};

// "oui" or "non", for the detail lines.
QString placeholderFlag(bool value);
