/*
 * Checks the player creation dialog in two layers. Data tables first feed the free functions in
 * detail (category list, team choice, email check, typing rules) without any window. The later
 * tests mostly open the dialog through Opened, drive it with simulated keys and clicks, and read
 * back its fields, its message and the result of the awaited show(): a draft after a send, nothing
 * after a dismissal. init() fixes the clock before each test row and cleanup() releases it, so
 * calendar dates can be compared exactly. The keyboard map is the one test that keeps dialogs
 * between rows, one for each arrangement.
 */
#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "core/clock.h"
#include "support/dialog_host.h"
#include "support/grab.h"
#include "support/wait.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using Field = AdminCreatePlayerDialog::Field;
// Qt Test keeps data columns in variants, so these types must be known to the meta-type system
// before addColumn() and QFETCH use them. The macro has to stay outside any namespace.
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(std::optional<Field>)
Q_DECLARE_METATYPE(CustomTeamEntry)

namespace {

// Builds a team whose category is stored exactly as given. Blanks and letter case therefore reach
// the code under test, which has to deal with them itself.
CustomTeamEntry team(const QString& id, const QString& category)
{
    // The name is derived from the id, "Equipe t1" for "t1", so a test that mixed up names and ids
    // would show it.
    CustomTeamEntry t;
    t.id = id;
    t.name = QStringLiteral("Equipe ") + id;
    t.category = category;
    return t;
}

// Builds a stored player from the values the tests vary; everything else is fixed. The address and
// town are in small letters so that a form showing them in capitals proves the rewriting. The
// value "old-team" is in none of the team lists used here, so a draft that kept it instead of
// resolving a team from the category would fail its comparison.
AdminPlayerProfileData player(const QString& firstName, const QString& lastName, const QString& gender,
                              const QString& category, const QString& birthDate, const QString& phone,
                              const QString& paymentMethod, const QString& certificate)
{
    return AdminPlayerProfileData(
        QStringLiteral("p1"), firstName, lastName, gender, category, birthDate, QString(),
        QStringLiteral("old-team"), QStringLiteral("uid-1"), QStringLiteral("4"),
        QStringLiteral("12 rue des lilas"), QStringLiteral("85000"), QStringLiteral("Ville"), phone,
        QStringLiteral("jean@club.fr"), QStringLiteral("L-77"), QStringLiteral("120"), paymentMethod,
        QStringLiteral("2025 - 2026"), QString(), certificate);
}

// The width of the window decides the arrangement: the tests expect two columns at 1280 and a
// single one at 760. Changing either width may move a test to the other arrangement, which the
// isWideLayout() checks would report.
const QSize kWideWindow(1280, 800);
const QSize kCompactWindow(760, 800);

// One open dialog over a window, and the task awaiting it.
struct Opened : OpenedDialog<AdminCreatePlayerDialog, AdminCreatePlayerDialogResult> {
    // The base class receives a function that shows the dialog over the window it is given. The
    // pointer is captured by value because the constructor's parameter is gone once construction
    // ends.
    Opened(AdminCreatePlayerDialog* created, QSize size)
        : OpenedDialog([created](QWidget* window) { return AdminCreatePlayerDialog::show(window, created); }, size)
    {
    }

    // Counts any overlay over the window, so this is also true while a date picker lies over the
    // dialog. Tests that care about the difference look at the number of overlays instead.
    bool isOpen() const { return !OverlayDialog::openOverlays(&host->window).isEmpty(); }

    // For text fields; list fields go through choose() and comboField().
    QLineEdit* edit(Field f) const { return dialog->textField(f)->lineEdit(); }
    // Adds to the end of what the field already holds. Each character is a key press of its own,
    // so the typing rule runs after every one: "890" typed behind "06 12 34 5" ends as "06 12 34
    // 58 90".
    void type(Field f, const QString& text) const
    {
        edit(f)->setFocus();
        edit(f)->end(false);
        QTest::keyClicks(edit(f), text);
    }
    // Empties the field with a key press rather than setText(), which emits no textEdited signal.
    // The dialog thus sees what it would see from a user.
    void clear(Field f) const
    {
        edit(f)->selectAll();
        QTest::keyClick(edit(f), Qt::Key_Backspace);
    }
    // Picks a list entry by its text, as a user would.
    void choose(Field f, const QString& text) const
    {
        QComboBox* combo = dialog->comboField(f)->comboBox();
        const int index = combo->findText(text);
        // QVERIFY returns from this helper and not from the test: a missing entry marks the test
        // as failed, but the caller's next lines still run.
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user. It is emitted by hand so that code listening for either signal reacts.
        Q_EMIT combo->activated(index);
    }
    // Fills the five required fields. The names are typed in small letters and the date without
    // slashes, so the form's rules make "DUPONT", "Marie" and "14/07/2010" of them. A send then
    // passes only if a team can be resolved for U13, which is why most tests pass a team of that
    // category.
    void fillValid() const
    {
        type(Field::LastName, QStringLiteral("dupont"));
        type(Field::FirstName, QStringLiteral("marie"));
        type(Field::BirthDate, QStringLiteral("14072010"));
        choose(Field::Gender, QStringLiteral("Feminin"));
        choose(Field::Category, QStringLiteral("U13"));
    }
    // Gives the focus to the widget that takes the keys for this field, then presses the key
    // there. Because it sets the focus itself, a test does not depend on where an earlier key left
    // it.
    void press(Field f, int key) const
    {
        dialog->focusTarget(f)->setFocus();
        QTest::keyClick(dialog->focusTarget(f), Qt::Key(key));
    }
    // Pictures the whole window, not just the card, and fails the test when the picture cannot be
    // saved.
    void grab(const QString& name) const { QVERIFY(saveGrab(&host->window, name)); }
};

// Names a field for failure messages and row titles, and gives the placeholder createOpener()
// expects.
const char* fieldName(Field f)
{
    // Indexed by the enum value, so the entries must stay in the order of Field and cover all of
    // its values. A field inserted in the middle without its name here would shift every later
    // name, and one added at the end would read past the array.
    static const char* names[] = {"Nom",
                                  "Prenom",
                                  "Date de naissance",
                                  "Sexe",
                                  "Categorie",
                                  "Email",
                                  "Telephone",
                                  "Adresse",
                                  "Code postal",
                                  "Ville",
                                  "Licence",
                                  "Montant du paiement",
                                  "Mode de paiement",
                                  "Date du certificat medical"};
    return names[static_cast<int>(f)];
}

} // namespace

// Every private slot is a test run by Qt Test, fed row by row from the slot of the same name
// ending in _data where there is one. The member array holds the two dialogs keyboardMap() reuses,
// compact at index 0 and wide at index 1; other tests leave it alone.
class TestCreatePlayerDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Opened> m_keyboardDialogs[2];

private slots:
    // Runs once after the last test. The kept dialogs must outlive single rows, so cleanup()
    // cannot release them and it is done here.
    void cleanupTestCase()
    {
        m_keyboardDialogs[0].reset();
        m_keyboardDialogs[1].reset();
    }

    // Runs before every test row, so each one starts on 20 May 2026 whatever the previous one did
    // to the clock. A test that needs another day sets it again in its own body.
    void init()
    {
        Clock::setNowProvider([] { return QDateTime(QDate(2026, 5, 20), QTime(10, 0)); });
    }
    // Runs after every row, even one that failed halfway, so a test's clock cannot leak into the
    // next. Events still queued from a closed dialog are then handled before another one opens.
    void cleanup()
    {
        Clock::resetNowProvider();
        processPendingEvents();
    }

    // --- rules ---------------------------------------------------------------------------------

    void categoryOptions_data()
    {
        QTest::addColumn<QList<CustomTeamEntry>>("teams");
        QTest::addColumn<QStringList>("options");
        // Sorted as plain text and not by age: "U11" comes before "U7" because the character 1 is
        // lower than 7.
        const QStringList fixed = {"Arbitre", "Dirigeant", "Senior", "U11", "U13", "U15", "U18", "U7", "U9"};
        QTest::newRow("no team") << QList<CustomTeamEntry>() << fixed;
        // " Senior " is trimmed before it is compared with the fixed names, and a team with an
        // empty category brings no blank entry.
        QTest::newRow("known categories add nothing")
            << QList<CustomTeamEntry>{team("1", "U11"), team("2", " Senior "), team("3", "")} << fixed;
        // " Loisirs" and "Loisirs" are one entry once trimmed, while "loisirs" and "senior" stay
        // entries of their own because case counts here. They come last since small letters sort
        // after capitals.
        QTest::newRow("new names, case counts")
            << QList<CustomTeamEntry>{team("1", " Loisirs"), team("2", "loisirs"), team("3", "Loisirs"),
                                      team("4", "senior")}
            << QStringList{"Arbitre", "Dirigeant", "Loisirs", "Senior", "U11",     "U13",
                           "U15",     "U18",       "U7",      "U9",     "loisirs", "senior"};
    }
    void categoryOptions()
    {
        // QTEST compares the value with the named column of the current row, so "options" needs no
        // fetch of its own.
        QFETCH(QList<CustomTeamEntry>, teams);
        QTEST(detail::categoryOptions(teams), "options");
    }

    void teamResolution_data()
    {
        QTest::addColumn<QList<CustomTeamEntry>>("teams");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("teamId");
        // The first id has blanks around it and the expected value is "t1", so the returned id
        // must be trimmed as well.
        const QList<CustomTeamEntry> two = {team(" t1 ", "U11"), team("t2", "Senior")};
        // The match is in second place, so the answer cannot come from the fallback to the first
        // team.
        QTest::newRow("matching category") << two << "Senior"
                                           << "t2";
        // Unlike the list of options, this comparison ignores case.
        QTest::newRow("case and blanks") << two << " senior "
                                         << "t2";
        // No team has U13, so the first of the list is taken rather than none.
        QTest::newRow("no team of it: first team") << two << "U13"
                                                   << "t1";
        // Dirigeant and Arbitre belong to no team: the empty id is the right answer here even
        // though teams exist and the fallback could supply one.
        QTest::newRow("dirigeant") << two << " DIRIGEANT "
                                   << "";
        QTest::newRow("arbitre") << two << "arbitre"
                                 << "";
        QTest::newRow("no teams") << QList<CustomTeamEntry>() << "U7"
                                  << "";
        QTest::newRow("no category") << two << ""
                                     << "t1";
        // Two teams are in U9. The first has a blank id and is passed over for the next match,
        // "t9"; the fallback would have given "t0".
        QTest::newRow("blank id skipped")
            << QList<CustomTeamEntry>{team("t0", "U7"), team("  ", "U9"), team("t9", "U9")} << "U9"
            << "t9";
        // The fallback looks at the first team alone. Its id is empty, so the result is empty, and
        // "t3" further down is not tried.
        QTest::newRow("first team without id")
            << QList<CustomTeamEntry>{team("", "U7"), team("t3", "U9")} << "U11"
            << "";
    }
    void teamResolution()
    {
        QFETCH(QList<CustomTeamEntry>, teams);
        QFETCH(QString, category);
        // The column holds a plain string, so an empty one stands for "no category chosen" and is
        // turned into nullopt before the call.
        const std::optional<QString> selected =
            category.isEmpty() ? std::nullopt : std::optional<QString>(category);
        QTEST(detail::resolveTeamIdFromCategory(selected, teams), "teamId");
    }

    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        // An empty address is valid because the field is optional; the form relies on this to
        // accept a player without one.
        QTest::newRow("empty") << "" << true;
        // Blanks around the address are tolerated, whereas one inside it is refused further down.
        QTest::newRow("plain") << " jean@club.fr " << true;
        QTest::newRow("more dots") << "j.d@mail.club.fr" << true;
        QTest::newRow("no at sign") << "jean.club.fr" << false;
        // The part after the at sign needs a dot with something on both sides. "club" has none,
        // ".fr" starts with it and "club." ends with it, while "b.c" is just enough.
        QTest::newRow("no inner dot") << "jean@club" << false;
        QTest::newRow("dot first") << "jean@.fr" << false;
        QTest::newRow("dot last") << "jean@club." << false;
        QTest::newRow("two at signs") << "a@b@c.fr" << false;
        QTest::newRow("blank inside") << "je an@club.fr" << false;
        QTest::newRow("short domain") << "a@b.c" << true;
    }
    void email()
    {
        QFETCH(QString, email);
        QTEST(detail::isValidEmail(email), "valid");
    }

    void rewriters_data()
    {
        // The number selects the function in the switch of rewriters(): 0 first name, 1 capitals,
        // 2 phone, 3 digits only. Both places must change together.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Every letter after the start of a word is made small, and a hyphen starts a new word
        // just as a blank does.
        QTest::newRow("first name hyphen") << 0 << "jean-PIERRE"
                                           << "Jean-Pierre";
        QTest::newRow("first name blank") << 0 << "marie louise"
                                          << "Marie Louise";
        // An apostrophe does not start a word, so the n stays small.
        QTest::newRow("first name apostrophe") << 0 << "o'neil"
                                               << "O'neil";
        // The digit holds the first place of the word, so the p after it is not capitalised; the x
        // after the blank is.
        QTest::newRow("first name digit") << 0 << "2pac x"
                                          << "2pac X";
        // Written as escapes so that the result does not depend on the encoding of the source. The
        // rule must handle accented letters and not just A to Z.
        QTest::newRow("first name accent")
            << 0 << QStringLiteral("\u00e9lodie-\u00e8ve") << QStringLiteral("\u00c9lodie-\u00c8ve");
        QTest::newRow("upper case") << 1 << "12 rue des lilas"
                                    << "12 RUE DES LILAS";
        // Digits after the tenth are dropped before grouping: of 061234567890, the final 9 and 0
        // go.
        QTest::newRow("phone twelve digits") << 2 << "061234567890"
                                             << "06 12 34 56 78";
        // An odd digit stands alone at the end, and no blank follows the last group.
        QTest::newRow("phone odd") << 2 << "0612345"
                                   << "06 12 34 5";
        QTest::newRow("phone no digit") << 2 << "abc"
                                        << "";
        QTest::newRow("postal digits only") << 3 << "85a0-0"
                                            << "8500";
    }
    void rewriters()
    {
        QFETCH(int, rule);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The cursor starts behind the last character typed, which is where it is during normal
        // typing.
        const detail::TextEditValue in{typed, static_cast<int>(typed.size())};
        detail::TextEditValue out;
        switch (rule) {
        case 0:
            out = detail::formatFirstNameInput(in);
            break;
        case 1:
            out = detail::formatUppercaseInput(in);
            break;
        case 2:
            out = detail::formatPhoneInput(in);
            break;
        default:
            out = detail::filterDigitsOnly(in);
            break;
        }
        QCOMPARE(out.text, shown);
        // The cursor must end behind the rewritten text even when its length changed. For
        // "0612345" it goes from 7 to 10 with the three added blanks; left at 7, the next digit
        // would land in the middle of the number.
        QCOMPARE(out.cursor, shown.size());
    }

    // --- the dialog ----------------------------------------------------------------------------

    void createOpener()
    {
        // The team has the category fillValid() chooses, so the send at the end resolves to "t1".
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), kWideWindow);
        QVERIFY(o.dialog);
        QCOMPARE(o.dialog->titleLabel()->text(), QStringLiteral("Ajouter un joueur"));
        QCOMPARE(o.dialog->subtitleLabel()->text(),
                 QStringLiteral("Remplissez les informations pour creer une nouvelle fiche."));
        QCOMPARE(o.dialog->cancelButton()->text(), QStringLiteral("Annuler"));
        // Checked before use because the other two openers have no such button and return null.
        QVERIFY(o.dialog->addAnotherButton());
        QCOMPARE(o.dialog->addAnotherButton()->text(), QStringLiteral("Ajouter et continuer"));
        QCOMPARE(o.dialog->submitButton()->text(), QStringLiteral("Ajouter"));
        QCOMPARE(OverlayDialog::openOverlays(&o.host->window).last()->options().maxWidth, 844);
        QVERIFY(o.dialog->isWideLayout());
        // Nothing is focused, selected or shown as an error at first.
        QVERIFY(!o.dialog->focusedField().has_value());
        QVERIFY(!o.dialog->errorLabel()->isVisible());
        // Casting the index is valid because the enum values run from 0 to kFieldCount - 1 without
        // a gap; the same holds for the loop in compactArrangement().
        for (int i = 0; i < AdminCreatePlayerDialog::kFieldCount; ++i) {
            QVERIFY(!o.dialog->field(Field(i))->hasError());
            QCOMPARE(o.dialog->field(Field(i))->decoration().placeholder,
                     QString::fromUtf8(fieldName(Field(i))));
        }
        // Index -1 means that no entry is chosen. A list opening on its first entry would quietly
        // give the player a gender nobody picked.
        QCOMPARE(o.dialog->comboField(Field::Gender)->comboBox()->currentIndex(), -1);
        o.grab(QStringLiteral("zelk-create_player_wide.png"));

        // "Ajouter et continuer" sends the form asking for another.
        o.fillValid();
        QTest::mouseClick(o.dialog->addAnotherButton(), Qt::LeftButton);
        const auto result = o.result();
        QVERIFY(result);
        QVERIFY(result->addAnother);
        QCOMPARE(result->draft.teamId, QStringLiteral("t1"));
    }

    void otherOpeners()
    {
        const auto p = player("ana", "roy", "", "", "", "", "", "");
        // These dialogs are built but not shown, so no window is involved and the test itself
        // deletes them.
        std::unique_ptr<AdminCreatePlayerDialog> edit(AdminCreatePlayerDialog::forEdit({}, p));
        QCOMPARE(edit->titleLabel()->text(), QStringLiteral("Modifier le joueur"));
        QCOMPARE(edit->subtitleLabel()->text(),
                 QStringLiteral("Modifiez les renseignements de la fiche joueur."));
        QCOMPARE(edit->submitButton()->text(), QStringLiteral("Enregistrer"));
        QVERIFY(!edit->addAnotherButton());
        QVERIFY(!edit->findChildren<QPushButton*>().contains(nullptr));
        // Looks at the button texts as well as the accessor: a button created but merely hidden
        // would still be among the children.
        for (QPushButton* b : edit->findChildren<QPushButton*>()) {
            QVERIFY(b->text() != QStringLiteral("Ajouter et continuer"));
        }
        std::unique_ptr<AdminCreatePlayerDialog> request(AdminCreatePlayerDialog::forAccessRequest({}, p));
        QCOMPARE(request->titleLabel()->text(), QStringLiteral("Ajouter un joueur"));
        QCOMPARE(request->subtitleLabel()->text(),
                 QStringLiteral("Creez une fiche joueur a partir de cette demande."));
        QCOMPARE(request->submitButton()->text(), QStringLiteral("Ajouter"));
        QVERIFY(!request->addAnotherButton());
    }

    // Makes the same form fail one check after another. The order is required fields, team, email,
    // phone and certificate date, and each refused send shows the message of the first check that
    // fails.
    void validationOrder()
    {
        Opened o(AdminCreatePlayerDialog::forCreate({}), kWideWindow);
        const QString required = QStringLiteral("Nom, prenom, age, categorie et sexe sont obligatoires.");
        // Three optional fields are wrong from the start: no at sign, seven digits, and a date of
        // six digits. Each message can then appear only once the checks before it pass, which
        // makes the order visible.
        o.type(Field::Email, QStringLiteral("jean.club.fr"));
        o.type(Field::Phone, QStringLiteral("0612345"));
        o.type(Field::CertificateDate, QStringLiteral("100324"));

        // Sends and expects a refusal. Pending events are handled first, so a dialog that was
        // closing would have had the chance to go before isOpen() looks.
        auto send = [&] {
            QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
            processPendingEvents();
            QVERIFY(o.isOpen());
        };
        send();
        QCOMPARE(o.dialog->errorText().value_or(QString()), required);
        QVERIFY(o.dialog->errorLabel()->isVisible());
        for (Field f :
             {Field::LastName, Field::FirstName, Field::BirthDate, Field::Gender, Field::Category}) {
            QVERIFY2(o.dialog->field(f)->hasError(), fieldName(f));
        }
        // The email is wrong too, but at this stage only the required fields are outlined.
        QVERIFY(!o.dialog->field(Field::Email)->hasError());

        // Every field filled, but no team for U7.
        o.fillValid();
        // Without any team, U7 resolves to an empty id. The message is that of a missing field,
        // yet no outline appears since every field has a value.
        o.choose(Field::Category, QStringLiteral("U7"));
        send();
        QCOMPARE(o.dialog->errorText().value_or(QString()), required);
        for (Field f :
             {Field::LastName, Field::FirstName, Field::BirthDate, Field::Gender, Field::Category}) {
            QVERIFY2(!o.dialog->field(f)->hasError(), fieldName(f));
        }

        // Dirigeant is accepted without a team, so the send gets past the first check and reaches
        // the email.
        o.choose(Field::Category, QStringLiteral("Dirigeant"));
        send();
        QCOMPARE(o.dialog->errorText().value_or(QString()), QStringLiteral("Adresse email invalide."));

        o.clear(Field::Email);
        o.type(Field::Email, QStringLiteral("jean@club.fr"));
        send();
        QCOMPARE(o.dialog->errorText().value_or(QString()),
                 QStringLiteral("Le numero de telephone doit contenir exactement 10 chiffres."));

        // The new digits join the seven already there, 0612345 and 890, and the whole number is
        // regrouped.
        o.type(Field::Phone, QStringLiteral("890"));
        QCOMPARE(o.edit(Field::Phone)->text(), QStringLiteral("06 12 34 58 90"));
        // Ten digits would pass as well; emptying the field shows that a missing phone is accepted
        // and leads on to the next check.
        o.clear(Field::Phone);
        send();
        QCOMPARE(o.dialog->errorText().value_or(QString()),
                 QStringLiteral("Date du certificat medical invalide."));

        o.clear(Field::CertificateDate);
        o.type(Field::CertificateDate, QStringLiteral("10032024"));
        QCOMPARE(o.edit(Field::CertificateDate)->text(), QStringLiteral("10/03/2024"));
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        const auto result = o.result();
        QVERIFY(result);
        QVERIFY(!result->addAnother);
        // The draft holds the values as stored, not as displayed: dates go from day first to year
        // first. Fields not set here, such as the cleared phone, must equal those of an untouched
        // draft.
        AdminPlayerDraft expected;
        expected.teamId = QString();
        expected.firstName = QStringLiteral("Marie");
        expected.lastName = QStringLiteral("DUPONT");
        expected.gender = QStringLiteral("Feminin");
        expected.category = QStringLiteral("Dirigeant");
        expected.birthDate = QStringLiteral("2010-07-14");
        expected.email = QStringLiteral("jean@club.fr");
        expected.medicalCertificateDate = QStringLiteral("2024-03-10");
        QCOMPARE(result->draft, expected);
    }

    void typingClearsMessageButNotOutlines()
    {
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), kWideWindow);
        o.type(Field::LastName, QStringLiteral("dupont"));
        QCOMPARE(o.edit(Field::LastName)->text(), QStringLiteral("DUPONT"));
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        QVERIFY(o.dialog->errorText());
        // Only the required fields that are still empty get an outline; the last name was filled
        // before the send.
        QVERIFY(!o.dialog->field(Field::LastName)->hasError());
        QVERIFY(o.dialog->field(Field::FirstName)->hasError());

        // One letter in a field unrelated to the error removes the message for the whole form,
        // while the outlines of the missing fields remain.
        o.type(Field::Email, QStringLiteral("j"));
        QVERIFY(!o.dialog->errorText());
        QVERIFY(!o.dialog->errorLabel()->isVisible());
        QVERIFY(o.dialog->field(Field::FirstName)->hasError());
        QVERIFY(o.dialog->field(Field::Gender)->hasError());

        // The outlines follow the typing.
        o.type(Field::FirstName, QStringLiteral("m"));
        QVERIFY(!o.dialog->field(Field::FirstName)->hasError());
        // Eight digits make a complete text, but 31 February does not exist, so the field still
        // counts as wrong. 28 February then clears it.
        o.type(Field::BirthDate, QStringLiteral("31022010"));
        QCOMPARE(o.edit(Field::BirthDate)->text(), QStringLiteral("31/02/2010"));
        QVERIFY(o.dialog->field(Field::BirthDate)->hasError());
        o.clear(Field::BirthDate);
        o.type(Field::BirthDate, QStringLiteral("28022010"));
        QVERIFY(!o.dialog->field(Field::BirthDate)->hasError());
        o.choose(Field::Gender, QStringLiteral("Masculin"));
        QVERIFY(!o.dialog->field(Field::Gender)->hasError());
        QVERIFY(o.dialog->field(Field::Category)->hasError());

        // A refused send again, then a list choice clears the message.
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        // The category is the one required value still missing, so this send must fail and there
        // is a message for the list choice to clear.
        QVERIFY(o.dialog->errorText());
        o.choose(Field::Category, QStringLiteral("U13"));
        QVERIFY(!o.dialog->errorText());
        QVERIFY(!o.dialog->field(Field::Category)->hasError());
        o.grab(QStringLiteral("zelk-create_player_filled.png"));
        QTest::mouseClick(o.dialog->cancelButton(), Qt::LeftButton);
        // The form is valid by now, so the empty result comes from the cancel and not from missing
        // data.
        QVERIFY(!o.result());
    }

    // A message that comes and goes moves no button; a list field corrected while it has the focus
    // loses its red outline. Grabbed at 1280 by 720 before and after the correction.
    void correctingAnErrorMovesNothing()
    {
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), QSize(1280, 720));
        // Positions are measured in the window and not in the card, so an unwanted scroll counts
        // as a move just like a change of layout.
        const auto place = [&](QWidget* w) { return QRect(w->mapTo(&o.host->window, QPoint()), w->size()); };
        // The card is taller than the window: the user scrolls down to the buttons.
        auto* scroll = o.host->window.findChild<QScrollArea*>(QStringLiteral("overlayScroll"));
        QVERIFY(scroll != nullptr);
        scroll->ensureWidgetVisible(o.dialog->submitButton());
        processPendingEvents();
        // Taken before the first message appears; both later states are compared with these two
        // rectangles.
        const QRect submit = place(o.dialog->submitButton());
        const QRect another = place(o.dialog->addAnotherButton());
        // Makes sure the comparison is about buttons the user can see.
        QVERIFY(o.host->window.rect().contains(submit));
        o.type(Field::LastName, QStringLiteral("dupont"));
        o.type(Field::FirstName, QStringLiteral("marie"));
        o.type(Field::BirthDate, QStringLiteral("14072010"));
        o.choose(Field::Gender, QStringLiteral("Feminin"));
        // Everything but the category is filled, so one correction is enough to clear the form
        // later on.
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        processPendingEvents();
        QVERIFY(o.dialog->errorLabel()->isVisible());
        QCOMPARE(place(o.dialog->submitButton()), submit);
        QCOMPARE(place(o.dialog->addAnotherButton()), another);
        o.grab(QStringLiteral("create-player-1280x720-error.png"));

        // The category chosen with the keyboard focus on its list.
        o.dialog->focusTarget(Field::Category)->setFocus();
        o.choose(Field::Category, QStringLiteral("U13"));
        processPendingEvents();
        QVERIFY(!o.dialog->errorText());
        QVERIFY(!o.dialog->field(Field::Category)->hasError());
        QVERIFY(o.dialog->focusTarget(Field::Category)->hasFocus());
        // Corrected, it keeps the red of the focus, no longer the thicker outline of an error.
        QCOMPARE(o.dialog->field(Field::Category)->currentOutlineColor(), theme::clubRed);
        QCOMPARE(o.dialog->field(Field::Category)->currentOutlineWidth(), 1.2);
        QCOMPARE(place(o.dialog->submitButton()), submit);
        QCOMPARE(place(o.dialog->addAnotherButton()), another);
        o.grab(QStringLiteral("create-player-1280x720-corrected.png"));
    }

    // The phone's typing rule only rewrites the text; its message comes with the send, like the
    // other checks, never while typing.
    void phoneMessageComesWithTheSend()
    {
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), kWideWindow);
        const QString phoneMessage = QStringLiteral("Le numero de telephone doit contenir exactement 10 chiffres.");
        o.type(Field::LastName, QStringLiteral("dupont"));
        o.type(Field::FirstName, QStringLiteral("marie"));
        o.type(Field::BirthDate, QStringLiteral("14072010"));
        o.choose(Field::Gender, QStringLiteral("Feminin"));
        o.choose(Field::Category, QStringLiteral("U13"));
        // Typed in two goes. The blank at the end and then both letters are removed by the rule,
        // so the text stays at "06 12" with no complaint.
        o.type(Field::Phone, QStringLiteral("06 12 "));
        o.type(Field::Phone, QStringLiteral("ab"));
        QCOMPARE(o.edit(Field::Phone)->text(), QStringLiteral("06 12"));
        QVERIFY(!o.dialog->errorText());
        QVERIFY(!o.dialog->errorLabel()->isVisible());
        QVERIFY(!o.dialog->field(Field::Phone)->hasError());
        // A pasted number with letters: the letters go, nothing is said.
        o.clear(Field::Phone);
        // The whole text arrives in one change instead of key by key, so the rule must clean and
        // regroup it in a single pass.
        o.edit(Field::Phone)->insert(QStringLiteral("06 12 ab 34 56")); // what a paste does
        QCOMPARE(o.edit(Field::Phone)->text(), QStringLiteral("06 12 34 56"));
        QVERIFY(!o.dialog->errorText());
        // The send says it.
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        // Eight digits are left after the cleaning, two short of what a send requires.
        QCOMPARE(o.dialog->errorText().value_or(QString()), phoneMessage);
        QVERIFY(o.dialog->errorLabel()->isVisible());
        // Typing takes the message away, as for every message of the form; ten digits are sent.
        o.type(Field::Phone, QStringLiteral("78"));
        QCOMPARE(o.edit(Field::Phone)->text(), QStringLiteral("06 12 34 56 78"));
        QVERIFY(!o.dialog->errorText());
    }

    void editFillsTheForm()
    {
        // Most of these values are stored otherwise than the form shows them: "H" becomes
        // "Masculin", "liquide" becomes "Especes", the birth date turns day first, the dots of the
        // phone become blanks and the certificate date loses its outer blanks.
        const auto p = player("jean-PIERRE", "dupont", "H", "U13", "2010-07-14", "06.12.34.56.78", "liquide",
                              " 10/03/2024 ");
        // The team of category "u13" is second, so "t9" in the draft proves a match without regard
        // to case and not the fallback to the first team.
        Opened o(AdminCreatePlayerDialog::forEdit({team("t1", "U11"), team("t9", "u13")}, p), kWideWindow);
        QCOMPARE(o.edit(Field::LastName)->text(), QStringLiteral("dupont"));
        // Filling the form capitalises only the first letter of the name. The rule that also
        // capitalises after a hyphen waits for the user to type. The last name likewise stays as
        // stored, while the address and town are put in capitals.
        QCOMPARE(o.edit(Field::FirstName)->text(), QStringLiteral("Jean-pierre"));
        QCOMPARE(o.edit(Field::BirthDate)->text(), QStringLiteral("14/07/2010"));
        QCOMPARE(o.dialog->comboField(Field::Gender)->comboBox()->currentText(), QStringLiteral("Masculin"));
        QCOMPARE(o.dialog->comboField(Field::Category)->comboBox()->currentText(), QStringLiteral("U13"));
        QCOMPARE(o.edit(Field::Email)->text(), QStringLiteral("jean@club.fr"));
        QCOMPARE(o.edit(Field::Phone)->text(), QStringLiteral("06 12 34 56 78"));
        QCOMPARE(o.edit(Field::Address)->text(), QStringLiteral("12 RUE DES LILAS"));
        QCOMPARE(o.edit(Field::PostalCode)->text(), QStringLiteral("85000"));
        QCOMPARE(o.edit(Field::City)->text(), QStringLiteral("VILLE"));
        QCOMPARE(o.edit(Field::License)->text(), QStringLiteral("L-77"));
        QCOMPARE(o.edit(Field::PaymentAmount)->text(), QStringLiteral("120"));
        QCOMPARE(o.dialog->comboField(Field::PaymentMethod)->comboBox()->currentText(),
                 QStringLiteral("Especes"));
        QCOMPARE(o.edit(Field::CertificateDate)->text(), QStringLiteral("10/03/2024"));
        QVERIFY(!o.dialog->focusedField().has_value());

        // Editing the first name applies the typing rule to the whole name.
        o.type(Field::FirstName, QStringLiteral("s"));
        QCOMPARE(o.edit(Field::FirstName)->text(), QStringLiteral("Jean-Pierres"));
        // Takes the added letter away but keeps the new capital, which is why the draft below has
        // "Jean-Pierre".
        QTest::keyClick(o.edit(Field::FirstName), Qt::Key_Backspace);

        // Return in the amount field must not send the form: if it closed the dialog here, the
        // click below would have nothing to press.
        QTest::keyClick(o.edit(Field::PaymentAmount), Qt::Key_Return);
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        const auto result = o.result();
        QVERIFY(result);
        QVERIFY(!result->addAnother);
        // Given in the order of the struct's members. The phone is saved without its blanks, and
        // the last name in small letters because that field was not typed in.
        AdminPlayerDraft expected{QStringLiteral("t9"),
                                  QStringLiteral("Jean-Pierre"),
                                  QStringLiteral("dupont"),
                                  QStringLiteral("Masculin"),
                                  QStringLiteral("U13"),
                                  QStringLiteral("2010-07-14"),
                                  QStringLiteral("12 RUE DES LILAS"),
                                  QStringLiteral("85000"),
                                  QStringLiteral("VILLE"),
                                  QStringLiteral("0612345678"),
                                  QStringLiteral("jean@club.fr"),
                                  QStringLiteral("L-77"),
                                  QStringLiteral("120"),
                                  QStringLiteral("Especes"),
                                  QStringLiteral("2024-03-10")};
        QCOMPARE(result->draft, expected);
    }

    void editUnusualValues()
    {
        // A gender outside the list, a day-first birth date and a phone longer than ten digits.
        const auto p = player("ana", "roy", "autre", "Loisirs", "14/07/2010", "+33 6 12 34 56 78", "Carte",
                              "2024/03/10");
        // No team here has the category "Loisirs", so the list does not offer it and has no entry
        // to select.
        Opened o(AdminCreatePlayerDialog::forEdit({team("t1", "U11")}, p), kWideWindow);
        QCOMPARE(o.dialog->comboField(Field::Gender)->comboBox()->currentIndex(), -1);
        // The list shows nothing, but the value is still held, with its first letter capitalised.
        // Without this, saving any other change would lose what was stored.
        QCOMPARE(o.dialog->selectedGender(), std::optional<QString>(QStringLiteral("Autre")));
        QCOMPARE(o.dialog->comboField(Field::Category)->comboBox()->currentIndex(), -1);
        QCOMPARE(o.dialog->comboField(Field::PaymentMethod)->comboBox()->currentIndex(), -1);
        QCOMPARE(o.dialog->selectedPaymentMethod(), std::optional<QString>(QStringLiteral("Carte")));
        // A stored birth date is read year first only, so the day-first one leaves the field
        // empty. The certificate date is more lenient: "2024/03/10" here and "10/03/2024" in the
        // previous test are both understood.
        QCOMPARE(o.edit(Field::BirthDate)->text(), QString());
        QCOMPARE(o.edit(Field::CertificateDate)->text(), QStringLiteral("10/03/2024"));
        // The stored number is shown whole and saving asks for ten digits.
        QCOMPARE(o.edit(Field::Phone)->text(), QStringLiteral("+33 6 12 34 56 78"));

        // The birth date is required and its check comes before the phone's, so it must be filled
        // for the phone message to appear.
        o.type(Field::BirthDate, QStringLiteral("14072010"));
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        QCOMPARE(o.dialog->errorText().value_or(QString()),
                 QStringLiteral("Le numero de telephone doit contenir exactement 10 chiffres."));
        o.clear(Field::Phone);
        o.type(Field::Phone, QStringLiteral("0612345678"));
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        const auto result = o.result();
        QVERIFY(result);
        QCOMPARE(result->draft.gender, QStringLiteral("Autre"));
        QCOMPARE(result->draft.category, QStringLiteral("Loisirs"));
        // No team matches "Loisirs", so the first team is taken.
        QCOMPARE(result->draft.teamId, QStringLiteral("t1"));
        QCOMPARE(result->draft.paymentMethod, QStringLiteral("Carte"));
        QCOMPARE(result->draft.phone, QStringLiteral("0612345678"));
    }

    void initialPlayerReplaced()
    {
        Opened o(AdminCreatePlayerDialog::forEdit({}, player("ana", "roy", "F", "U9", "", "", "", "")),
                 kWideWindow);
        o.type(Field::LastName, QStringLiteral("x"));
        // One added letter rewrites the entire name, so the stored "roy" turns into capitals too.
        QCOMPARE(o.edit(Field::LastName)->text(), QStringLiteral("ROYX"));
        // Replaces the player while the dialog is open. Typed text must give way to the new
        // values, and the gender of the first player must go even though the second has none to
        // put in its place.
        o.dialog->setInitialPlayer(player("leo", "blanc", "", "", "", "", "", ""));
        QCOMPARE(o.edit(Field::LastName)->text(), QStringLiteral("blanc"));
        QCOMPARE(o.edit(Field::FirstName)->text(), QStringLiteral("Leo"));
        QVERIFY(!o.dialog->selectedGender().has_value());
        QTest::mouseClick(o.dialog->closeButton(), Qt::LeftButton);
        QVERIFY(!o.result());
    }

    void dismissals_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("backdrop") << 0;
        QTest::newRow("cancel") << 1;
        QTest::newRow("cross") << 2;
    }
    void dismissals()
    {
        QFETCH(int, how);
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), kWideWindow);
        // A valid form makes the test stricter: a dismissal that wrongly sent the form would
        // deliver a draft.
        o.fillValid();
        if (how == 0) {
            // The click goes to the overlay itself, at a corner point that lies outside the card.
            QTest::mouseClick(OverlayDialog::openOverlays(&o.host->window).last(), Qt::LeftButton, {},
                              QPoint(4, 4));
        } else if (how == 1) {
            QTest::mouseClick(o.dialog->cancelButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(o.dialog->closeButton(), Qt::LeftButton);
        }
        QVERIFY(!o.result());
    }

    void enterNeverCloses()
    {
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), kWideWindow);
        // Every required value is present, so an Enter that triggered a send would succeed and
        // close the dialog instead of being hidden by a refusal.
        o.fillValid();
        // The two date fields are left out because Enter opens their calendar, which has its own
        // test.
        for (Field f : {Field::LastName, Field::FirstName, Field::Email, Field::Phone, Field::Address,
                        Field::PostalCode, Field::City, Field::License, Field::PaymentAmount}) {
            o.press(f, Qt::Key_Return);
            o.press(f, Qt::Key_Enter);
        }
        // Enter does nothing even when a send button itself has the focus; a click is needed.
        for (QPushButton* button : {o.dialog->submitButton(), o.dialog->addAnotherButton()}) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
            QTest::keyClick(button, Qt::Key_Enter);
        }
        o.dialog->setFocus();
        QTest::keyClick(o.dialog, Qt::Key_Return);
        // Watches for a moment instead of looking once, since a close could be queued and take
        // effect only when the event loop runs.
        QVERIFY(holdsFor([&] { return o.isOpen() && !o.dialog->isSubmitted(); }, 20));
        QVERIFY(o.isOpen());
        QVERIFY(!o.dialog->isSubmitted());
        QTest::mouseClick(o.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!o.result());
    }

    void keyboardMap_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<Field>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<std::optional<Field>>("to"); // nullopt: the focus stays

        using F = Field;
        // An empty target, used in the table where a key has nowhere to go.
        const std::optional<F> stay;
        // Each key has a pair of targets because the neighbours depend on the arrangement. Down
        // from Email leads to Phone in one column, but to Address in two columns, where Phone
        // stands beside it.
        struct Row {
            F from;
            std::optional<F> up[2], down[2], left[2], right[2];
        };
        // Targets [compact, wide].
        const Row rows[] = {
            {F::LastName, {stay, stay}, {F::FirstName, F::FirstName}, {stay, stay}, {F::Gender, F::Gender}},
            {F::FirstName,
             {F::LastName, F::LastName},
             {F::BirthDate, F::BirthDate},
             {stay, stay},
             {F::Category, F::Category}},
            {F::BirthDate,
             {F::FirstName, F::FirstName},
             {F::Email, F::Email},
             {stay, stay},
             {F::Email, F::Email}},
            {F::Gender,
             {stay, stay},
             {F::Category, F::Category},
             {F::LastName, F::LastName},
             {F::Category, F::Category}},
            {F::Category, {F::Gender, F::Gender}, {F::Phone, F::Phone}, {F::Gender, F::Gender}, {stay, stay}},
            {F::Email, {F::BirthDate, F::BirthDate}, {F::Phone, F::Address}, {stay, stay}, {stay, F::Phone}},
            {F::Phone, {F::Email, F::Category}, {F::Address, F::Address}, {stay, F::Email}, {stay, stay}},
            {F::Address, {F::Email, F::Email}, {F::PostalCode, F::PostalCode}, {stay, stay}, {stay, stay}},
            {F::PostalCode, {F::Address, F::Address}, {F::City, F::License}, {stay, stay}, {stay, F::City}},
            {F::City,
             {F::PostalCode, F::Address},
             {F::PaymentAmount, F::PaymentAmount},
             {stay, F::PostalCode},
             {stay, stay}},
            {F::License,
             {F::PostalCode, F::PostalCode},
             {F::PaymentAmount, F::PaymentMethod},
             {stay, stay},
             {stay, F::PaymentAmount}},
            {F::PaymentAmount,
             {F::License, F::City},
             {F::PaymentMethod, F::CertificateDate},
             {stay, F::License},
             {stay, stay}},
            {F::PaymentMethod,
             {F::PaymentAmount, F::License},
             {F::CertificateDate, stay},
             {stay, stay},
             {stay, F::CertificateDate}},
            {F::CertificateDate,
             {F::PaymentMethod, F::PaymentAmount},
             {stay, stay},
             {stay, F::PaymentMethod},
             {stay, stay}},
        };
        // The arrangement number doubles as the index into each pair, 0 compact and 1 wide.
        // Fourteen fields with four keys in two arrangements give 112 rows.
        for (int w = 0; w < 2; ++w) {
            for (const Row& r : rows) {
                // Pairs each key with a pointer to its two targets, so the loop below picks the
                // right one with targets[w].
                const std::pair<int, const std::optional<F>*> keys[] = {{Qt::Key_Up, r.up},
                                                                        {Qt::Key_Down, r.down},
                                                                        {Qt::Key_Left, r.left},
                                                                        {Qt::Key_Right, r.right}};
                for (const auto& [key, targets] : keys) {
                    QTest::addRow("%s %s key %x", w ? "wide" : "compact", fieldName(r.from), key)
                        << bool(w) << r.from << key << targets[w];
                }
            }
        }
    }
    void keyboardMap()
    {
        QFETCH(bool, wide);
        QFETCH(Field, from);
        QFETCH(int, key);
        QFETCH(std::optional<Field>, to);
        // One dialog per arrangement for the whole table.
        std::unique_ptr<Opened>& o = m_keyboardDialogs[wide ? 1 : 0];
        if (!o) {
            o = std::make_unique<Opened>(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}),
                                         wide ? kWideWindow : kCompactWindow);
            // The lists get a value first. An arrow that wrongly stepped through a closed list
            // would then change it and be caught by the comparisons below.
            o->choose(Field::Gender, QStringLiteral("Masculin"));
            o->choose(Field::Category, QStringLiteral("U13"));
            o->choose(Field::PaymentMethod, QStringLiteral("Virement"));
        }
        QCOMPARE(o->dialog->isWideLayout(), wide);
        o->press(from, key);
        // When there is no target, the expected field is the one the key was pressed in.
        QCOMPARE(o->dialog->focusedField(), std::optional<Field>(to.value_or(from)));
        // Arrows on a closed list never change its value.
        QCOMPARE(o->dialog->selectedGender(), std::optional<QString>(QStringLiteral("Masculin")));
        QCOMPARE(o->dialog->comboField(Field::Gender)->comboBox()->currentText(), QStringLiteral("Masculin"));
        QCOMPARE(o->dialog->comboField(Field::Category)->comboBox()->currentText(), QStringLiteral("U13"));
        QCOMPARE(o->dialog->comboField(Field::PaymentMethod)->comboBox()->currentText(),
                 QStringLiteral("Virement"));
        QVERIFY(o->isOpen());
    }

    void enterChain_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<Field>("from");
        QTest::addColumn<std::optional<Field>>("to"); // nullopt: no field keeps the focus
        for (bool wide : {false, true}) {
            const char* arrangement = wide ? "wide" : "compact";
            // Enter follows one chain in both arrangements and skips fields: from the first name
            // it goes to the email, past the birth date, and from the postal code to the licence,
            // past the town. The last two entries end the chain, where the focus leaves the fields
            // altogether.
            const std::pair<Field, std::optional<Field>> chain[] = {
                {Field::LastName, Field::FirstName},  {Field::FirstName, Field::Email},
                {Field::Email, Field::Address},       {Field::Phone, Field::Address},
                {Field::Address, Field::PostalCode},  {Field::PostalCode, Field::License},
                {Field::City, Field::PaymentAmount},  {Field::License, std::nullopt},
                {Field::PaymentAmount, std::nullopt},
            };
            for (const auto& [from, to] : chain) {
                QTest::addRow("%s %s", arrangement, fieldName(from)) << wide << from << to;
            }
        }
    }
    void enterChain()
    {
        QFETCH(bool, wide);
        QFETCH(Field, from);
        QFETCH(std::optional<Field>, to);
        // A fresh dialog for each row. No team is needed because nothing is sent.
        Opened o(AdminCreatePlayerDialog::forCreate({}), wide ? kWideWindow : kCompactWindow);
        QCOMPARE(o.dialog->isWideLayout(), wide);
        o.press(from, Qt::Key_Return);
        QCOMPARE(o.dialog->focusedField(), to);
        // Starts again from the same field, so the keypad's Enter is checked separately from
        // Return and must lead to the same place.
        o.press(from, Qt::Key_Enter);
        QCOMPARE(o.dialog->focusedField(), to);
        QVERIFY(o.isOpen());
        QTest::mouseClick(o.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!o.result());
    }

    void dateFieldsOpenTheirCalendar_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Today is 20 May 2026: the birth calendar starts 18 years back.
        QTest::newRow("birth enter") << Field::BirthDate << int(Qt::Key_Return) << "Date de naissance"
                                     << QDate(2008, 5, 20) << QDate(1930, 1, 1) << QDate(2027, 1, 1);
        QTest::newRow("birth space") << Field::BirthDate << int(Qt::Key_Space) << "Date de naissance"
                                     << QDate(2008, 5, 20) << QDate(1930, 1, 1) << QDate(2027, 1, 1);
        // The certificate calendar opens on today and ends there, so a future date cannot be
        // picked. The birth calendar runs on to 1 January 2027.
        QTest::newRow("certificate keypad enter")
            << Field::CertificateDate << int(Qt::Key_Enter) << "Date du certificat medical"
            << QDate(2026, 5, 20) << QDate(2000, 1, 1) << QDate(2026, 5, 20);
    }
    void dateFieldsOpenTheirCalendar()
    {
        QFETCH(Field, field);
        QFETCH(int, key);
        QFETCH(QString, title);
        QFETCH(QDate, initial);
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), kWideWindow);
        // A refused send comes first so that there is a message for the picked date to clear.
        QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
        QVERIFY(o.dialog->errorText());
        o.press(field, key);
        auto* picker = visibleDialog<detail::AdminDatePickerDialog>(o.host->window);
        QVERIFY(picker);
        QCOMPARE(picker->titleLabel()->text(), title);
        QCOMPARE(picker->selectedDate(), initial);
        QTEST(picker->calendar()->minimumDate(), "first");
        QTEST(picker->calendar()->maximumDate(), "last");
        // Space did not type into the field.
        QCOMPARE(o.dialog->textField(field)->text(), QString());

        // This day lies within the ranges of both calendars, so one date serves all the rows.
        picker->calendar()->setSelectedDate(QDate(2010, 7, 14));
        QTest::mouseClick(picker->validateButton(), Qt::LeftButton);
        // The picker's answer may reach the field only after the event loop has run, so the text
        // is polled for instead of being read once.
        QTRY_COMPARE(o.dialog->textField(field)->text(), QStringLiteral("14/07/2010"));
        // A picked date clears the message.
        QVERIFY(!o.dialog->errorText());
        // Only the birth date is required and was outlined by the refused send, so only there is
        // the removal of the outline checked.
        if (field == Field::BirthDate) {
            QCOMPARE(o.dialog->birthDate(), std::optional<QDate>(QDate(2010, 7, 14)));
            QVERIFY(!o.dialog->field(Field::BirthDate)->hasError());
        } else {
            QCOMPARE(o.dialog->medicalCertificateDate(), std::optional<QDate>(QDate(2010, 7, 14)));
        }
        QTest::mouseClick(o.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!o.result());
    }

    void birthCalendarOn29February()
    {
        // 18 years before 29 February 2028 has no 29 February: the calendar opens on 1 March.
        Clock::setNowProvider([] { return QDateTime(QDate(2028, 2, 29), QTime(10, 0)); });
        Opened o(AdminCreatePlayerDialog::forCreate({}), kWideWindow);
        // Opens the calendar with the button inside the field, the way a mouse user would, where
        // the previous test used keys.
        QTest::mouseClick(o.dialog->field(Field::BirthDate)->findChild<QToolButton*>(), Qt::LeftButton);
        auto* picker = visibleDialog<detail::AdminDatePickerDialog>(o.host->window);
        QVERIFY(picker);
        QCOMPARE(picker->selectedDate(), QDate(2010, 3, 1));
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        // The one overlay left is the creation dialog. Waiting for this ensures that the picker is
        // gone before the next click.
        QVERIFY(QTest::qWaitFor([&] { return OverlayDialog::openOverlays(&o.host->window).size() == 1; }));
        QCOMPARE(o.dialog->textField(Field::BirthDate)->text(), QString());
        QTest::mouseClick(o.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!o.result());
    }

    void screenshots()
    {
        // Tall windows so that the whole card shows, with a refused send's message and outlines.
        for (const auto& [size, name] :
             {std::pair{QSize(1280, 1150), "zelk-create_player_errors_wide.png"},
              std::pair{QSize(760, 1600), "zelk-create_player_errors_compact.png"}}) {
            Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), size);
            // One required field is filled, so the picture shows outlined fields next to a correct
            // one.
            o.type(Field::LastName, QStringLiteral("dupont"));
            o.type(Field::Phone, QStringLiteral("0612345678"));
            o.choose(Field::PaymentMethod, QStringLiteral("Cheque"));
            QTest::mouseClick(o.dialog->submitButton(), Qt::LeftButton);
            // Moves the focus to a field without an error, so the focus outline and the error
            // outlines can be compared in one picture.
            o.dialog->focusTarget(Field::Email)->setFocus();
            processPendingEvents();
            o.grab(QString::fromLatin1(name));
        }
    }

    void compactArrangement()
    {
        Opened o(AdminCreatePlayerDialog::forCreate({team("t1", "U13")}), kCompactWindow);
        QVERIFY(!o.dialog->isWideLayout());
        // Every field takes the whole width, one under the other, in screen order.
        const int width = o.dialog->field(Field::LastName)->width();
        // Starts above the card so that a first field placed at 0 still passes the strict
        // comparison.
        int previousBottom = -1;
        for (int i = 0; i < AdminCreatePlayerDialog::kFieldCount; ++i) {
            QWidget* f = o.dialog->field(Field(i));
            QCOMPARE(f->width(), width);
            const int top = f->mapTo(o.dialog, QPoint(0, 0)).y();
            QVERIFY2(top > previousBottom, fieldName(Field(i)));
            // This is the last row of pixels the field covers. A field 40 high at 0 ends at 39, so
            // the next may start at 40 but must not overlap.
            previousBottom = top + f->height() - 1;
        }
        o.grab(QStringLiteral("zelk-create_player_compact.png"));

        // Widening the window brings the two columns back.
        o.host->window.resize(kWideWindow);
        // The arrangement may change only when the resize has been handled, so both it and the
        // first position are polled for; the others are then read directly.
        QTRY_VERIFY(o.dialog->isWideLayout());
        auto top = [&](Field f) { return o.dialog->field(f)->mapTo(o.dialog, QPoint(0, 0)); };
        QTRY_COMPARE(top(Field::Gender).y(), top(Field::LastName).y());
        QVERIFY(top(Field::Gender).x() > top(Field::LastName).x());
        // Three fields share the first row: last name, gender and category.
        QCOMPARE(top(Field::Category).y(), top(Field::LastName).y());
        QCOMPARE(top(Field::Phone).y(), top(Field::Email).y());
        QCOMPARE(top(Field::City).y(), top(Field::PostalCode).y());
        QCOMPARE(top(Field::PaymentAmount).y(), top(Field::License).y());
        QCOMPARE(top(Field::CertificateDate).y(), top(Field::PaymentMethod).y());
        // The address spans both columns, from the left edge of Email to the right edge of Phone.
        // With Email at 0 and Phone at 410 and 390 wide, it would have to be 800 wide.
        QCOMPARE(o.dialog->field(Field::Address)->width(),
                 top(Field::Phone).x() + o.dialog->field(Field::Phone)->width() - top(Field::Email).x());
        QTest::mouseClick(o.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!o.result());
    }
};

// Creates the QApplication that widgets need and runs the slots above. The include after it brings
// in the generated meta-object code, which a Q_OBJECT class defined in a source file requires.
QTEST_MAIN(TestCreatePlayerDialog)
#include "tst_create_player_dialog.moc"
