/*
 * Checks how a player record becomes the texts, dates and status badges shown on a profile, and
 * runs as a Qt Test program without a GUI. Most tests fill a Fields struct, call build() to get an
 * AdminPlayerProfileData and compare what its getters return; the conversion tests start from
 * PlayerEntry records instead. A function whose name ends in _data fills a table, and Qt Test runs
 * the function of the same name once per row. Labels that depend on the current day take it as an
 * argument, except in the one test that replaces the process-wide Clock provider, which cleanup()
 * puts back.
 */
#include "pages/players/admin_player_profile_data.h"
#include "core/clock.h"
#include "core/text_case.h"
#include "services/api/player_entry.h"

#include <QtTest>

namespace {

struct Fields {
    QString id, firstName, lastName, gender, category, birthDate, imageUrl, teamId, linkedFirebaseUid,
        linkedUserId, address, postalCode, city, phone, email, licenseNumber, paymentAmount, paymentMethod,
        paymentSeason, medicalCertificateUrl, medicalCertificateDate;

    // Can be called repeatedly on the same struct: each call makes a fresh profile from the
    // current values, which lets a test change one field and compare again.
    AdminPlayerProfileData build() const
    {
        return AdminPlayerProfileData(id, firstName, lastName, gender, category, birthDate, imageUrl, teamId,
                                      linkedFirebaseUid, linkedUserId, address, postalCode, city, phone,
                                      email, licenseNumber, paymentAmount, paymentMethod, paymentSeason,
                                      medicalCertificateUrl, medicalCertificateDate);
    }
};

// Builds a profile where the certificate date is the one field set, so the certificate rows cannot
// be influenced by anything else.
AdminPlayerProfileData withCertificate(const QString& date)
{
    Fields f;
    f.medicalCertificateDate = date;
    return f.build();
}

} // namespace

class TestPlayerProfileData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a failed check
    // returned early. Without it a fixed time set by ageFollowsTheClock() would leak into whatever
    // runs next.
    void cleanup() { Clock::resetNowProvider(); }

    void fromPlayerEntryTrimsAllButId()
    {
        PlayerEntry e;
        e.id = QStringLiteral(" 12 ");
        e.firstName = QStringLiteral("  marie ");
        e.lastName = QStringLiteral("dupont ");
        e.teamId = QStringLiteral(" t1");
        e.linkedUserId = QStringLiteral(" 0 ");
        e.medicalCertificateDate = QStringLiteral(" 2024-03-10 ");
        // Blanks inside the text must survive: trimming takes the outer ones off and leaves "2025
        // - 2026" with its spaces around the dash.
        e.paymentSeason = QStringLiteral(" 2025 - 2026 ");
        const auto p = AdminPlayerProfileData::fromPlayerEntry(e);
        // The id is the one text taken over verbatim, here still with both blanks.
        QCOMPARE(p.id(), QStringLiteral(" 12 "));
        QCOMPARE(p.firstName(), QStringLiteral("marie"));
        QCOMPARE(p.lastName(), QStringLiteral("dupont"));
        QCOMPARE(p.teamId(), QStringLiteral("t1"));
        QCOMPARE(p.linkedUserId(), QStringLiteral("0"));
        QCOMPARE(p.paymentSeason(), QStringLiteral("2025 - 2026"));
        QCOMPARE(p.medicalCertificateDate(), QStringLiteral("2024-03-10"));
        // The user id " 0 " has become "0", which stands for no linked account, and the Firebase
        // uid was left empty. Untrimmed, the value would not match "0".
        QVERIFY(!p.hasLinkedAccount());

        // The constructor keeps texts as given; the certificate getter trims.
        Fields f;
        f.medicalCertificateDate = QStringLiteral("  2024-03-10 ");
        QCOMPARE(f.build().medicalCertificateDate(), QStringLiteral("2024-03-10"));
    }

    // The display form shares the record's texts: a text without surrounding blanks is the same
    // text in memory, never a copy (5,000 players hold some 100,000 of them).
    void fromPlayerEntrySharesTexts()
    {
        PlayerEntry e;
        e.id = QStringLiteral("12");
        e.firstName = QStringLiteral("Zoé");
        e.lastName = QStringLiteral("Øster");
        e.teamId = QStringLiteral("3");
        e.city = QStringLiteral("Valbrune");
        e.email = QStringLiteral("zoe@club.fr");
        e.paymentSeason = QStringLiteral("2026 - 2027");
        e.medicalCertificateDate = QStringLiteral("2026-09-01");
        // The one text with a blank to remove, so it cannot share its buffer with the record and
        // is left out of the table below.
        e.address = QStringLiteral(" 12 rue des Lilas");
        const auto p = AdminPlayerProfileData::fromPlayerEntry(e);
        // Copying a QString into the pair shares its buffer, so the addresses compared below are
        // still those of the originals.
        const std::pair<QString, QString> shared[] = {
            {p.id(), e.id},       {p.firstName(), e.firstName}, {p.lastName(), e.lastName},
            {p.teamId(), e.teamId}, {p.city(), e.city},           {p.email(), e.email},
            {p.paymentSeason(), e.paymentSeason}, {p.medicalCertificateDate(), e.medicalCertificateDate}};
        for (const auto& [shown, kept] : shared) {
            QCOMPARE(shown, kept);
            // Equal text is not enough here: this compares buffer addresses. constData() is used
            // because it does not detach, while data() on a non-const string could make a private
            // copy and spoil the comparison.
            QCOMPARE(shown.constData(), kept.constData());
        }
        // Only a text with blanks to remove is a text of its own.
        QCOMPARE(p.address(), QStringLiteral("12 rue des Lilas"));
        // Copies of the record share everything.
        const AdminPlayerProfileData copy = p;
        QCOMPARE(copy.firstName().constData(), e.firstName.constData());
    }

    // A list long enough to be converted in slices side by side comes back whole and in order,
    // the short one as well, with blanks to trim or without; the records outlive the list they
    // were made from. A player with nothing to trim is the list's own record, never a copy (an
    // index of 5,000 players would otherwise hold a second copy of them all).
    void fromPlayerEntriesKeepsOrder_data()
    {
        // The rows cross two choices: 3 or 4999 players, and a name with or without outer blanks.
        // %1 is later replaced by the player's index, so " Nom %1 " gives " Nom 7 " for index 7.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastName");
        QTest::newRow("short, to trim") << 3 << QStringLiteral(" Nom %1 ");
        QTest::newRow("in slices, to trim") << 4999 << QStringLiteral(" Nom %1 ");
        QTest::newRow("short, trimmed") << 3 << QStringLiteral("Nom %1");
        QTest::newRow("in slices, trimmed") << 4999 << QStringLiteral("Nom %1");
    }

    void fromPlayerEntriesKeepsOrder()
    {
        QFETCH(int, count);
        QFETCH(QString, lastName);
        QList<PlayerEntry> entries;
        for (int i = 0; i < count; ++i) {
            PlayerEntry e;
            // The index serves as id and as part of the name, so a lost, doubled or misplaced
            // player shows up at its exact position.
            e.id = QString::number(i);
            e.lastName = lastName.arg(i);
            e.city = QStringLiteral("Valbrune");
            entries.append(e);
        }
        QList<AdminPlayerProfileData> players = AdminPlayerProfileData::fromPlayerEntries(entries);
        QCOMPARE(players.size(), count);
        // True for the rows whose name pattern has no outer blanks; it decides whether the records
        // are expected to be shared or rebuilt.
        const bool trimmed = lastName == lastName.trimmed();
        // Compares the addresses of the QString objects themselves, not of their characters. The
        // same address means the profile reads the list's own record. When the last name needs
        // trimming the address must differ, even though the city has nothing to trim, because the
        // whole record is then a new one.
        QCOMPARE(&players.constFirst().city() == &entries.constFirst().city, trimmed);

        // Drops the source list before the contents are read, so the checks below fail or crash if
        // a profile merely pointed into it.
        entries = {};
        // A record copied out of its list, the list then dropped.
        const AdminPlayerProfileData last = players.last();
        players.removeLast();
        // Stops at count - 1 because the last player was taken out above; that one is checked on
        // its own once the list is gone.
        for (int i = 0; i < count - 1; ++i) {
            QCOMPARE(players.at(i).id(), QString::number(i));
            QCOMPARE(players.at(i).lastName(), QStringLiteral("Nom %1").arg(i));
            QCOMPARE(players.at(i).city(), QStringLiteral("Valbrune"));
        }
        players = {};
        QCOMPARE(last.lastName(), QStringLiteral("Nom %1").arg(count - 1));
    }

    // The arguments are amount, method and season, in that order. Identity, name and certificate
    // date must carry over to the new profile.
    void copyWithReplacesOnlyPayment()
    {
        Fields f;
        f.id = QStringLiteral("7");
        f.firstName = QStringLiteral("Ana");
        f.paymentAmount = QStringLiteral("90");
        f.medicalCertificateDate = QStringLiteral("2024-01-01");
        const auto p = f.build();
        const auto q =
            p.copyWith(QStringLiteral("120"), QStringLiteral("cheque"), QStringLiteral("2025 - 2026"));
        QCOMPARE(q.paymentAmount(), QStringLiteral("120"));
        QCOMPARE(q.paymentMethod(), QStringLiteral("cheque"));
        QCOMPARE(q.paymentSeason(), QStringLiteral("2025 - 2026"));
        QCOMPARE(q.id(), p.id());
        QCOMPARE(q.firstName(), p.firstName());
        QCOMPARE(q.medicalCertificateDate(), p.medicalCertificateDate());
        // The source profile still holds its old amount, so copyWith() returns a changed copy and
        // does not write through to data shared with p.
        QCOMPARE(p.paymentAmount(), QStringLiteral("90"));
    }

    // The first name gets a capital first letter and lower case after it, the last name is put in
    // capitals, and a missing part leaves no stray space. Plain literals reach the QString columns
    // through UTF-8, which keeps "élodie" intact.
    void names_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("initials");
        QTest::newRow("both") << "mARIE"
                              << "dupont"
                              << "Marie DUPONT"
                              << "MD";
        QTest::newRow("last only") << ""
                                   << "dupont"
                                   << "DUPONT"
                                   << "D";
        QTest::newRow("first only") << "élodie"
                                    << ""
                                    << "Élodie"
                                    << "É";
        QTest::newRow("none") << ""
                              << ""
                              << "Joueur inconnu"
                              << "?";
        // Capitalisation looks at the start of the whole first name, not at each part after a
        // hyphen, hence "Marie-louise". Initials take one letter per field, so "de la tour" adds
        // just D.
        QTest::newRow("hyphenated") << "mARIE-LOUISE"
                                    << "de la tour"
                                    << "Marie-louise DE LA TOUR"
                                    << "MD";
    }
    void names()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        Fields f;
        f.firstName = first;
        f.lastName = last;
        const auto p = f.build();
        QTEST(p.displayName(), "display");
        QTEST(p.initials(), "initials");
    }

    // "H" becomes "Masculin", while "F" and "Femme" become "Feminin". Other texts keep their
    // wording with a capital first letter: "autre" gives "Autre", and "Homme" and the accented
    // form come back unchanged.
    void genderLabel_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("label");
        QTest::newRow("H") << "H"
                           << "Masculin";
        QTest::newRow("Masculin") << "Masculin"
                                  << "Masculin";
        QTest::newRow("F") << "F"
                           << "Feminin";
        QTest::newRow("Femme") << "Femme"
                               << "Feminin";
        QTest::newRow("Homme") << "Homme"
                               << "Homme";
        QTest::newRow("accented") << QStringLiteral("F\u00e9minin") << QStringLiteral("F\u00e9minin");
        QTest::newRow("autre") << "autre"
                               << "Autre";
        QTest::newRow("empty") << ""
                               << "Non renseigne";
    }
    void genderLabel()
    {
        QFETCH(QString, gender);
        Fields f;
        f.gender = gender;
        QTEST(f.build().genderLabel(), "label");
    }

    // The two labels count differently. The birth label subtracts the years, 2026 - 2010 = 16,
    // whatever the day, while the age counts completed years and is still 15 on 13 July 2026 for a
    // birthday on 14 July.
    void birthAndAge_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("birthLabel");
        QTest::addColumn<QString>("age");
        QTest::newRow("day before birthday")
            << "2010-07-14" << QDate(2026, 7, 13) << "14 Juillet 2010 (16 ans)"
            << "15 ans";
        QTest::newRow("on birthday") << "2010-07-14" << QDate(2026, 7, 14) << "14 Juillet 2010 (16 ans)"
                                     << "16 ans";
        QTest::newRow("earlier month") << "2010-07-14" << QDate(2026, 6, 30) << "14 Juillet 2010 (16 ans)"
                                       << "15 ans";
        // Birth dates are read as ISO only, unlike certificate dates, which also accept the day
        // first. An unreadable text is shown as typed in the birth label, and the age falls back
        // to "Non renseigne".
        QTest::newRow("day first is not ISO") << "14/07/2010" << QDate(2026, 7, 14) << "14/07/2010"
                                              << "Non renseigne";
        QTest::newRow("empty") << "" << QDate(2026, 7, 14) << "Non renseignee"
                               << "Non renseigne";
        // The year difference is 2026 - 2026 = 0, so the birth label says 0 ans, but a birth date
        // after today has no age. The next row shows that being born today does count, as 0 ans.
        QTest::newRow("in the future") << "2026-12-01" << QDate(2026, 7, 14) << "01 Decembre 2026 (0 ans)"
                                       << "Non renseigne";
        QTest::newRow("born today") << "2026-07-14" << QDate(2026, 7, 14) << "14 Juillet 2026 (0 ans)"
                                    << "0 ans";
        QTest::newRow("date-time") << "2000-01-05T10:00:00" << QDate(2026, 7, 14)
                                   << "05 Janvier 2000 (26 ans)"
                                   << "26 ans";
        QTest::newRow("impossible day") << "2024-02-30" << QDate(2026, 7, 14) << "2024-02-30"
                                        << "Non renseigne";
    }
    void birthAndAge()
    {
        QFETCH(QString, birth);
        QFETCH(QDate, today);
        Fields f;
        f.birthDate = birth;
        const auto p = f.build();
        QTEST(p.birthDateLabel(today), "birthLabel");
        QTEST(p.ageLabel(today), "age");
    }

    // Calls ageLabel() without a date, which takes today from Clock. The two times are one minute
    // apart across midnight, so the age must change with the calendar day of the birthday.
    void ageFollowsTheClock()
    {
        Fields f;
        f.birthDate = QStringLiteral("2010-07-14");
        Clock::setNowProvider([] { return QDateTime(QDate(2026, 7, 13), QTime(23, 59)); });
        QCOMPARE(f.build().ageLabel(), QStringLiteral("15 ans"));
        Clock::setNowProvider([] { return QDateTime(QDate(2026, 7, 14), QTime(0, 0)); });
        QCOMPARE(f.build().ageLabel(), QStringLiteral("16 ans"));
    }

    // Digits are kept, everything else is dropped, and the result is shown in groups of two. An
    // odd count leaves a single digit at the end, as in "06 12 34 56 7".
    void phone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("digits");
        QTest::newRow("dotted") << "06.12.34.56.78"
                                << "06 12 34 56 78"
                                << "0612345678";
        // The plus sign goes but the country code stays, which makes eleven digits, 33612345678.
        // The expected result is the first ten, 3361234567.
        QTest::newRow("international") << "+33 6 12 34 56 78"
                                       << "33 61 23 45 67"
                                       << "3361234567";
        QTest::newRow("nine digits") << "06-12-34-56-7"
                                     << "06 12 34 56 7"
                                     << "061234567";
        QTest::newRow("no digit") << "n/a"
                                  << "Non renseigne"
                                  << "";
        QTest::newRow("empty") << ""
                               << "Non renseigne"
                               << "";
    }
    void phone()
    {
        QFETCH(QString, phone);
        Fields f;
        f.phone = phone;
        QTEST(f.build().phoneLabel(), "label");
        // Tests the helper directly as well: with no digits it returns an empty string, while the
        // label turns that into "Non renseigne".
        QTEST(detail::normalizePhoneDigits(phone), "digits");
    }

    // The postal code and city are joined by a space, and that pair follows the street after a
    // comma. A separator appears just when both sides have text, so no row ends in a dangling
    // comma or space.
    void address_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("postal");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("label");
        QTest::newRow("full") << "12 rue des Lilas"
                              << "85000"
                              << "Ville"
                              << "12 rue des Lilas, 85000 Ville";
        QTest::newRow("city only") << ""
                                   << ""
                                   << "Ville"
                                   << "Ville";
        QTest::newRow("postal only") << ""
                                     << "85000"
                                     << ""
                                     << "85000";
        QTest::newRow("street only") << "12 rue des Lilas"
                                     << ""
                                     << ""
                                     << "12 rue des Lilas";
        QTest::newRow("street and city") << "12 rue des Lilas"
                                         << ""
                                         << "Ville"
                                         << "12 rue des Lilas, Ville";
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "Non renseignee";
    }
    void address()
    {
        QFETCH(QString, address);
        QFETCH(QString, postal);
        QFETCH(QString, city);
        Fields f;
        f.address = address;
        f.postalCode = postal;
        f.city = city;
        QTEST(f.build().fullAddressLabel(), "label");
    }

    // Either identifier is enough to count as linked. A user id of "0" means none, so the row with
    // uid "abc" and user id "0" is linked through the uid alone.
    void linkedAccount_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("linked");
        QTest::newRow("zero user id") << ""
                                      << "0" << false;
        QTest::newRow("nothing") << ""
                                 << "" << false;
        QTest::newRow("user id") << ""
                                 << "42" << true;
        QTest::newRow("uid") << "abc"
                             << "0" << true;
    }
    void linkedAccount()
    {
        QFETCH(QString, uid);
        QFETCH(QString, userId);
        QFETCH(bool, linked);
        Fields f;
        f.linkedFirebaseUid = uid;
        f.linkedUserId = userId;
        const auto p = f.build();
        QCOMPARE(p.hasLinkedAccount(), linked);
        QCOMPARE(p.linkedAccountLabel(), linked ? QStringLiteral("Lie") : QStringLiteral("Non lie"));
    }

    void completeSheet()
    {
        // Filled by position in the order of Fields. Empty here are the id, image, team, both
        // account ids, licence, payment and certificate, so a sheet counts as complete without
        // them.
        Fields f{QString(), "Ana",   "Roy",        "F",      "U11", "2014-01-01", "", "", "", "", "1 rue",
                 "85000",   "Ville", "0612345678", "a@b.fr", "",    "",           "", "", "", ""};
        QVERIFY(f.build().hasCompletePlayerSheet());
        // Removing a single required text is enough to make the sheet incomplete.
        f.email.clear();
        QVERIFY(!f.build().hasCompletePlayerSheet());
    }

    // A payment needs both an amount and a method; with one missing it is reported as none.
    // "cheque" and "liquide" are shown as "Cheque" and "Especes", while another method such as
    // "Carte" is shown as given.
    void payment_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("paid");
        QTest::newRow("no method") << "120"
                                   << ""
                                   << "INVALIDE"
                                   << "Aucun paiement enregistre" << false;
        QTest::newRow("no amount") << ""
                                   << "cheque"
                                   << "INVALIDE"
                                   << "Aucun paiement enregistre" << false;
        QTest::newRow("cheque") << "120"
                                << "cheque"
                                << "PAYE"
                                << "120 EUR - Cheque" << true;
        QTest::newRow("other method") << "120"
                                      << "Carte"
                                      << "PAYE"
                                      << "120 EUR - Carte" << true;
        QTest::newRow("liquide") << "50"
                                 << "liquide"
                                 << "PAYE"
                                 << "50 EUR - Especes" << true;
    }
    void payment()
    {
        QFETCH(QString, amount);
        QFETCH(QString, method);
        QFETCH(bool, paid);
        Fields f;
        f.paymentAmount = amount;
        f.paymentMethod = method;
        // Stored season, asked season and the empty one used for the subtitle all differ on
        // purpose, so a season filter creeping into these labels would break the paid rows.
        f.paymentSeason = QStringLiteral("2019 - 2020");
        const auto p = f.build();
        QCOMPARE(p.hasPayment(), paid);
        // The season label never changes the result.
        QTEST(p.paymentStatusLabelForSeason(QStringLiteral("2025 - 2026")), "status");
        QTEST(p.paymentSubtitleForSeason(QString()), "subtitle");
        // The badge spells the same result in mixed case, "Paye" or "Invalide", where the
        // profile's own label is in capitals.
        QCOMPARE(detail::derivedPaymentStatus(p).label,
                 paid ? QStringLiteral("Paye") : QStringLiteral("Invalide"));
    }

    // A certificate lasts two years and its last day is included: one dated 2024-03-10 is valid on
    // 2026-03-10 and expired on 2026-03-11. Unreadable dates are "INVALIDE", and the short label
    // then shows the trimmed text as typed.
    void certificate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shortLabel");
        const QDate validDay(2026, 3, 10);
        QTest::newRow("last valid day") << "2024-03-10" << validDay << "Valide"
                                        << "10 Mars 2024";
        QTest::newRow("day after") << "2024-03-10" << QDate(2026, 3, 11) << "EXPIRE"
                                   << "10 Mars 2024";
        QTest::newRow("day first") << "10/03/2024" << validDay << "Valide"
                                   << "10 Mars 2024";
        QTest::newRow("day first expired") << "10/03/2024" << QDate(2026, 3, 11) << "EXPIRE"
                                           << "10 Mars 2024";
        QTest::newRow("year first slashes") << "2024/03/10" << validDay << "Valide"
                                            << "10 Mars 2024";
        QTest::newRow("dashes day first") << "10-03-2024" << validDay << "Valide"
                                          << "10 Mars 2024";
        // 31 February is refused instead of rolling over into March, so the status is invalid and
        // not a date the player never gave.
        QTest::newRow("impossible day") << "31/02/2024" << validDay << "INVALIDE"
                                        << "31/02/2024";
        QTest::newRow("free text") << "bientot" << validDay << "INVALIDE"
                                   << "bientot";
        QTest::newRow("empty") << "" << validDay << "INVALIDE"
                               << "";
        QTest::newRow("blanks") << "   " << validDay << "INVALIDE"
                                << "";
        // 29 February: the limit two years later is 1 March.
        QTest::newRow("29 Feb, 1 March") << "2024-02-29" << QDate(2026, 3, 1) << "Valide"
                                         << "29 Fevr 2024";
        QTest::newRow("29 Feb, 2 March") << "2024-02-29" << QDate(2026, 3, 2) << "EXPIRE"
                                         << "29 Fevr 2024";
        QTest::newRow("29 Feb day first") << "29/02/2024" << QDate(2026, 3, 2) << "EXPIRE"
                                          << "29 Fevr 2024";
        QTest::newRow("date-time") << "2025-12-01 08:30:00" << validDay << "Valide"
                                   << "01 Dec 2025";
        // A certificate date later than today is accepted as valid; the check looks at the end of
        // the two years, not at the start.
        QTest::newRow("future") << "2030-01-01" << validDay << "Valide"
                                << "01 Janv 2030";
    }
    void certificate()
    {
        QFETCH(QString, date);
        QFETCH(QDate, today);
        QFETCH(QString, label);
        const auto p = withCertificate(date);
        QCOMPARE(p.medicalCertificateStatusLabel(today), label);
        QTEST(p.medicalCertificateShortDateLabel(), "shortLabel");
        // Expired and invalid exclude each other: a text that cannot be read as a date is not
        // reported as expired, so callers must ask for both conditions.
        QCOMPARE(p.isMedicalCertificateExpired(today), label == QLatin1String("EXPIRE"));
        QCOMPARE(p.hasParsableMedicalCertificateDate(), label != QLatin1String("INVALIDE"));

        const auto status = detail::derivedCertificateStatus(p, today);
        QCOMPARE(status.label, label);
        if (label == QLatin1String("EXPIRE")) {
            // Compares the whole status with the shared definition, then the colour with literal
            // values. The second check is needed because a changed colour in the definition would
            // alter both sides of the first.
            QCOMPARE(status, detail::statusCertificateExpired());
            QCOMPARE(status.color, QColor(0xD9, 0x77, 0x06));
            QVERIFY(status.needsAttention);
        } else if (label == QLatin1String("INVALIDE")) {
            QCOMPARE(status, detail::statusCertificateInvalid());
            QCOMPARE(status.color, QColor(0xAA, 0x17, 0x2C));
        } else {
            QCOMPARE(status.color, QColor(0x16, 0xA3, 0x4A));
            QVERIFY(!status.needsAttention);
        }
    }

    // A licence number made of blanks counts as missing and asks for attention. The same Fields is
    // then given a real number and built again, which must clear the flag.
    void licenceStatus()
    {
        Fields f;
        f.licenseNumber = QStringLiteral("   ");
        QCOMPARE(detail::derivedLicenseStatus(f.build()), detail::statusInvalid());
        QVERIFY(detail::derivedLicenseStatus(f.build()).needsAttention);
        f.licenseNumber = QStringLiteral("L-2025-001");
        const auto valid = detail::derivedLicenseStatus(f.build());
        QCOMPARE(valid.label, QStringLiteral("Valide"));
        QCOMPARE(valid.icon, QStringLiteral("check_circle"));
        QVERIFY(!valid.needsAttention);
    }

    // An invalid QDate() in the table means that nothing should be parsed. Accepted dates need a
    // four-digit year and two-digit day and month, so "3/5/2024" and "03/05/24" are refused.
    void flexibleDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << "2024-05-03" << QDate(2024, 5, 3);
        QTest::newRow("iso T") << "2024-05-03T10:00:00" << QDate(2024, 5, 3);
        QTest::newRow("iso blank") << "2024-05-03 10:00" << QDate(2024, 5, 3);
        QTest::newRow("iso zone") << "2024-05-03T23:30:00Z" << QDate(2024, 5, 3);
        // The date is kept as written, with no shift between time zones. Converted to UTC, 00:30
        // at +02:00 would fall on 2 May, yet 3 May is expected.
        QTest::newRow("iso offset") << "2024-05-03T00:30:00+02:00" << QDate(2024, 5, 3);
        QTest::newRow("iso fraction") << "2024-05-03T10:00:00.123456" << QDate(2024, 5, 3);
        QTest::newRow("surrounding blanks") << "  03/05/2024 " << QDate(2024, 5, 3);
        QTest::newRow("year first slashes") << "2024/05/03" << QDate(2024, 5, 3);
        QTest::newRow("29 Feb leap") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("29 Feb not leap") << "29/02/2023" << QDate();
        QTest::newRow("iso 30 Feb") << "2024-02-30" << QDate();
        QTest::newRow("slashed 30 Feb") << "2024/02/30" << QDate();
        // With slashes and the year last, the first number is the day. Month 13 is refused and not
        // reread as 13 January.
        QTest::newRow("month 13") << "01/13/2024" << QDate();
        QTest::newRow("short year") << "03/05/24" << QDate();
        QTest::newRow("single digits") << "3/5/2024" << QDate();
        // The time is dropped from the result but still has to be a real one: hour 25 makes the
        // whole text unreadable.
        QTest::newRow("bad hour") << "2024-05-03T25:00:00" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("text") << "demain" << QDate();
    }
    void flexibleDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto parsed = detail::tryParseFlexibleProfileDate(text);
        // Ties success to the table in both directions, so a refused text that parses fails here
        // just like an accepted one that does not. The value is read below only if there is one.
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed) {
            QCOMPARE(parsed->date(), date);
        }
    }

    void isoDates()
    {
        QCOMPARE(detail::toIsoDate(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        // Years below 1000 are padded to four digits, which keeps the text in ISO form.
        QCOMPARE(detail::toIsoDate(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
        // A 29 February with no counterpart moves on to 1 March, whereas QDate::addYears() would
        // go back to 28 February. The certificate limit relies on this extra day. From 2024 to
        // 2028 the day exists and stays.
        QCOMPARE(detail::addYearsCarrying(QDate(2024, 2, 29), 2), QDate(2026, 3, 1));
        QCOMPARE(detail::addYearsCarrying(QDate(2024, 2, 29), 4), QDate(2028, 2, 29));
        // A negative count goes back in time by the same rule.
        QCOMPARE(detail::addYearsCarrying(QDate(2024, 3, 10), -18), QDate(2006, 3, 10));
    }

    void helpers()
    {
        QCOMPARE(text_case::capitalizeFirst(QStringLiteral("mARIE-LOUISE")), QStringLiteral("Marie-louise"));
        QCOMPARE(text_case::capitalizeFirst(QString()), QString());
        QCOMPARE(detail::formatProfileMediumDateLabel(QStringLiteral("10/03/2024")),
                 QStringLiteral("10 Mars 2024"));
        QCOMPARE(detail::formatProfileMediumDateLabel(QStringLiteral("2024-08-01")),
                 QStringLiteral("01 Aout 2024"));
        // A text that is no date passes through unchanged, so callers can show the result without
        // checking it first.
        QCOMPARE(detail::formatProfileMediumDateLabel(QStringLiteral("n/a")), QStringLiteral("n/a"));
        QCOMPARE(detail::formatPhoneNumber(QStringLiteral("0")), QStringLiteral("0"));
        // Twelve digits are cut to the first ten before grouping, giving five pairs; a lone "0"
        // above is neither padded nor refused.
        QCOMPARE(detail::formatPhoneNumber(QStringLiteral("012345678901")), QStringLiteral("01 23 45 67 89"));
    }
};

// Supplies main() with a core application and no GUI, which suffices because QColor is a plain
// value type. The moc include after it is needed since the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestPlayerProfileData)
#include "tst_player_profile_data.moc"
