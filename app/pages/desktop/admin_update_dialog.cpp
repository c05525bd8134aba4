/*
 * Builds the update prompt's card once, from an AppUpdateInfo, and separately opens the
 * installer's link. The card never launches anything itself: each button hands a choice string to
 * the overlay around the card, which closes with it. openUpdateInstaller is a free coroutine that
 * shares no state with the card; it checks the address, launches it and turns each outcome into a
 * text, where an empty one means success.
 */
#include "pages/desktop/admin_update_dialog.h"

#include "services/url_launcher.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace detail {

namespace {

QLabel* textLabel(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color,
                  QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    // Version strings and release notes arrive as data, so plain text is forced: a note containing
    // markup shows its characters instead of being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Looks the overlay up from the card at click time, so the card keeps no pointer to it. On a card
// that sits in no overlay the click does nothing.
void closeOverlay(QWidget* card, const QString& choice)
{
    if (OverlayDialog* overlay = OverlayDialog::of(card)) {
        overlay->accept(choice);
    }
}

} // namespace

AdminUpdateDialog::AdminUpdateDialog(const AppUpdateInfo& info, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("adminUpdateDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 26, 28, 22);
    column->setSpacing(0);

    m_title = textLabel(QStringLiteral("Mise a jour disponible"), 20, QFont::Bold, theme::textDark, this);
    m_title->setObjectName(QStringLiteral("updateDialogTitle"));
    column->addWidget(m_title);
    column->addSpacing(18);

    auto* content = new QWidget(this);
    // The fixed width gives the word-wrapping labels a definite line length, so a long note grows
    // downwards and does not widen the card.
    content->setFixedWidth(kContentWidth);
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    m_current = textLabel(QStringLiteral("Version actuelle : ") + info.currentVersion, 13, QFont::Normal,
                          theme::textMuted, content);
    m_current->setObjectName(QStringLiteral("updateCurrentVersion"));
    m_latest = textLabel(QStringLiteral("Nouvelle version : ") + info.latestVersion, 15, QFont::Bold,
                         theme::clubRed, content);
    m_latest->setObjectName(QStringLiteral("updateLatestVersion"));
    lines->addWidget(m_current);
    lines->addWidget(m_latest);
    if (!info.notes.isEmpty()) {
        lines->addSpacing(12);
        m_notesHeading = textLabel(QStringLiteral("Nouveautes"), 14, QFont::Bold, theme::textDark, content);
        m_notesHeading->setObjectName(QStringLiteral("updateNotesHeading"));
        lines->addWidget(m_notesHeading);
        for (const QString& note : info.notes) {
            auto* text = textLabel(note, 13, QFont::Normal, theme::textDark, content);
            text->setObjectName(QStringLiteral("updateNote"));
            // A small dot in the accent colour, on the middle of the note's first line.
            auto* dot = new TextLabel(content);
            dot->setObjectName(QStringLiteral("updateNoteDot"));
            dot->setFixedSize(6, 6);
            auto* dotColumn = new QVBoxLayout;
            // The top margin centres the 6-pixel dot on the first text line: with a font height of
            // 18 it is (18 - 6) / 2 = 6, which puts the dot's middle at 9. The stretch below keeps
            // the dot up there when the note wraps over several lines.
            dotColumn->setContentsMargins(0, (text->fontMetrics().height() - 6) / 2, 0, 0);
            dotColumn->addWidget(dot);
            dotColumn->addStretch(1);
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            row->addLayout(dotColumn);
            row->addWidget(text, 1);
            m_notes.append(text);
            lines->addLayout(row);
        }
    }
    column->addWidget(content);
    column->addSpacing(24);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    // A mandatory update gets no way to postpone: this button is left out here, and overlayOptions
    // turns off dismissal for the same flag. Keep the two in step.
    if (!info.mandatory) {
        m_later = new QPushButton(QStringLiteral("Plus tard"), this);
        m_later->setObjectName(QStringLiteral("updateLaterButton"));
        m_later->setCursor(Qt::PointingHandCursor);
        m_later->setMinimumHeight(42);
        connect(m_later, &QPushButton::clicked, this, [this] { closeOverlay(this, kUpdateChoiceLater); });
        buttons->addWidget(m_later);
    }
    m_download = new QPushButton(QStringLiteral("Telecharger"), this);
    m_download->setObjectName(QStringLiteral("updateDownloadButton"));
    m_download->setProperty("variant", "accent");
    m_download->setCursor(Qt::PointingHandCursor);
    m_download->setMinimumHeight(42);
    connect(m_download, &QPushButton::clicked, this, [this] { closeOverlay(this, kUpdateChoiceDownload); });
    buttons->addWidget(m_download);
    column->addLayout(buttons);
}

OverlayDialog::Options AdminUpdateDialog::overlayOptions(const AppUpdateInfo& info)
{
    OverlayDialog::Options options;
    options.dismissible = !info.mandatory;
    options.cornerRadius = 24;
    // The 56 is the left and right margin of the card's column, 28 each, which makes 516 in all.
    // Changing those margins without this sum would leave the content too little or too much room.
    options.maxWidth = kContentWidth + 56;
    return options;
}

QCoro::Task<QString> openUpdateInstaller(QString installerUrl)
{
    // Strict parsing rejects a malformed address where the tolerant mode would try to repair it.
    // An address without a scheme still parses as valid, hence the separate isRelative test before
    // the scheme and host are judged.
    const QUrl url(installerUrl, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !isSecureOrLoopback(url)) {
        co_return QStringLiteral("Lien de mise a jour invalide.");
    }
    bool opened = false;
    try {
        opened = co_await UrlLauncher().launch(url);
    } catch (...) {
        opened = false; // the plug-in refused the address or did not answer
    }
    co_return opened ? QString() : QStringLiteral("Impossible d ouvrir le lien de telechargement.");
}

} // namespace detail
