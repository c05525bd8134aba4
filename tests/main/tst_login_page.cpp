// The sign-in page: its validation order, the two modes, Enter, the service's errors, the time
// limit that ends the wait but not the sign-in, and the record update that follows a sign-in. The
// page talks to a fake authentication plug-in on the real channels and to the local club backend.

#include "main/login_page.h"
#include "services/auth_service.h"
#include "support/await_task.h"
#include "support/fake_auth_plugin.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The fake plug-in counts its calls under these method names. The tests add the two counters, so a
// request sent in the wrong mode is noticed as well.
const char* kSignIn = "signInWithEmailAndPassword";
const char* kSignUp = "createUserWithEmailAndPassword";

// The bodies of the record updates the backend received.
std::vector<clubsim::Json> recordUpdates(SimFixture& sim)
{
    // The path is compared again in the loop, so a request to a longer path below this one is not
    // counted as a record update, however widely requests() matches.
    std::vector<clubsim::Json> out;
    for (const auto& request : sim->requests("POST", "/wp-json/club/v1/users")) {
        if (request.path == "/wp-json/club/v1/users") {
            out.push_back(request.json());
        }
    }
    return out;
}

} // namespace

// Qt Test calls init() before each test function and each data row, and cleanup() after it, so no
// row sees the accounts, held answers or typed texts of another. The members are declared in the
// order they are built; the language destroys them in reverse, which is also the order cleanup()
// follows: page, plug-in, messenger, backend.
class LoginPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimFixture> m_sim;
    std::unique_ptr<FakeMessenger> m_messenger;
    std::unique_ptr<FakeAuthPlugin> m_plugin;
    std::unique_ptr<LoginPage> m_page;

    // Dereferences without a check, so it must not be called once m_page has been reset, as
    // pageClosedDuringTheRequest() does.
    LoginPage& page() { return *m_page; }

    // Replaces both texts without key events and leaves the name fields as they are; a sign-up
    // test has to fill those itself.
    void fill(const QString& email, const QString& password)
    {
        page().emailField()->setText(email);
        page().passwordField()->setText(password);
    }

    // Clicks the main button and waits until the submission has ended.
    void submitAndWait()
    {
        // The spy has to exist before the click: a text refused by validation may end the
        // submission inside the click itself.
        QSignalSpy finished(m_page.get(), &LoginPage::submitFinished);
        QTest::mouseClick(page().submitButton(), Qt::LeftButton);
        // wait() returns true only for a new signal, so a submission that has already ended must
        // be recognised by the count. The 5 seconds lie below the 20 seconds that init() sets as
        // the page's limit, so a lost answer fails here. A failing QVERIFY leaves this helper
        // alone: the calling test is marked as failed but runs on.
        QVERIFY(finished.count() == 1 || finished.wait(5000));
    }

private Q_SLOTS:
    // Runs once, ahead of the first init(), so the look is in place before a page is built and
    // measured.
    void initTestCase() { useProgramLook(); }

    void init()
    {
        m_sim = std::make_unique<SimFixture>();
        // The FirebaseAuth instance is shared by the whole process. Without the reset, a user
        // signed in by the previous row would still be there.
        FirebaseAuth::instance().resetForTest();
        m_messenger = std::make_unique<FakeMessenger>();
        // The plug-in is put on the messenger before the service is attached, so there is
        // something to answer the service's first calls.
        m_plugin = std::make_unique<FakeAuthPlugin>(m_messenger.get());
        AuthService::attach(m_messenger.get());
        // The first authentication state arrives through the event loop. The page is built after
        // it, so a test starts from a known state and not in the middle of the start-up exchange.
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
        // The limit is static and outlives a page, so it is set here and again in cleanup();
        // otherwise the 150 ms of the time limit test could reach later rows.
        LoginPage::setRequestTimeLimitMs(20000);
        // No visitor callback and a false flag: this page has no visitor button. visitorButton()
        // builds its own page for that case.
        m_page = std::make_unique<LoginPage>(AuthService(), nullptr, false);
        m_page->resize(900, 800);
        m_page->show();
        // Clicks, focus and the isVisible() checks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void cleanup()
    {
        // The page goes first because it uses all the others. In pageClosedDuringTheRequest() the
        // pointer is already empty, and resetting it again does nothing.
        m_page.reset();
        // The shared instance is reset while the messenger handed to attach() still exists. The
        // plug-in follows, before the messenger whose raw pointer it was given.
        FirebaseAuth::instance().resetForTest();
        m_plugin.reset();
        m_messenger.reset();
        m_sim.reset();
        LoginPage::setRequestTimeLimitMs(20000);
    }

    void startsInSignInMode()
    {
        QVERIFY(!page().isSignUp());
        QCOMPARE(page().findChild<QLabel*>(QStringLiteral("loginTitle"))->text(),
                 QStringLiteral("Espace connexion"));
        QCOMPARE(page().findChild<QLabel*>(QStringLiteral("loginSubtitle"))->text(),
                 QStringLiteral("Connecte-toi pour retrouver ton espace ZELK."));
        QCOMPARE(page().submitButton()->text(), QStringLiteral("Se connecter"));
        QCOMPARE(page().modeButton()->text(), QStringLiteral("Creer un compte"));
        // isHidden() is true for a widget hidden itself, not for one whose parent is merely not
        // shown, so this proves that the page hid the name fields.
        QVERIFY(page().firstNameField()->isHidden() && page().lastNameField()->isHidden());
        QVERIFY(page().emailField()->isVisible() && page().passwordField()->isVisible());
        QCOMPARE(page().passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
        QVERIFY(!page().error());
        QVERIFY(page().findChild<QLabel*>(QStringLiteral("loginError"))->isHidden());
        QVERIFY(page().visitorButton() == nullptr);
        // Pictures are saved on request only; a normal run skips this and checks the state alone.
        if (grabsAsked()) {
            QVERIFY(saveGrab(m_page.get(), QStringLiteral("login-sign-in.png")));
        }
    }

    // Several refused rows break more than one rule, or leave a single field at fault, so that the
    // message tells which rule spoke first. In the last column a null QString means success; a
    // literal, even an empty one, would not be null.
    void validation_data()
    {
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // null: the request goes out

        // The names and the e-mail are all empty, yet the names message is expected: the names are
        // checked before the e-mail.
        QTest::newRow("names rule comes first") << true << ""
                                                << ""
                                                << ""
                                                << "secret1"
                                                << "Prenom et nom requis.";
        // Three blanks count as no name, so the names are trimmed before they are checked.
        QTest::newRow("blank last name") << true << "Claire"
                                         << "   "
                                         << "c@club.fr"
                                         << "secret1"
                                         << "Prenom et nom requis.";
        QTest::newRow("e-mail of blanks") << false << ""
                                          << ""
                                          << "   "
                                          << "secret1"
                                          << "Email requis.";
        // Both fields are wrong here, an empty e-mail and a password of three characters; the
        // e-mail is reported.
        QTest::newRow("e-mail before password") << false << ""
                                                << ""
                                                << ""
                                                << "123"
                                                << "Email requis.";
        // One character below the limit of six. The next row has exactly six and passes, which
        // fixes the boundary between them.
        QTest::newRow("five characters") << false << ""
                                         << ""
                                         << "a@club.fr"
                                         << "12345"
                                         << "Mot de passe trop court (6 caracteres min).";
        QTest::newRow("six characters") << false << ""
                                        << ""
                                        << " a@club.fr "
                                        << "123456" << QString();
        // Six blanks are a valid password: its length is counted as typed, without trimming. With
        // trimming it would be empty and refused.
        QTest::newRow("six blanks") << false << ""
                                    << ""
                                    << "a@club.fr"
                                    << "      " << QString();
        // The blanks outside the two names must vanish and one must join them: " Claire " and "
        // Durand" give "Claire Durand". The address differs from the account that validation()
        // adds, so it is still free.
        QTest::newRow("account creation") << true << " Claire "
                                          << " Durand"
                                          << "new@club.fr"
                                          << "secret1" << QString();
    }
    void validation()
    {
        QFETCH(bool, signUp);
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        // The account takes the row's own password, so the service would accept even "12345". A
        // refusal in that row can therefore come from the page alone.
        m_plugin->addAccount("a@club.fr", password.toStdString(), "uid-a", "Alice Martin");
        if (signUp) {
            QTest::mouseClick(page().modeButton(), Qt::LeftButton);
            QVERIFY(page().isSignUp());
            page().firstNameField()->setText(firstName);
            page().lastNameField()->setText(lastName);
        }
        fill(email, password);
        submitAndWait();

        // Both kinds of request are added up: a refused row must give 0 and an accepted one 1,
        // whichever mode it ran in.
        const int requests = m_plugin->calls(kSignIn) + m_plugin->calls(kSignUp);
        if (!message.isNull()) {
            // value_or() turns a missing error into a readable mismatch; dereferencing an empty
            // optional would be undefined.
            QCOMPARE(page().error().value_or(QStringLiteral("<none>")), message);
            QCOMPARE(page().findChild<QLabel*>(QStringLiteral("loginError"))->text(), message);
            QVERIFY(page().findChild<QLabel*>(QStringLiteral("loginError"))->isVisible());
            QCOMPARE(requests, 0);
            QVERIFY(recordUpdates(*m_sim).empty());
            return;
        }
        QVERIFY2(!page().error(), qPrintable(page().error().value_or(QString())));
        QCOMPARE(requests, 1);
        QVERIFY(!page().isBusy());
        // The e-mail goes out trimmed, the password as typed; then the record update follows.
        const AuthUser user = *AuthService().currentUser();
        QCOMPARE(user.email, email.trimmed());
        const auto updates = recordUpdates(*m_sim);
        // Checked before updates[0] is read, since a failing QCOMPARE leaves the test here and an
        // empty vector is never indexed.
        QCOMPARE(updates.size(), size_t(1));
        // The empty default makes a missing key show up as a mismatch with the expected text.
        QCOMPARE(updates[0].value("firebase_uid", std::string()), user.uid.toStdString());
        QCOMPARE(updates[0].value("email", std::string()), email.trimmed().toStdString());
        // On sign-up the name comes from the two fields, on sign-in from the account stored in the
        // service.
        QCOMPARE(updates[0].value("display_name", std::string()),
                 signUp ? std::string("Claire Durand") : std::string("Alice Martin"));
        if (signUp) {
            QCOMPARE(m_plugin->signedIn()->password, password.toStdString());
        }
    }

    void switchingModeRemovesTheMessageAndKeepsTheTexts()
    {
        // Three characters are too few, which puts a message on the page for the mode switch to
        // remove.
        fill(QStringLiteral("a@club.fr"), QStringLiteral("123"));
        submitAndWait();
        QVERIFY(page().error());

        QTest::mouseClick(page().modeButton(), Qt::LeftButton);
        QVERIFY(page().isSignUp());
        QVERIFY(!page().error());
        QVERIFY(page().findChild<QLabel*>(QStringLiteral("loginError"))->isHidden());
        QCOMPARE(page().emailField()->text(), QStringLiteral("a@club.fr"));
        QCOMPARE(page().passwordField()->text(), QStringLiteral("123"));
        QVERIFY(page().firstNameField()->isVisible() && page().lastNameField()->isVisible());
        QCOMPARE(page().findChild<QLabel*>(QStringLiteral("loginTitle"))->text(),
                 QStringLiteral("Rejoins le club"));
        QCOMPARE(page().findChild<QLabel*>(QStringLiteral("loginSubtitle"))->text(),
                 QStringLiteral("Creer ton acces pour suivre toute la vie du club."));
        QCOMPARE(page().submitButton()->text(), QStringLiteral("Creer un compte"));
        QCOMPARE(page().modeButton()->text(), QStringLiteral("J ai deja un compte"));
        // The password kept from before is still too short, but the empty names are reported
        // first, as in the validation rows.
        submitAndWait();
        QCOMPARE(*page().error(), QStringLiteral("Prenom et nom requis."));
        // A window too short for the card: the page scrolls, the fields keep their height.
        m_page->resize(900, 640);
        processPendingEvents(); // the layout follows the new size
        // 44 is the height of the inner line edit. The whole field must be higher than that, which
        // the next check states, so neither may be squeezed by the short window.
        QCOMPARE(page().emailField()->lineEdit()->height(), 44);
        QVERIFY(page().emailField()->height() > 44);
        if (grabsAsked()) {
            QVERIFY(saveGrab(m_page.get(), QStringLiteral("login-sign-up-error.png")));
        }

        QTest::mouseClick(page().modeButton(), Qt::LeftButton);
        QVERIFY(!page().isSignUp());
        QVERIFY(!page().error());
    }

    // At 1280 by 720 every control of both modes is on screen, and a message, of one line or two,
    // moves and widens nothing.
    void nothingMovesNorHidesAt1280By720()
    {
        m_page->resize(1280, 720);
        processPendingEvents();
        auto* card = page().findChild<QWidget*>(QStringLiteral("loginCard"));
        // Positions are mapped to the page, so a shift of a parent, such as the card, is seen as
        // well as a shift of the control inside it.
        const auto geometryOf = [this](QWidget* w) { return QRect(w->mapTo(m_page.get(), QPoint()), w->size()); };
        // The order is fixed because the geometries are compared by index. The name fields are in
        // the list in sign-in mode too; the check against the page's edges skips them while they
        // are hidden.
        const auto controls = [this] {
            return QList<QWidget*>{page().firstNameField(), page().lastNameField(), page().emailField(),
                                   page().passwordField(),  page().submitButton(),  page().modeButton()};
        };
        // The same text as the page's own time limit message. Here the plug-in returns it as an
        // error, so the test need not wait for a limit to pass.
        const QString twoLines =
            QStringLiteral("Connexion trop longue. Verifie internet, date/heure du telephone, puis reessaie.");
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        // The second round starts with the message of the first still showing. The mode click
        // removes it, so the geometries kept in "before" are again those of a page without a
        // message.
        for (const bool signUp : {false, true}) {
            if (page().isSignUp() != signUp) {
                QTest::mouseClick(page().modeButton(), Qt::LeftButton);
                processPendingEvents();
            }
            QList<QRect> before;
            for (QWidget* w : controls()) {
                before << geometryOf(w);
            }
            const QRect cardBefore = geometryOf(card);
            const QString mode = signUp ? QStringLiteral("sign-up") : QStringLiteral("sign-in");
            for (const QString& message : {QStringLiteral("Email requis."), twoLines}) {
                if (message == twoLines) {
                    // The names are filled in both branches, so that in sign-up mode the names
                    // rule lets the submission through to the message under test.
                    page().firstNameField()->setText(QStringLiteral("Ana"));
                    page().lastNameField()->setText(QStringLiteral("Lopes"));
                    fill(QStringLiteral("a@club.fr"), QStringLiteral("secret1"));
                    // Makes the coming request fail even though the account and password match. In
                    // the second round the same call has to hit the account creation.
                    m_plugin->failNextSignIn("deadline-exceeded", message.toStdString());
                } else {
                    // The empty e-mail is refused by the page, which gives the one-line message
                    // without any request.
                    fill(QString(), QStringLiteral("secret1"));
                    page().firstNameField()->setText(QStringLiteral("Ana"));
                    page().lastNameField()->setText(QStringLiteral("Lopes"));
                }
                submitAndWait();
                processPendingEvents();
                QCOMPARE(page().error().value_or(QString()), message);
                QCOMPARE(geometryOf(card), cardBefore);
                const QList<QWidget*> shown = controls();
                for (qsizetype i = 0; i < shown.size(); ++i) {
                    QCOMPARE(geometryOf(shown.at(i)), before.at(i));
                    if (shown.at(i)->isVisible()) {
                        QVERIFY2(m_page->rect().contains(geometryOf(shown.at(i))), qPrintable(shown.at(i)->objectName()));
                    }
                }
                // The fields keep their whole height inside the card.
                for (auto* field : {page().emailField(), page().passwordField()}) {
                    QCOMPARE(field->lineEdit()->height(), 44);
                    QVERIFY(card->rect().contains(QRect(field->mapTo(card, QPoint()), field->size())));
                }
                auto* box = page().findChild<QLabel*>(QStringLiteral("loginError"));
                // heightForWidth() gives the height the wrapped text needs at the box's present
                // width; more than the box has would mean a cut line.
                QVERIFY(box->heightForWidth(box->width()) <= box->height()); // the message is not cut
            }
            if (grabsAsked()) {
                // Taken after both messages, so each mode's picture shows the longer one.
                QVERIFY(saveGrab(m_page.get(), QStringLiteral("login-1280x720-%1-error.png").arg(mode)));
            }
        }
    }

    void enterNeverSubmits()
    {
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        // Sign-up mode comes first because only there are the name fields visible. Enter moves
        // from first name to last name to e-mail; after the switch back it moves from e-mail to
        // password.
        QTest::mouseClick(page().modeButton(), Qt::LeftButton);
        page().firstNameField()->lineEdit()->setFocus();
        QTest::keyClicks(page().firstNameField()->lineEdit(), QStringLiteral("Alice"));
        QTest::keyClick(page().firstNameField()->lineEdit(), Qt::Key_Return);
        QVERIFY(page().lastNameField()->lineEdit()->hasFocus());
        QTest::keyClicks(page().lastNameField()->lineEdit(), QStringLiteral("Martin"));
        QTest::keyClick(page().lastNameField()->lineEdit(), Qt::Key_Enter);
        QVERIFY(page().emailField()->lineEdit()->hasFocus());
        QTest::mouseClick(page().modeButton(), Qt::LeftButton);

        QTest::keyClicks(page().emailField()->lineEdit(), QStringLiteral("a@club.fr"));
        QTest::keyClick(page().emailField()->lineEdit(), Qt::Key_Return);
        QVERIFY(page().passwordField()->lineEdit()->hasFocus());
        QTest::keyClicks(page().passwordField()->lineEdit(), QStringLiteral("secret1"));
        // The password is the last field and both texts are valid now, so a submission would
        // really send a request. Return, the keypad's Enter and a key sent to the page itself are
        // all tried.
        QTest::keyClick(page().passwordField()->lineEdit(), Qt::Key_Return);
        QTest::keyClick(page().passwordField()->lineEdit(), Qt::Key_Enter);
        QTest::keyClick(m_page.get(), Qt::Key_Return);
        // Waits 50 ms, as a request could still be on its way through the event loop right after
        // the key press. The comparison that follows prints the count if it is wrong.
        QVERIFY(holdsFor([this] { return m_plugin->calls(kSignIn) + m_plugin->calls(kSignUp) == 0; }, 50));
        QCOMPARE(m_plugin->calls(kSignIn) + m_plugin->calls(kSignUp), 0);
        QVERIFY(!page().error());
        QCOMPARE(page().passwordField()->text(), QStringLiteral("secret1"));
    }

    void clearButtonFollowsTheText()
    {
        detail::ClearableField* email = page().emailField();
        QVERIFY(!email->isClearButtonShown());
        QTest::keyClicks(email->lineEdit(), QStringLiteral("a@"));
        QVERIFY(email->isClearButtonShown());
        // Two characters were typed, so two backspaces empty the field, and the button must go
        // with the last one.
        QTest::keyClick(email->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(email->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!email->isClearButtonShown());
        // A text set by code must bring the button back just as typed keys do.
        email->setText(QStringLiteral("b@club.fr"));
        QVERIFY(email->isClearButtonShown());
        // The button at the field's end empties it.
        const auto actions = email->lineEdit()->actions();
        // With exactly one action, first() can be nothing but the clear button; the check also
        // keeps first() from being called on an empty list.
        QCOMPARE(actions.size(), 1);
        actions.first()->trigger();
        QCOMPARE(email->text(), QString());
        QVERIFY(!email->isClearButtonShown());
    }

    void serviceErrors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message") << "wrong-password"
                                 << "Mot de passe incorrect."
                                 << "Mot de passe incorrect.";
        // With an empty message the page falls back to the error code, so the box is never shown
        // blank.
        QTest::newRow("code when no message") << "too-many-requests"
                                              << ""
                                              << "too-many-requests";
    }
    void serviceErrors()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        // The account exists and the password is right, so the error shown can come only from this
        // prepared failure.
        m_plugin->failNextSignIn(code.toStdString(), message.toStdString());
        fill(QStringLiteral("a@club.fr"), QStringLiteral("secret1"));
        submitAndWait();
        QCOMPARE(page().error().value_or(QString()), shown);
        QVERIFY(!page().isBusy());
        QVERIFY(page().submitButton()->isEnabled());
        QVERIFY(!AuthService().currentUser());
        QVERIFY(recordUpdates(*m_sim).empty());
    }

    void wrongPasswordOfTheService()
    {
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        // No failure is prepared here: the plug-in itself finds that the password differs from the
        // account's.
        fill(QStringLiteral("a@club.fr"), QStringLiteral("not-the-one"));
        submitAndWait();
        QCOMPARE(page().error().value_or(QString()), QStringLiteral("Mot de passe incorrect."));
        // The next submission clears the box before its request.
        m_plugin->holdSignIns(true);
        page().passwordField()->setText(QStringLiteral("secret1"));
        QTest::mouseClick(page().submitButton(), Qt::LeftButton);
        QVERIFY(!page().error());
        m_plugin->release();
        QVERIFY(waitUntil([this] { return !page().isBusy(); }));
        QVERIFY(!page().error());
    }

    void signedInWithoutUser()
    {
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        // The service reports success but names no user. The page must treat that as an error of
        // its own and send no record update, for which it would have no uid.
        m_plugin->answerWithoutUser(true);
        fill(QStringLiteral("a@club.fr"), QStringLiteral("secret1"));
        submitAndWait();
        QCOMPARE(page().error().value_or(QString()), QStringLiteral("Connexion non etablie."));
        QVERIFY(recordUpdates(*m_sim).empty());
    }

    void busyWhileTheRequestRuns()
    {
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        m_plugin->holdSignIns(true);
        fill(QStringLiteral("a@club.fr"), QStringLiteral("secret1"));
        QTest::mouseClick(page().submitButton(), Qt::LeftButton);
        QVERIFY(page().isBusy());
        QVERIFY(!page().submitButton()->isEnabled());
        QVERIFY(!page().modeButton()->isEnabled());
        // The label is emptied while the progress indicator stands in its place; both are put back
        // once the answer is released.
        QCOMPARE(page().submitButton()->text(), QString());
        QVERIFY(page().findChild<QWidget*>(QStringLiteral("loginSubmitProgress"))->isVisible());
        if (grabsAsked()) {
            QVERIFY(saveGrab(m_page.get(), QStringLiteral("login-busy.png")));
        }
        // One press, one request.
        QTest::mouseClick(page().submitButton(), Qt::LeftButton);
        // The second click meets a disabled button, so the count of held requests stays at 1.
        QCOMPARE(m_plugin->heldCount(), 1);
        m_plugin->release();
        QVERIFY(waitUntil([this] { return !page().isBusy(); }));
        QCOMPARE(page().submitButton()->text(), QStringLiteral("Se connecter"));
        QVERIFY(page().modeButton()->isEnabled());
        QVERIFY(page().findChild<QWidget*>(QStringLiteral("loginSubmitProgress"))->isHidden());
    }

    void timeLimitEndsTheWaitNotTheSignIn()
    {
        // The page already exists from init(), so the new limit has to take effect for its next
        // submission. With the answer held back, 150 ms pass without a result.
        LoginPage::setRequestTimeLimitMs(150);
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        m_plugin->holdSignIns(true);
        fill(QStringLiteral("a@club.fr"), QStringLiteral("secret1"));
        submitAndWait();
        QCOMPARE(page().error().value_or(QString()),
                 QStringLiteral(
                     "Connexion trop longue. Verifie internet, date/heure du telephone, puis reessaie."));
        QVERIFY(!page().isBusy());
        QVERIFY(!AuthService().currentUser());

        // The late answer still signs the user in; the page no longer waits for it.
        m_plugin->release();
        // The release delivers the old answer, and the user appears without a second press.
        QVERIFY(waitUntil([] { return AuthService().currentUser().has_value(); }));
        QCOMPARE(AuthService().currentUser()->uid, QStringLiteral("uid-a"));
        // An absence can only be watched for a while: for 100 ms no record update may appear,
        // because the submission that would have sent it has ended.
        QVERIFY(holdsFor([this] { return recordUpdates(*m_sim).empty(); }, 100));
        QCOMPARE(page().error().value_or(QString()),
                 QStringLiteral(
                     "Connexion trop longue. Verifie internet, date/heure du telephone, puis reessaie."));
        QVERIFY(recordUpdates(*m_sim).empty());
    }

    void failedRecordUpdateDoesNotFailTheSignIn()
    {
        // The backend answers 500 but still records the request, so one update is counted although
        // it failed, and the page shows no error.
        m_sim->sim().setFault("POST", "/wp-json/club/v1/users", clubsim::Fault{.status = 500});
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        fill(QStringLiteral("a@club.fr"), QStringLiteral("secret1"));
        submitAndWait();
        QVERIFY(!page().error());
        QCOMPARE(recordUpdates(*m_sim).size(), size_t(1));
        QCOMPARE(AuthService().currentUser()->uid, QStringLiteral("uid-a"));
    }

    void pageClosedDuringTheRequest()
    {
        // The gate replaces the page as soon as the user is signed in: the record update still
        // goes out and nothing touches the closed page.
        m_plugin->addAccount("a@club.fr", "secret1", "uid-a");
        m_plugin->holdSignIns(true);
        fill(QStringLiteral("a@club.fr"), QStringLiteral("secret1"));
        QTest::mouseClick(page().submitButton(), Qt::LeftButton);
        // The page is destroyed while its request is held. From here on page() must not be called,
        // and the result is read from the backend alone. Unlike after the time limit, the record
        // update is expected here.
        m_page.reset();
        m_plugin->release();
        QVERIFY(waitUntil([this] { return recordUpdates(*m_sim).size() == 1; }));
    }

    void visitorButton()
    {
        // Declared before the page whose callback refers to it, so it outlives that page.
        int visits = 0;
        LoginPage withVisitor(
            AuthService(), [&visits] { ++visits; }, true);
        withVisitor.show();
        QVERIFY(withVisitor.visitorButton() != nullptr);
        QCOMPARE(withVisitor.visitorButton()->text(), QStringLiteral("Continuer en tant que visiteur"));
        QTest::mouseClick(withVisitor.visitorButton(), Qt::LeftButton);
        QCOMPARE(visits, 1);
    }
};

// Supplies main() with the application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LoginPageTest)
#include "tst_login_page.moc"
