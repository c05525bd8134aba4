/*
 * Builds the small widgets the calendar dialogs share and reads shown days back out of them.
 * makeDayBoxes() fills a holder with boxes from makeDayBox(), and dayBoxTexts() later finds those
 * boxes by their object name. That name is the only link between building and reading.
 */
#include "pages/calendar/calendar_dialog_parts.h"

#include "core/calendar_dates.h"
#include "ui/admin_dialogs.h"
#include "ui/icons.h"
#include "ui/flow_layout.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace calendar_parts {

namespace {
const char* const kDayBoxName = "calendarDayBox";
} // namespace

QLabel* makeDayBox(QDate day, QWidget* parent)
{
    auto* box = new TextLabel(calendar::formatDisplayDate(day), parent);
    box->setObjectName(QString::fromLatin1(kDayBoxName));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QWidget* makeDayBoxes(const QList<QDate>& days, const QString& emptyText, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    // With no days a plain column holds one wrapping label. Its object name differs from the day
    // boxes' name, so dayBoxTexts() gives an empty list here rather than the placeholder text.
    if (days.isEmpty()) {
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* empty = new TextLabel(emptyText, holder);
        empty->setObjectName(QStringLiteral("calendarNoDayBox"));
        empty->setWordWrap(true);
        layout->addWidget(empty);
        return holder;
    }
    auto* flow = new FlowLayout(holder, 8, 8);
    for (const QDate& day : days) {
        flow->addWidget(makeDayBox(day, holder));
    }
    return holder;
}

QToolButton* makeRoundIconButton(char16_t glyph, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QString(QChar(glyph)));
    button->setFont(::icons::font(22));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setFixedSize(36, 36);
    button->setProperty("variant", "calendarRoundButton");
    return button;
}

QStringList dayBoxTexts(const QWidget* widget)
{
    QStringList texts;
    // findChildren() searches nested children too, so `widget` may be a whole dialog and not just
    // the holder.
    for (const QLabel* label : widget->findChildren<QLabel*>(QString::fromLatin1(kDayBoxName))) {
        texts.append(label->text());
    }
    return texts;
}

} // namespace calendar_parts
