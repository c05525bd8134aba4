#pragma once

#include "services/live_match_model.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class Pill;

// The parts of the live match screen, each drawn from the values it is given.
namespace detail::live_page {

// Colour of an event on the timeline.
QColor eventColor(const live_match::LiveEvent& event);
// Text and colour of the status badge.
QString statusBadgeText(live_match::MatchStatus status);
QColor statusBadgeColor(live_match::MatchStatus status);

// A team's logo in a circle above its name. The club logo stands in for a missing or unreadable
// picture.
class TeamBlock : public QWidget {
    Q_OBJECT
public:
    explicit TeamBlock(QWidget* parent = nullptr);
    void setTeam(const QString& name, const std::optional<QString>& logoUrl, bool useClubLogo);
    QString teamName() const;
    // Whether the club logo is drawn (no address, or it could not be loaded).
    bool showsClubLogo() const { return m_logo.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name;
    QString m_logoUrl;
    QImage m_logo;
    quint64 m_generation = 0;
};

// A small pill-shaped button on the header: translucent white, white outline and label.
class MiniStatusButton : public QPushButton {
    Q_OBJECT
public:
    MiniStatusButton(const QString& label, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The header: both teams, the status badge, the score, the clock and the status buttons, on a
// gradient from the club red to the navy; the date text and an error under them.
class HeaderCard : public QWidget {
    Q_OBJECT
public:
    explicit HeaderCard(QWidget* parent = nullptr);

    TeamBlock* leftTeam() const { return m_left; }
    TeamBlock* rightTeam() const { return m_right; }
    void setStatus(live_match::MatchStatus status);
    void setScore(int left, int right);
    void setClock(const QString& text);
    void setDateText(const QString& text);
    void setError(const std::optional<QString>& error);
    QString scoreText() const;
    QString clockText() const;
    QString badgeText() const;
    QString dateText() const;
    // The row the status buttons go in.
    QHBoxLayout* statusButtons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TeamBlock* m_left;
    TeamBlock* m_right;
    Pill* m_badge;
    QLabel* m_score;
    QLabel* m_clock;
    QHBoxLayout* m_buttons;
    QLabel* m_date;
    QLabel* m_error;
};

// A white rounded chip of a reporter panel.
class ActionChip : public QPushButton {
    Q_OBJECT
public:
    ActionChip(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A white card: a dot in the team's accent and its name, then its chips in a row that scrolls
// sideways.
class ReporterPanel : public QWidget {
    Q_OBJECT
public:
    ReporterPanel(const QString& teamName, const QColor& accent, const QList<QWidget*>& chips,
                  QWidget* parent = nullptr);
    QString teamName() const { return m_teamName; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_teamName;
    QColor m_accent;
};

// The 18 by 18 pale red pill with a cross that deletes an event.
class DeleteEventButton : public QPushButton {
    Q_OBJECT
public:
    explicit DeleteEventButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_icon;
};

// The framed title and detail of one event; `onDelete` adds the delete button beside the title.
class TimelineEventBubble : public QWidget {
    Q_OBJECT
public:
    TimelineEventBubble(const live_match::LiveEvent& event, bool alignRight, bool withDelete,
                        QWidget* parent = nullptr);
    DeleteEventButton* deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    DeleteEventButton* m_delete = nullptr;
};

// One line of the timeline: home events on the left, the minute in the middle, away events on the
// right.
class TimelineEventRow : public QWidget {
    Q_OBJECT
public:
    TimelineEventRow(const live_match::LiveEvent& event, bool withDelete, QWidget* parent = nullptr);
    TimelineEventBubble* bubble() const { return m_bubble; }

Q_SIGNALS:
    void deleteRequested();

private:
    TimelineEventBubble* m_bubble;
};

} // namespace detail::live_page
