/*
 * Shows the support conversations in a paged table and opens a chosen one in an overlay dialog,
 * where it can be answered or resolved. Rows and dialog do no work of their own: they emit
 * signals, and the page starts the matching coroutine, which calls the API and then reloads the
 * list. rebuild() draws the table from the conversation list, the page index and the loading and
 * deleting flags, so a change to one of these has to be followed by that call. The page can be
 * destroyed during a wait, so a coroutine that goes on afterwards first tests a QPointer to it.
 */
#include "pages/administration/admin_support_desktop_page.h"

#include "core/detached_task.h"

#include "core/clock.h"
#include "core/log.h"
#include "ui/elided_label.h"
#include "services/auth_service.h"
#include "ui/confirm_dialog.h"
#include "ui/icons.h"
#include "ui/initials_avatar.h"
#include "ui/overlay_dialog.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "core/paging.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/pill.h"
#include "ui/text_label.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The member's initials on a pale club-red disc.
InitialsAvatar* makeSupportAvatar(const QString& initials, int diameter, QWidget* parent)
{
    auto* avatar = new InitialsAvatar(diameter, parent);
    avatar->setPerson(initials, QString());
    avatar->setDiscColor(theme::accentTint);
    avatar->setTextColor(theme::clubRed);
    return avatar;
}

// The status chip: a short bold text on its colour.
Pill* makeSupportChip(const detail::SupportChipLook& look, QWidget* parent)
{
    auto* chip = new Pill(look.text, look.textColor, look.fillColor, parent);
    chip->setObjectName(QStringLiteral("supportStatusChip"));
    chip->setFontPixelSize(11);
    chip->setBold(true);
    // Fixed in both directions, so a layout leaves the chip at the size of its text instead of
    // stretching the coloured fill over the cell.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// Logs a failure that no screen shows. Kept out of the coroutines, whose frames must not hold the
// category's local state.
void supportLog(QtMsgType type, const char* text)
{
    // Two levels are told apart: a warning stays a warning, and any other type is written as
    // information.
    if (type == QtWarningMsg) {
        // The text goes through "%s", so a percent sign in it is printed and not taken as a
        // format.
        qCWarning(lcUi, "%s", text);
    } else {
        qCInfo(lcUi, "%s", text);
    }
}

// Stands in for the e-mail address, in the row and in the dialog, when a conversation has none.
const QString kSupportClub = QStringLiteral("Support club");

// A plain-text label styled by the rule of zelk.qss for its object name.
QLabel* supportText(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setObjectName(objectName);
    // Names, addresses and messages come from members. With the default automatic format a text
    // that looks like HTML would be rendered as such; here it appears exactly as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The body of the table when there is no conversation.
QWidget* makeSupportEmptyState()
{
    // Made without a parent, because rebuild() hands it straight to the table.
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("supportEmptyState"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 48, 24, 48);
    emptyColumn->setSpacing(8);
    auto* icon = new TextLabel(empty);
    icon->setPixmap(icons::pixmap(QStringLiteral("support_agent"), theme::textFaint, 44, empty->devicePixelRatioF()));
    emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    auto* emptyTitle = supportText(QStringLiteral("Aucune demande support pour le moment."),
                                   QStringLiteral("supportEmptyTitle"), empty);
    auto* emptyText = supportText(QStringLiteral("Les nouveaux messages apparaitront ici automatiquement."),
                                  QStringLiteral("supportEmptyText"), empty);
    emptyColumn->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    return empty;
}

// Builds the flat 34 px button used for the row actions and the dialog heading. It has no caption,
// so the tool tip is the one place where its action is put into words.
QToolButton* supportIconButton(const QString& icon, const QString& toolTip, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("supportIconButton"));
    button->setIcon(icons::icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setFixedSize(34, 34);
    return button;
}

// A framed white box of the conversation dialog.
QFrame* supportDialogBox(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("supportDialogBox"));
    return box;
}

// A scroll area that asks for the whole height of its content: the dialog grows with the
// conversation up to its greatest height, and only then does its middle part scroll.
class SupportFittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        // QScrollArea limits its own hint to a fixed number of text lines, which would make a long
        // conversation scroll although the window still has room. The width is kept from that hint
        // and the height is replaced by that of the content.
        const QSize base = QScrollArea::sizeHint();
        if (widget() == nullptr) {
            return base;
        }
        // The frame takes its width at the top and at the bottom. Content of 500 px with a 1 px
        // frame asks for 502 px; without a frame, as in the conversation dialog, it asks for 500
        // px.
        return {base.width(), widget()->sizeHint().height() + 2 * frameWidth()};
    }
};

} // namespace

namespace detail {

// Fills the footer line of the table: with 11, 20 and 43 it reads "Affichage de 11-20 sur 43
// demandes". rebuild() uses it when there is at least one conversation and has a separate text for
// an empty list.
QString supportRangeText(const paging::Slice& slice)
{
    return QStringLiteral("Affichage de %1-%2 sur %3 demandes")
        .arg(slice.firstShown())
        .arg(slice.lastShown())
        .arg(slice.total);
}

// The state comes before the read mark: a resolved conversation shows "RESOLU" even when it was
// never opened, and "LU" or "NON LU" tell apart the open ones. Row and dialog both take their chip
// from here, so they agree for the same summary.
SupportChipLook supportChipLook(SupportConversationState state, bool isRead)
{
    if (state == SupportConversationState::resolved) {
        return {QStringLiteral("RESOLU"), theme::chipResolvedText, theme::chipResolvedFill};
    }
    if (isRead) {
        return {QStringLiteral("LU"), theme::chipReadText, theme::chipReadFill};
    }
    return {QStringLiteral("NON LU"), theme::chipUnreadText, theme::chipUnreadFill};
}

// ---------------------------------------------------------------------------------------------
// Row

SupportConversationRow::SupportConversationRow(const SupportConversationSummary& summary, const QString& age,
                                               bool deleting, const PagedTableCard& table, QWidget* parent)
    : QWidget(parent)
    , m_summary(summary)
{
    setObjectName(QStringLiteral("supportConversationRow"));
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the row when the pointer enters or leaves it, which a hover rule in the
    // style sheet depends on.
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 14, 24, 14);
    row->setSpacing(16);

    auto* who = new QWidget(this);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(12);
    whoRow->addWidget(makeSupportAvatar(summary.initials(), 52, who));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new ::ElidedLabel(summary.name, who);
    m_name->setObjectName(QStringLiteral("supportRowName"));
    m_email = new ::ElidedLabel(summary.email.isEmpty() ? kSupportClub : summary.email, who);
    m_email->setObjectName(QStringLiteral("supportRowEmail"));
    names->addWidget(m_name);
    names->addWidget(m_email);
    whoRow->addLayout(names, 1);

    m_subject = new ::ElidedLabel(summary.subject(), this);
    m_subject->setObjectName(QStringLiteral("supportRowSubject"));

    auto* status = new QWidget(this);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    const SupportChipLook look = supportChipLook(summary.state, summary.isRead);
    m_chip = makeSupportChip(look, status);
    statusRow->addWidget(m_chip);
    // The stretch takes up the rest of the column, so the chip stays at the left edge.
    statusRow->addStretch(1);

    m_age = supportText(age, QStringLiteral("supportRowAge"), this);

    auto* actions = new QWidget(this);
    auto* actionsRow = new QHBoxLayout(actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(2);
    actionsRow->addStretch(1);
    m_view = supportIconButton(QStringLiteral("visibility"), QStringLiteral("Voir"), theme::textDark, actions);
    m_delete = supportIconButton(QStringLiteral("delete"), QStringLiteral("Supprimer"), theme::clubRed, actions);
    // The flag is read once, when the row is made. The page therefore rebuilds its rows both when
    // a deletion starts and when it ends.
    m_delete->setEnabled(!deleting);
    actionsRow->addWidget(m_view);
    actionsRow->addWidget(m_delete);
    // The "Voir" button and a click on the row itself raise the same signal, so the page has a
    // single way of opening a conversation.
    connect(m_view, &QToolButton::clicked, this, &SupportConversationRow::openRequested);
    connect(m_delete, &QToolButton::clicked, this, &SupportConversationRow::deleteRequested);

    // The cells have to stand in the order of the columns given to the table in the page's
    // constructor: user, subject, status, date, actions. A column added there needs its cell here.
    table.layOutCells(row, {who, m_subject, status, m_age, actions});
}

void SupportConversationRow::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes here too.
    event->accept();
}

void SupportConversationRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The position is relative to the row, so a press that is dragged outside and released there
    // opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT openRequested();
        return;
    }
    // The base class ignores the event, which lets the parent have a release that the row does not
    // use, such as one of the right button.
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Conversation dialog

SupportConversationDialog::SupportConversationDialog(const SupportConversationSummary& summary, const QDateTime& now,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_summary(summary)
{
    // The heading and the footer lie directly in the outer column and stay in view; the member,
    // the messages and the reply field lie in the scrolling middle part. The one moment `now`
    // serves all ages shown, so they are consistent with each other.
    setObjectName(QStringLiteral("supportConversationDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 22);
    column->setSpacing(16);

    auto* heading = new QHBoxLayout;
    heading->addWidget(
        supportText(QStringLiteral("Details du message"), QStringLiteral("supportDialogTitle"), this), 1);
    m_menuButton = supportIconButton(QStringLiteral("more_vert"), QStringLiteral("Options"), theme::textMuted, this);
    // A press opens the menu at once, as the button has no action of its own.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // The button does not take ownership of a menu set on it, so the menu gets the button as its
    // parent and is deleted with it.
    auto* menu = new QMenu(m_menuButton);
    m_resolve = menu->addAction(QStringLiteral("Mettre en RESOLU"));
    m_resolve->setData(QStringLiteral("resolved"));
    m_menuButton->setMenu(menu);
    // The dialog reports the wish and stays as it is. The page sends the request and dismisses the
    // dialog once it has succeeded.
    connect(m_resolve, &QAction::triggered, this, &SupportConversationDialog::resolveRequested);
    m_close = supportIconButton(QStringLiteral("close"), QStringLiteral("Fermer"), theme::textMuted, this);
    connect(m_close, &QToolButton::clicked, this, &SupportConversationDialog::close);
    heading->addWidget(m_menuButton);
    heading->addWidget(m_close);
    column->addLayout(heading);

    auto* scroll = new SupportFittingScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the middle part follow the width of the scroll area, so the message texts wrap to it;
    // there is no horizontal scroll bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    theme::setStyleProperty(scroll, "variant", QStringLiteral("transparent"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* middle = new QWidget;
    middle->setObjectName(QStringLiteral("supportDialogMiddle"));
    auto* body = new QVBoxLayout(middle);
    body->setContentsMargins(0, 0, 6, 0);
    body->setSpacing(12);

    // The member.
    auto* member = new QHBoxLayout;
    member->setSpacing(14);
    member->addWidget(makeSupportAvatar(summary.initials(), 54, middle));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new ::ElidedLabel(summary.name, middle);
    name->setObjectName(QStringLiteral("supportDialogName"));
    names->addWidget(name);
    names->addWidget(supportText(summary.email.isEmpty() ? kSupportClub : summary.email,
                                 QStringLiteral("supportDialogEmail"), middle));
    member->addLayout(names, 1);
    auto* statusColumn = new QVBoxLayout;
    statusColumn->setSpacing(4);
    const SupportChipLook look = supportChipLook(summary.state, summary.isRead);
    m_chip = makeSupportChip(look, middle);
    statusColumn->addWidget(m_chip, 0, Qt::AlignRight);
    auto* age = supportText(formatSupportRelativeDate(summary.latest.createdAt, now),
                            QStringLiteral("supportDialogAge"), middle);
    statusColumn->addWidget(age, 0, Qt::AlignRight);
    member->addLayout(statusColumn);
    body->addLayout(member);

    body->addSpacing(4);
    body->addWidget(
        supportText(QStringLiteral("CONVERSATION"), QStringLiteral("supportDialogCaption"), middle));
    // Each message gives one card: a box with its text and, when there is an answer, a second box
    // below it. The cards keep the order of the summary, oldest first.
    for (const SupportMessageEntry& message : summary.messages) {
        auto* card = new QWidget(middle);
        card->setObjectName(QStringLiteral("supportMessageCard"));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(8);
        QFrame* box = supportDialogBox(card);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(16, 12, 16, 14);
        boxColumn->setSpacing(6);
        auto* top = new QHBoxLayout;
        // The author is the name of the whole conversation, taken from its newest message, so
        // older cards show that name too.
        top->addWidget(supportText(summary.name, QStringLiteral("supportMessageAuthor"), box), 1);
        top->addWidget(supportText(formatSupportRelativeDate(message.createdAt, now),
                                   QStringLiteral("supportMessageAge"), box));
        boxColumn->addLayout(top);
        // Trimmed before the test, so a body made of blanks or line breaks also gets the text
        // "Aucun message.".
        const QString text = message.body.trimmed();
        auto* bodyText = supportText(text.isEmpty() ? QStringLiteral("Aucun message.") : text,
                                     QStringLiteral("supportMessageBody"), box);
        bodyText->setWordWrap(true);
        boxColumn->addWidget(bodyText);
        cardColumn->addWidget(box);
        const QString reply = message.adminReply.trimmed();
        if (!reply.isEmpty()) {
            QFrame* replyBox = supportDialogBox(card);
            // Set before the box is first shown, so a style rule that looks at this property
            // applies without polishing the widget again.
            replyBox->setProperty("reply", true);
            auto* replyColumn = new QVBoxLayout(replyBox);
            replyColumn->setContentsMargins(16, 12, 16, 14);
            replyColumn->setSpacing(6);
            replyColumn->addWidget(supportText(QStringLiteral("Reponse admin"),
                                               QStringLiteral("supportReplyHeading"), replyBox));
            auto* replyText = supportText(reply, QStringLiteral("supportReplyText"), replyBox);
            replyText->setWordWrap(true);
            replyColumn->addWidget(replyText);
            auto* indent = new QHBoxLayout;
            // The 32 px at the left set the answer off from the message it belongs to.
            indent->setContentsMargins(32, 0, 0, 0);
            indent->addWidget(replyBox);
            cardColumn->addLayout(indent);
        }
        body->addWidget(card);
        m_cards.append(card);
    }

    body->addSpacing(4);
    body->addWidget(supportText(QStringLiteral("REPONSE"), QStringLiteral("supportDialogCaption"), middle));
    m_reply = new QPlainTextEdit(middle);
    m_reply->setObjectName(QStringLiteral("supportReplyField"));
    m_reply->setPlaceholderText(QStringLiteral("Saisissez votre reponse ici..."));
    // From three to twelve lines, following the text.
    const auto fitReply = [this] {
        const int lineHeight = m_reply->fontMetrics().lineSpacing();
        // The document of a QPlainTextEdit gives its height in lines, not in pixels, so the value
        // can be clamped as a line count. Wrapped lines count as well.
        const int lines = std::clamp(static_cast<int>(m_reply->document()->size().height()), 3, 12);
        // With a line spacing of 17 px, an empty field counts as 3 lines and gets 3 * 17 + 26 = 77
        // px, five lines get 111 px, and from twelve lines on it stays at 230 px and scrolls
        // inside.
        m_reply->setFixedHeight(lines * lineHeight + 26);
    };
    connect(m_reply->document(), &QTextDocument::contentsChanged, this, fitReply);
    // Typing takes away the mark that markReplyMissing() has set, so the field stops looking wrong
    // as soon as the text changes.
    connect(m_reply, &QPlainTextEdit::textChanged, this,
            [this] { theme::setStyleProperty(m_reply, "missing", false); });
    // The signal comes with a change of the text, so the first height has to be set by hand.
    fitReply();
    body->addWidget(m_reply);
    body->addStretch(1);
    // Called once the layout is filled; the scroll area also becomes the owner of the part, which
    // was made without a parent. The call turns on the background fill of its widget, so turning
    // it off has to come after it.
    scroll->setWidget(middle);
    // The scroll area paints its widget's background; the page behind shows through instead.
    middle->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The footer of every dialog: a thin separator, then the outlined and the filled button.
    auto* separator = new QFrame(this);
    separator->setProperty("variant", "dialogSeparator");
    separator->setFrameShape(QFrame::NoFrame);
    separator->setFixedHeight(1);
    column->addWidget(separator);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    footer->addStretch(1);
    m_footerClose = new QPushButton(QStringLiteral("Fermer"), this);
    m_footerClose->setObjectName(QStringLiteral("supportDialogClose"));
    m_footerClose->setProperty("variant", "dialogOutlined");
    m_footerClose->setCursor(Qt::PointingHandCursor);
    // Keeps the Enter key, pressed elsewhere in a dialog window, from triggering the button.
    m_footerClose->setAutoDefault(false);
    m_footerClose->setMinimumHeight(46);
    connect(m_footerClose, &QPushButton::clicked, this, &SupportConversationDialog::close);
    m_send = new QPushButton(QStringLiteral("Repondre"), this);
    m_send->setObjectName(QStringLiteral("supportDialogSend"));
    m_send->setProperty("variant", "dialogFilled");
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setAutoDefault(false);
    m_send->setMinimumHeight(46);
    // setBusy() empties the caption while a reply is on its way. The least width keeps the button
    // from shrinking around the small ring.
    m_send->setMinimumWidth(140);
    // The ring lies inside the button, centred by a layout of its own, and is hidden until
    // setBusy() shows it in place of the caption.
    auto* ring = new ProgressRing(m_send);
    ring->setDiameter(18);
    ring->setStrokeWidth(2.5);
    ring->setColor(Qt::white);
    auto* sendLayout = new QHBoxLayout(m_send);
    sendLayout->setContentsMargins(0, 0, 0, 0);
    sendLayout->addWidget(ring, 0, Qt::AlignCenter);
    ring->hide();
    m_sendProgress = ring;
    connect(m_send, &QPushButton::clicked, this, &SupportConversationDialog::replyRequested);
    footer->addWidget(m_footerClose);
    footer->addWidget(m_send);
    column->addLayout(footer);
}

QString SupportConversationDialog::replyText() const
{
    // The text comes back exactly as typed; sendReply() trims it before testing and sending it.
    return m_reply->toPlainText();
}

void SupportConversationDialog::markReplyMissing()
{
    // The mark stays until the text next changes. The focus goes to the field so that the missing
    // answer can be typed at once.
    theme::setStyleProperty(m_reply, "missing", true);
    m_reply->setFocus(Qt::OtherFocusReason);
}

void SupportConversationDialog::setBusy(bool sendingReply, bool resolving)
{
    // Either action locks the options menu and the close icon. The reply field and both footer
    // buttons are locked by sending alone, so they stay usable while a conversation is being
    // resolved.
    const bool idle = !sendingReply && !resolving;
    m_menuButton->setEnabled(idle);
    m_close->setEnabled(idle);
    m_reply->setEnabled(!sendingReply);
    m_footerClose->setEnabled(!sendingReply);
    m_send->setEnabled(!sendingReply);
    m_send->setText(sendingReply ? QString() : QStringLiteral("Repondre"));
    m_sendProgress->setVisible(sendingReply);
}

void SupportConversationDialog::close()
{
    // Outside an overlay there is nothing to dismiss, and the call does nothing.
    if (OverlayDialog* overlay = OverlayDialog::of(this)) {
        overlay->dismiss();
    }
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// The section

AdminSupportDesktopPage::AdminSupportDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AdminSupportDesktopPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = makeTransparentScrollArea(this);
    outer->addWidget(scroll);

    auto* content = makeScrollContent(scroll);
    content->setObjectName(QStringLiteral("supportContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 12, 24);
    column->setSpacing(6);
    column->addWidget(supportText(QStringLiteral("Support & Aide"), QStringLiteral("supportTitle"), content));
    column->addWidget(
        supportText(QStringLiteral("Gerez les demandes d assistance des membres et du staff technique."),
                    QStringLiteral("supportSubtitle"), content));
    column->addSpacing(18);

    m_table = new PagedTableCard({{QStringLiteral("UTILISATEUR"), 3},
                                  {QStringLiteral("SUJET DU MESSAGE"), 3},
                                  {QStringLiteral("STATUT"), 2},
                                  {QStringLiteral("DATE"), 2},
                                  {QStringLiteral("ACTIONS"), 1, Qt::AlignRight}},
                                 content);
    m_table->pager()->setArrowTexts(QStringLiteral("Precedent"), QStringLiteral("Suivant"));
    m_table->pager()->setCurrentPageAccent(QStringLiteral("clubRed"));
    connect(m_table, &PagedTableCard::pageRequested, this, &AdminSupportDesktopPage::goToPage);
    column->addWidget(m_table);
    column->addStretch(1);
    scroll->setWidget(content);
    // The scroll area paints its widget's background; the page behind shows through instead.
    content->setAutoFillBackground(false);
    // Comes last because it needs the table. It gives the table its first content before any
    // message has been loaded.
    rebuild();
}

AdminSupportDesktopPage::~AdminSupportDesktopPage() = default;

void AdminSupportDesktopPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The load starts with the first show and not in the constructor, so a page that is never
    // opened sends no request. Later shows keep the list as it is.
    if (!m_started) {
        m_started = true;
        detachTask(loadConversations());
    }
}

QList<detail::SupportConversationSummary> AdminSupportDesktopPage::currentPageItems() const
{
    // The page index counts from 0: with ten conversations per page, for instance, index 2 starts
    // at position 20.
    const qsizetype start = qsizetype(m_currentPage) * detail::kSupportPageSize;
    if (start >= m_conversations.size()) {
        return {};
    }
    // mid() stops at the end of the list, so the last page may hold fewer conversations.
    return m_conversations.mid(start, detail::kSupportPageSize);
}

QList<detail::SupportConversationRow*> AdminSupportDesktopPage::rows() const
{
    QList<detail::SupportConversationRow*> out;
    for (QWidget* row : m_table->rowLines()) {
        // A line of the table that is not a conversation row is left out.
        if (auto* conversation = qobject_cast<detail::SupportConversationRow*>(row)) {
            out.append(conversation);
        }
    }
    return out;
}

void AdminSupportDesktopPage::goToPage(int page)
{
    const int total = static_cast<int>(m_conversations.size());
    // The page count does not depend on the page asked for, so 0 is passed to get it. A request
    // outside the range, or for the page already shown, changes nothing and spares a rebuild.
    if (total == 0 || page < 0 || page >= paging::slice(total, detail::kSupportPageSize, 0).pageCount ||
        page == m_currentPage) {
        return;
    }
    m_currentPage = page;
    rebuild();
}

// Draws the table again from the page's fields, with new rows each time. Loading comes before the
// empty state, so a first load shows the ring and not the text about missing requests.
void AdminSupportDesktopPage::rebuild()
{
    const int total = static_cast<int>(m_conversations.size());
    const QList<detail::SupportConversationSummary> items = currentPageItems();
    // Read once for all rows, so two messages of the same time show the same age.
    const QDateTime now = Clock::now();
    QList<QWidget*> rows;
    for (const detail::SupportConversationSummary& summary : items) {
        auto* row = new detail::SupportConversationRow(summary,
                                                       detail::formatSupportRelativeDate(summary.latest.createdAt, now),
                                                       m_deleting, *m_table, m_table->rowParent());
        // Each handler holds its own copy of the summary, so it does not depend on the list, which
        // a reload may replace in the meantime.
        connect(row, &detail::SupportConversationRow::openRequested, this,
                [this, summary] { detachTask(openConversationDialog(summary)); });
        connect(row, &detail::SupportConversationRow::deleteRequested, this,
                [this, summary] { detachTask(confirmDeleteConversation(summary)); });
        rows.append(row);
    }
    if (m_loading) {
        // These rows have not been handed to the table yet, so they have to be deleted here;
        // otherwise they would stay behind as children of its row parent.
        qDeleteAll(rows);
        m_table->showProgress(theme::clubRed);
    } else if (total == 0) {
        m_table->showEmptyState(makeSupportEmptyState());
    } else {
        m_table->setRowLines(rows);
    }
    // Also computed for an empty list, because the pager below needs its counts in either case.
    const paging::Slice slice = paging::slice(total, detail::kSupportPageSize, m_currentPage);
    m_table->footerLabel()->setText(total == 0 ? QStringLiteral("Aucune demande support.")
                                               : detail::supportRangeText(slice));
    m_table->pager()->setPages(slice.pageCount, slice.pageIndex);
    // No page buttons without a page.
    m_table->pager()->setVisible(total > 0);
}

void AdminSupportDesktopPage::refreshDialog()
{
    // The flags belong to the page and outlive a dialog; with no dialog open there is nothing to
    // update.
    if (m_dialog) {
        m_dialog->setBusy(m_sendingReply, m_resolving);
    }
}

void AdminSupportDesktopPage::notifyChanged()
{
    Q_EMIT changed();
}

// Loads the whole list again and shows it. It runs at the first show and after a reply, a
// resolution or a deletion, and it keeps a loading failure to itself, so those callers can go on
// to their own last steps.
QCoro::Task<> AdminSupportDesktopPage::loadConversations()
{
    QPointer<AdminSupportDesktopPage> self(this);
    m_loading = true;
    rebuild();
    // A local copy, so that the wait does not reach into the page, which may be gone by then.
    ApiService api = m_api;
    QList<detail::SupportConversationSummary> conversations;
    try {
        const QList<SupportMessageEntry> messages = co_await detail::loadSupportMessagesWithFallback(api);
        // Inside the same try, because reading the seen times can throw SettingsError; that ends
        // like a failed request, with an empty list.
        conversations = detail::buildSupportConversations(messages);
    } catch (...) {
        // Shown as the empty table, without a notice.
        supportLog(QtInfoMsg, "The support messages could not be loaded");
        conversations.clear();
    }
    // Nothing of the page may be touched before this test, as it may have been destroyed during
    // the wait.
    if (!self) {
        co_return;
    }
    // The new list goes in first, because the page index below is fitted to its size: standing on
    // index 4 when only four pages are left gives index 3.
    self->m_conversations = std::move(conversations);
    // A shorter list keeps the page when it still exists, else shows the last one.
    self->m_currentPage =
        paging::slice(static_cast<int>(self->m_conversations.size()), detail::kSupportPageSize, self->m_currentPage)
            .pageIndex;
    // Cleared before rebuild(), which would otherwise show the ring again instead of the rows.
    self->m_loading = false;
    self->rebuild();
    // Sent after a failed load as well, so it tells that loading has ended and not that it has
    // succeeded.
    Q_EMIT self->conversationsLoaded();
}

QCoro::Task<> AdminSupportDesktopPage::markConversationAsRead(detail::SupportConversationSummary summary)
{
    // Throws when the preferences cannot be written: the conversation then stays unread.
    QPointer<AdminSupportDesktopPage> self(this);
    // The write is awaited first and the page is tested after it, in this order. A message without
    // a readable time gives false: the list stays as it is and no change is reported.
    if (!co_await detail::markSupportConversationSeen(summary) || !self) {
        co_return;
    }
    for (detail::SupportConversationSummary& conversation : m_conversations) {
        // Found again by its key, because the list may have been reloaded during the wait and a
        // remembered position could then mean another conversation.
        if (conversation.key == summary.key) {
            conversation = conversation.copyWith();
        }
    }
    rebuild();
    notifyChanged();
}

QCoro::Task<> AdminSupportDesktopPage::openConversationDialog(detail::SupportConversationSummary summary)
{
    QPointer<AdminSupportDesktopPage> self(this);
    // Opening an unread conversation first stores its seen time; one already read goes straight to
    // the dialog. When the newest message has no readable time nothing is stored, but the dialog
    // opens all the same.
    if (!summary.isRead) {
        try {
            co_await markConversationAsRead(summary);
        } catch (...) {
            supportLog(QtWarningMsg, "The seen time of a support conversation could not be written");
            co_return;
        }
        if (!self) {
            co_return;
        }
    }
    // The dialog shows the summary as it was chosen (an unread one still reads "NON LU").
    auto* dialog = new detail::SupportConversationDialog(summary, Clock::now());
    // Set before refreshDialog(), which works on this field.
    m_dialog = dialog;
    connect(dialog, &detail::SupportConversationDialog::replyRequested, this,
            [this] { detachTask(sendReply()); });
    connect(dialog, &detail::SupportConversationDialog::resolveRequested, this,
            [this] { detachTask(resolveConversation()); });
    // Takes over the busy flags, so a dialog opened while an earlier action is still running
    // starts out locked accordingly.
    refreshDialog();
    OverlayDialog::Options options;
    options.maxWidth = 640;
    // A share of the height available: of 1000 px the dialog takes at most 860 px.
    options.maxHeightFactor = 0.86;
    options.barrierColor = theme::withAlpha(theme::shadow, 115); // black at 45 %
    // The dialog scrolls its middle part itself; scrolling the whole of it would carry the heading
    // and the footer away.
    options.scrollable = false;
    options.cornerRadius = 24;
    co_await OverlayDialog::show(this, dialog, options);
}

QCoro::Task<> AdminSupportDesktopPage::sendReply()
{
    // The flag stays set until the reload after a reply has ended, so a second click cannot send
    // the same answer twice.
    if (m_sendingReply || !m_dialog) {
        co_return;
    }
    QPointer<detail::SupportConversationDialog> dialog = m_dialog;
    const QString reply = dialog->replyText().trimmed();
    if (reply.isEmpty()) {
        dialog->markReplyMissing();
        SnackBarHost::show(QStringLiteral("Reponse requise."));
        co_return;
    }
    // The reference is read before the first wait, and what the request needs is copied into
    // strings of this coroutine.
    const std::optional<AuthUser>& user = FirebaseAuth::instance().currentUser();
    const QString uid = user ? user->uid : QString();
    QString name = user ? user->displayName.trimmed() : QString();
    // An administrator without a display name, or with one made of blanks, answers as "Admin".
    if (name.isEmpty()) {
        name = QStringLiteral("Admin");
    }
    const QString email = user ? user->email : QString();
    // The answer is attached to the newest message of the conversation as the dialog holds it.
    const QString messageId = dialog->summary().latest.id;
    ApiService api = m_api;
    // Every argument is a named value: no temporary lives across the wait.
    QCoro::Task<> request = api.replySupportMessage(messageId, reply, uid, name, email);
    const QString done = QStringLiteral("Reponse envoyee.");
    co_await finishDialogAction(std::move(request), &AdminSupportDesktopPage::m_sendingReply, done);
}

// The common course of replying and resolving. `busy` points to the flag of the action,
// m_sendingReply or m_resolving, which is set here and cleared at the end, after success and
// failure alike.
QCoro::Task<> AdminSupportDesktopPage::finishDialogAction(QCoro::Task<> request, bool AdminSupportDesktopPage::*busy,
                                                          QString doneNotice)
{
    QPointer<AdminSupportDesktopPage> self(this);
    // Remembered now, because m_dialog may stand for another dialog by the time the answer
    // arrives.
    QPointer<detail::SupportConversationDialog> dialog = m_dialog;
    this->*busy = true;
    refreshDialog();
    bool failed = false;
    try {
        // A QCoro task starts running when it is called, so the request is already under way; this
        // waits for its end and brings out its failure.
        co_await std::move(request);
    } catch (...) {
        // Only noted here, because the page has to be tested before a notice or a reload,
        // whichever way the request ended.
        failed = true;
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        // The dialog stays open with what was typed, so the action can be repeated.
        SnackBarHost::show(QStringLiteral("Erreur API."));
    } else if (dialog && OverlayDialog::of(dialog) != nullptr && !OverlayDialog::of(dialog)->isFinished()) {
        // Dismissed before the reload, so the table with its progress ring is in view while the
        // new list arrives.
        OverlayDialog::of(dialog)->dismiss();
        co_await self->loadConversations();
        // The reload is a wait of its own, so the page has to be tested again.
        if (self) {
            self->notifyChanged();
            SnackBarHost::show(doneNotice);
        }
    }
    if (self) {
        // Cleared after the reload and not right after the request, so the action cannot be
        // started again on a list that is about to be replaced.
        self->*busy = false;
        self->refreshDialog();
    }
}

QCoro::Task<> AdminSupportDesktopPage::resolveConversation()
{
    if (!m_dialog) {
        co_return;
    }
    QPointer<detail::SupportConversationDialog> dialog = m_dialog;
    const QString uid = dialog->summary().uid.trimmed();
    // A conversation keyed by e-mail or by message has no member to close.
    if (uid.isEmpty() || m_resolving) {
        co_return;
    }
    ApiService api = m_api;
    // Closes by the member's uid and not by a message id, so the request is about the conversation
    // as a whole.
    QCoro::Task<> request = api.closeSupportConversation(uid);
    const QString done = QStringLiteral("Conversation resolue.");
    co_await finishDialogAction(std::move(request), &AdminSupportDesktopPage::m_resolving, done);
}

QCoro::Task<> AdminSupportDesktopPage::confirmDeleteConversation(detail::SupportConversationSummary summary)
{
    const QString uid = summary.uid.trimmed();
    // Messages are deleted by the member's uid. A conversation keyed by e-mail or by message has
    // none, so the notice comes before any question is asked.
    if (uid.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Suppression impossible pour ce message."));
        co_return;
    }
    QPointer<AdminSupportDesktopPage> self(this);
    const QString question =
        QStringLiteral("Supprimer definitivement la conversation de ") + summary.name + QStringLiteral(" ?");
    const bool confirmed = co_await ConfirmDialog::ask(this, QStringLiteral("Supprimer la conversation"), question);
    // Tested after the answer, because the page may have gone or another deletion may have started
    // while the question was open.
    if (!confirmed || !self || self->m_deleting) {
        co_return;
    }
    self->m_deleting = true;
    // Draws the rows again with their delete buttons disabled.
    self->rebuild();
    ApiService api = self->m_api;
    bool failed = false;
    try {
        co_await api.deleteSupportMessages(uid);
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        SnackBarHost::show(QStringLiteral("Erreur API."));
    } else {
        // The flag is still set during this reload, so the new rows first appear with their delete
        // buttons disabled.
        co_await self->loadConversations();
        if (self) {
            self->notifyChanged();
            SnackBarHost::show(QStringLiteral("Conversation supprimee."));
        }
    }
    if (self) {
        self->m_deleting = false;
        // Enables the delete buttons again, after a failure too, so the deletion can be repeated.
        self->rebuild();
    }
}
