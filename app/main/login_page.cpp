/*
 * Draws the sign-in page and runs both sign-in and account creation from one form. A click on the
 * submit button checks the fields, locks the buttons and awaits the authentication service under a
 * time limit; the outcome comes back as a message in the card or as the signedIn signal. One mode
 * flag decides which fields and texts are shown and which request goes out, and one busy flag
 * keeps a second attempt from starting. The page may be destroyed while a request is pending, so
 * the waiting code works on copies and looks at a guarded pointer before it touches the page
 * again.
 */
#include "main/login_page.h"

#include "services/net/app_error.h"
#include "core/log.h"
#include "core/shared_pending.h"
#include "ui/assets.h"
#include "ui/icons.h"
#include "ui/progress_ring.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <any>
#include <memory>

namespace {

constexpr int kLogoHeight = 92;
// The card keeps one width whatever its message says, so nothing beside it moves.
constexpr int kCardWidth = 440;
// setError subtracts this margin as well, so the message is measured at the width the layout gives
// it.
constexpr int kCardMarginX = 24;
// Room kept for the message box: two lines, shown or not, so the buttons never jump.
constexpr int kErrorReserve = 54;

// One value for all pages, returned by reference so that the getter and the setter share it. An
// attempt reads it once, so a change leaves a running wait as it is.
int& timeLimitSetting()
{
    static int ms = 20000;
    return ms;
}

QString namesRequired()
{
    return QStringLiteral("Prenom et nom requis.");
}
QString emailRequired()
{
    return QStringLiteral("Email requis.");
}
QString passwordTooShort()
{
    return QStringLiteral("Mot de passe trop court (6 caracteres min).");
}
QString tooLong()
{
    return QStringLiteral("Connexion trop longue. Verifie internet, date/heure du telephone, puis reessaie.");
}
QString notSignedIn()
{
    return QStringLiteral("Connexion non etablie.");
}

// The page stopped waiting for the authentication service.
class SignInTimedOut : public std::exception {
public:
    // This text stays off the screen: submit catches the type itself and shows tooLong() instead.
    const char* what() const noexcept override { return "sign-in time limit"; }
};

// Hands the outcome of `request` to `target`, unless the target already has one (time limit) or
// is gone (the page stopped waiting). The request itself always runs to its end.
QCoro::Task<> feed(QCoro::Task<UserCredential> request, std::weak_ptr<SharedPending> target)
{
    // SharedPending carries its result as std::any; withTimeLimit casts it back to the same type.
    std::any value;
    std::exception_ptr error;
    try {
        value = co_await std::move(request);
    } catch (...) {
        error = std::current_exception();
    }
    // The first outcome wins. With a limit of 20000 ms, an answer after 25000 ms finds the pending
    // finished or gone and is dropped. lock() keeps the object alive while it is being settled.
    if (const auto pending = target.lock(); pending && !pending->isFinished()) {
        if (error) {
            pending->reject(error);
        } else {
            pending->resolve(std::move(value));
        }
    }
}

// Waits for `request` at most `ms`; past that, throws SignInTimedOut while the request goes on.
QCoro::Task<UserCredential> withTimeLimit(QCoro::Task<UserCredential> request, int ms)
{
    // This coroutine is the owner of the pending result; feed gets only a weak reference, so a
    // late request cannot prolong its life.
    auto pending = std::make_shared<SharedPending>();
    SharedPending* raw = pending.get();
    // The pending is also the timer's context object: Qt drops the shot once it is destroyed,
    // which is what makes the raw pointer valid inside the lambda. Capturing the shared pointer
    // would keep the result alive until the limit passes.
    QTimer::singleShot(ms, raw, [raw] {
        if (!raw->isFinished()) {
            raw->reject(std::make_exception_ptr(SignInTimedOut()));
        }
    });
    // Deliberately not awaited: the task runs at once up to its first suspension and then goes on
    // by itself. Awaiting it would mean waiting for the request however long it takes, and the
    // limit would have no effect.
    feed(std::move(request), pending);
    const std::any value = co_await pending->wait(pending);
    // feed resolves only with a UserCredential, so the cast matches; a failure or the time limit
    // has already left through the wait above.
    co_return std::any_cast<UserCredential>(value);
}

// The card: rounded, translucent red-to-blue gradient, thin white border.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen of width 1 is centred on its path. On the 440-pixel card the path runs from 0.5 to
        // 439.5, so the border covers whole pixels and is not cut at the edge.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Both colours are translucent, so the page's own background shows through the card.
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        QColor top = theme::clubRed;
        top.setAlphaF(0.42);
        QColor bottom = theme::navy;
        bottom.setAlphaF(0.62);
        gradient.setColorAt(0.0, top);
        gradient.setColorAt(1.0, bottom);
        QColor border = Qt::white;
        border.setAlphaF(0.22);
        painter.setPen(QPen(border, 1.0));
        painter.setBrush(gradient);
        painter.drawRoundedRect(area, 24, 24);
    }
};

// The small red dot before the card's caption.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::signInDot);
        painter.drawEllipse(rect());
    }
};

QLabel* whiteLabel(const QString& text, int pixelSize, int weight, qreal opacity, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    QColor color = Qt::white;
    color.setAlphaF(opacity);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// ---- ClearableField ----

namespace detail {

ClearableField::ClearableField(const QString& label, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_edit(new QLineEdit(this))
    , m_clear(nullptr)
{
    // Set before the field is polished: style sheet rules that select on a property are matched
    // then, and the password case below relies on it.
    m_edit->setProperty("variant", "onPicture");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = whiteLabel(label, 13, QFont::DemiBold, 0.78, this);
    column->addWidget(caption);
    column->addWidget(m_edit);

    m_edit->setAccessibleName(label);
    m_edit->setFixedHeight(44);
    // The page scrolls rather than squeeze its fields.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = m_edit->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    m_edit->setFont(font);
    switch (kind) {
    case Kind::Text:
        m_edit->setInputMethodHints(Qt::ImhNone);
        break;
    case Kind::Email:
        // Hints only steer an input method and validate nothing; submit itself checks no more than
        // that the trimmed address is not empty.
        m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                    Qt::ImhNoPredictiveText);
        break;
    case Kind::Password:
        // The dot comes from the field's rule: matched first, then read by the echo mode.
        m_edit->ensurePolished();
        m_edit->setEchoMode(QLineEdit::Password);
        m_edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase |
                                    Qt::ImhNoPredictiveText);
        break;
    }

    // The edit owns the action, which is why the pointer starts null and is filled only once the
    // edit exists.
    m_clear =
        m_edit->addAction(icons::icon(QStringLiteral("close"), Qt::white, 18), QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Effacer"));
    // Hidden by hand because the field starts empty, and textChanged first comes with the first
    // change.
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, &ClearableField::clear);
    // The button follows the text, whoever changes it.
    connect(m_edit, &QLineEdit::textChanged, m_clear,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
}

QString ClearableField::text() const
{
    return m_edit->text();
}

void ClearableField::setText(const QString& text)
{
    // Goes through textChanged like typing does, so the clear button follows.
    m_edit->setText(text);
}

bool ClearableField::isClearButtonShown() const
{
    // Reads the action's own flag, so the answer also holds while the page is not on screen.
    return m_clear->isVisible();
}

void ClearableField::clear()
{
    m_edit->clear();
}

} // namespace detail

// ---- LoginPage ----

LoginPage::LoginPage(AuthService authService, std::function<void()> onContinueAsVisitor,
                     bool showVisitorButton, QWidget* parent)
    : QWidget(parent)
    , m_authService(authService)
    , m_onContinueAsVisitor(std::move(onContinueAsVisitor))
    , m_showVisitorButton(showVisitorButton)
    , m_background(assets::pixmap(QString::fromLatin1(assets::kBackground)))
{
    setObjectName(QStringLiteral("LoginPage"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content fills the viewport when there is room, which lets the stretches at both ends of
    // the column centre it; when there is not, the page scrolls.
    scroll->setWidgetResizable(true);
    // Neither the viewport nor the content fills itself, or they would hide the picture and
    // gradient drawn by paintEvent.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // after setWidget, which turns it on
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(0);
    column->addStretch(1);

    auto* logo = new TextLabel(content);
    logo->setObjectName(QStringLiteral("loginLogo"));
    const QImage picture = assets::image(QString::fromLatin1(assets::kLogo));
    if (!picture.isNull()) {
        // Scaled in device pixels to stay sharp: at a ratio of 1.5 the picture is made 138 pixels
        // high, and the ratio set on the pixmap brings it back to 92 in the layout.
        const qreal dpr = devicePixelRatioF();
        QPixmap scaled =
            QPixmap::fromImage(picture.scaledToHeight(qRound(kLogoHeight * dpr), Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(dpr);
        logo->setPixmap(scaled);
    }
    // The height is fixed even without a picture, so a missing logo does not shift the rest.
    logo->setFixedHeight(kLogoHeight);
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    // Title and subtitle start empty; applyMode fills them at the end of the constructor and after
    // each change of mode.
    m_title = whiteLabel(QString(), 30, QFont::ExtraBold, 1.0, content);
    m_title->setObjectName(QStringLiteral("loginTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addSpacing(4);
    m_subtitle = whiteLabel(QString(), 15, QFont::Normal, 0.82, content);
    m_subtitle->setObjectName(QStringLiteral("loginSubtitle"));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    column->addWidget(m_subtitle);
    column->addSpacing(16);

    auto* card = new Card(content);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setFixedWidth(kCardWidth);
    // The size hint is the least height, so the card grows with a long message and is not squeezed
    // on a low window.
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(kCardMarginX, 18, kCardMarginX, 16);
    cardColumn->setSpacing(10);

    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(8);
    captionRow->addWidget(new Dot(card), 0, Qt::AlignVCenter);
    auto* caption = whiteLabel(QStringLiteral("ESPACE MEMBRE"), 12, QFont::Bold, 0.9, card);
    QFont captionFont = caption->font();
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    caption->setFont(captionFont);
    captionRow->addWidget(caption);
    captionRow->addStretch(1);
    cardColumn->addLayout(captionRow);

    using detail::ClearableField;
    m_firstNameField = new ClearableField(QStringLiteral("Prenom"), ClearableField::Kind::Text, card);
    m_firstNameField->setObjectName(QStringLiteral("firstNameField"));
    m_lastNameField = new ClearableField(QStringLiteral("Nom"), ClearableField::Kind::Text, card);
    m_lastNameField->setObjectName(QStringLiteral("lastNameField"));
    m_emailField = new ClearableField(QStringLiteral("Email"), ClearableField::Kind::Email, card);
    m_emailField->setObjectName(QStringLiteral("emailField"));
    m_passwordField =
        new ClearableField(QStringLiteral("Mot de passe"), ClearableField::Kind::Password, card);
    m_passwordField->setObjectName(QStringLiteral("passwordField"));
    // First name and last name share one row, so the account-creation card fits a 720-pixel screen.
    auto* namesRow = new QHBoxLayout;
    namesRow->setSpacing(12);
    namesRow->addWidget(m_firstNameField);
    namesRow->addWidget(m_lastNameField);
    cardColumn->addLayout(namesRow);
    cardColumn->addWidget(m_emailField);
    cardColumn->addWidget(m_passwordField);
    // Enter moves on to the next field, and leaves the last one; it never submits.
    connect(m_firstNameField->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_lastNameField->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_lastNameField->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_emailField->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_emailField->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_passwordField->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_passwordField->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_passwordField->lineEdit()->clearFocus(); });

    m_errorBox = new TextLabel(card);
    m_errorBox->setObjectName(QStringLiteral("loginError"));
    m_errorBox->setWordWrap(true);
    m_errorBox->setAlignment(Qt::AlignCenter);
    // Messages can come from the service; plain text shows any markup characters in them as they
    // are.
    m_errorBox->setTextFormat(Qt::PlainText);
    // The box's room stays when it is hidden: a message appearing or going moves nothing.
    QSizePolicy errorPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    errorPolicy.setRetainSizeWhenHidden(true);
    // Ignored in width: a long message takes the width of the card and wraps instead of asking for
    // more.
    m_errorBox->setSizePolicy(errorPolicy);
    m_errorBox->setFixedHeight(kErrorReserve);
    m_errorBox->setVisible(false);
    cardColumn->addWidget(m_errorBox);

    m_submitButton = new QPushButton(card);
    m_submitButton->setObjectName(QStringLiteral("loginSubmit"));
    // Inside a dialog an auto-default button would answer the Enter key, which on this page only
    // moves between fields.
    m_submitButton->setAutoDefault(false);
    m_submitButton->setDefault(false);
    m_submitButton->setCursor(Qt::PointingHandCursor);
    m_submitButton->setFixedHeight(48);
    // The ring sits in a layout inside the button, in the place of the caption that setBusy
    // empties.
    auto* ringLayout = new QHBoxLayout(m_submitButton);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    m_submitRing = new ProgressRing(m_submitButton);
    m_submitRing->setObjectName(QStringLiteral("loginSubmitProgress"));
    m_submitRing->setColor(Qt::white);
    m_submitRing->setDiameter(20);
    m_submitRing->setStrokeWidth(2.5);
    m_submitRing->setVisible(false);
    ringLayout->addWidget(m_submitRing, 0, Qt::AlignCenter);
    connect(m_submitButton, &QPushButton::clicked, this, &LoginPage::startSubmit);
    cardColumn->addWidget(m_submitButton);

    m_modeButton = new QPushButton(card);
    m_modeButton->setObjectName(QStringLiteral("loginModeToggle"));
    m_modeButton->setAutoDefault(false);
    m_modeButton->setFlat(true);
    m_modeButton->setCursor(Qt::PointingHandCursor);
    connect(m_modeButton, &QPushButton::clicked, this, &LoginPage::toggleMode);
    cardColumn->addWidget(m_modeButton, 0, Qt::AlignHCenter);

    column->addWidget(card, 0, Qt::AlignHCenter);

    // Without this button the pointer stays null, which setBusy tests for.
    if (m_showVisitorButton) {
        column->addSpacing(16);
        m_visitorButton = new QPushButton(QStringLiteral("Continuer en tant que visiteur"), content);
        m_visitorButton->setObjectName(QStringLiteral("loginVisitor"));
        m_visitorButton->setAutoDefault(false);
        m_visitorButton->setFlat(true);
        m_visitorButton->setCursor(Qt::PointingHandCursor);
        connect(m_visitorButton, &QPushButton::clicked, this, [this] {
            // Calling an empty std::function would throw, so a page made without a callback
            // ignores the click.
            if (m_onContinueAsVisitor) {
                m_onContinueAsVisitor();
            }
        });
        column->addWidget(m_visitorButton, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);

    // Both calls come last because they write to the widgets made above.
    applyMode();
    setBusy(false);
}

LoginPage::~LoginPage() = default;

int LoginPage::requestTimeLimitMs()
{
    return timeLimitSetting();
}

void LoginPage::setRequestTimeLimitMs(int ms)
{
    // Negative values become 0. Even then the timer fires only from the event loop, so a request
    // that finishes without suspending still wins.
    timeLimitSetting() = std::max(0, ms);
}

void LoginPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    if (!m_background.isNull()) {
        // Cover: fill the page, keep the proportions, crop what overflows.
        const QSize scaled = m_background.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // QRect::center rounds down on even sizes, hence the + 1. For a page 800 wide and a
        // picture scaled to 1000, the left edge is 399 - 500 + 1 = -100, so 100 pixels are cropped
        // on each side.
        const QRect target(area.center().x() - scaled.width() / 2 + 1,
                           area.center().y() - scaled.height() / 2 + 1, scaled.width(), scaled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_background);
    }
    // The gradient lies over the picture and lets through a tenth of it at the top and less below,
    // which keeps white text readable. Without a picture it is the whole background.
    QColor top = theme::clubRed;
    top.setAlphaF(0.90);
    QColor bottom = theme::navy;
    bottom.setAlphaF(0.96);
    QLinearGradient gradient(0, 0, 0, area.height());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(area, gradient);
}

void LoginPage::applyMode()
{
    m_title->setText(m_isSignUp ? QStringLiteral("Rejoins le club") : QStringLiteral("Espace connexion"));
    m_subtitle->setText(m_isSignUp ? QStringLiteral("Creer ton acces pour suivre toute la vie du club.")
                                   : QStringLiteral("Connecte-toi pour retrouver ton espace ZELK."));
    // Hidden name fields keep their text, so it is back when the user returns to account creation.
    m_firstNameField->setVisible(m_isSignUp);
    m_lastNameField->setVisible(m_isSignUp);
    m_modeButton->setText(m_isSignUp ? QStringLiteral("J ai deja un compte")
                                     : QStringLiteral("Creer un compte"));
    // While a request runs the ring stands in for the caption; setBusy(false) calls this method
    // again to restore it.
    if (!m_busy) {
        m_submitButton->setText(m_isSignUp ? QStringLiteral("Creer un compte")
                                           : QStringLiteral("Se connecter"));
    }
}

void LoginPage::setBusy(bool busy)
{
    // Set before applyMode is called below: with the old value still true, the submit button would
    // stay without its caption. The text fields remain editable meanwhile, since submit works on
    // its own copies.
    m_busy = busy;
    m_submitButton->setEnabled(!busy);
    m_modeButton->setEnabled(!busy);
    if (m_visitorButton != nullptr) {
        m_visitorButton->setEnabled(!busy);
    }
    m_submitRing->setVisible(busy);
    if (busy) {
        m_submitButton->setText(QString());
    } else {
        applyMode();
    }
}

void LoginPage::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_errorBox->setText(m_error.value_or(QString()));
    // A message longer than the kept room (a long text of the service) makes the card taller
    // rather than cut it.
    const int needed = m_errorBox->heightForWidth(kCardWidth - 2 * kCardMarginX);
    // The inner width is 440 - 2 * 24 = 392. A message needing 40 pixels keeps the reserved 54,
    // one needing 90 makes the box 90 high, and the next call measures afresh.
    m_errorBox->setFixedHeight(std::max(kErrorReserve, needed));
    m_errorBox->setVisible(m_error.has_value());
}

void LoginPage::toggleMode()
{
    if (m_busy) {
        return;
    }
    m_isSignUp = !m_isSignUp;
    // The old message may concern fields that the other mode hides, such as the missing names.
    setError(std::nullopt);
    applyMode();
}

void LoginPage::startSubmit()
{
    // submit sets the flag before its first suspension, so a second click already finds it set and
    // cannot start a parallel request.
    if (m_busy) {
        return;
    }
    submit(); // catches everything itself
}

QCoro::Task<> LoginPage::submit()
{
    // Turns null when the page is destroyed during a wait; after the first co_await the members
    // are reached only through it.
    QPointer<LoginPage> self(this);
    const QString email = m_emailField->text().trimmed();
    const QString password = m_passwordField->text(); // as typed: blanks count
    const bool signUp = m_isSignUp;
    const QString firstName = m_firstNameField->text().trimmed();
    const QString lastName = m_lastNameField->text().trimmed();

    // The first failing check gives the message, from the top of the card down: an empty form asks
    // for the names in account creation and for the email in sign-in. A password of 5 characters
    // is refused, one of 6 passes.
    std::optional<QString> refusal;
    if (signUp && (firstName.isEmpty() || lastName.isEmpty())) {
        refusal = namesRequired();
    } else if (email.isEmpty()) {
        refusal = emailRequired();
    } else if (password.size() < 6) {
        refusal = passwordTooShort();
    }
    if (refusal) {
        setError(refusal);
        // Nothing has been awaited yet, so listeners hear this before the click handler returns.
        Q_EMIT submitFinished();
        co_return;
    }

    setError(std::nullopt);
    // Comes only after the checks: a refused form never locks the page and needs no unlocking.
    setBusy(true);

    // Everything the wait needs is copied: the gate replaces the page as soon as the service reports
    // the user, and the record update still goes out then.
    const AuthService auth = m_authService;
    ApiService api = m_api;
    const int limit = requestTimeLimitMs();
    std::optional<QString> failure;
    std::optional<QString> signedInUid;
    try {
        QCoro::Task<UserCredential> request =
            signUp ? auth.signUp(email, firstName, lastName, password) : auth.signIn(email, password);
        // The returned credential is not used; the user is read from the service below. A timeout
        // or refusal thrown here skips the record update.
        co_await withTimeLimit(std::move(request), limit);
        const std::optional<AuthUser> user = auth.currentUser();
        if (!user) {
            failure = notSignedIn();
        } else {
            // Noted before the record update, so a failure there still counts as a completed
            // sign-in. The inner try keeps that failure from reaching the handlers below and
            // showing as a sign-in error.
            signedInUid = user->uid;
            try {
                co_await api.upsertUser(user->uid, user->email, user->displayName);
            } catch (...) {
                // The gate creates or updates the record again.
                logFailure(lcAuth(), "user record update", std::current_exception(), QtDebugMsg);
            }
        }
    } catch (const SignInTimedOut&) {
        failure = tooLong();
    } catch (const AuthException& error) {
        // A failure without a message shows its code, so the user does not face an empty box.
        failure = QString::fromStdString(error.message().empty() ? error.code() : error.message());
    } catch (...) {
        failure = errorText(std::current_exception());
    }

    if (self) {
        if (failure) {
            self->setError(failure);
        }
        // Unlocked before the signals go out, so that a listener finds the page ready for another
        // attempt.
        self->setBusy(false);
        if (signedInUid) {
            Q_EMIT self->signedIn(*signedInUid);
        }
        // A slot connected to signedIn may have destroyed the page, so the pointer is tested
        // again.
        if (self) {
            Q_EMIT self->submitFinished();
        }
    }
}
