/*
 * Derives from a player's fields the French texts and status badges shown on the profile sheet.
 * The fields sit behind a shared pointer to const, so a change always means a new record and
 * holders of the old one see nothing move. Records come from single values, one entry or a whole
 * list, and the label methods then hand dates, phone numbers and payment methods to the helpers in
 * detail. A value that is missing or unreadable ends in a fixed wording, an empty text or the raw
 * text, depending on the label. Whatever depends on the current day takes it as a parameter.
 */
#include "pages/players/admin_player_profile_data.h"

#include "core/clock.h"
#include "core/in_slices.h"
#include "core/text_case.h"
#include "core/text_trim.h"
#include "services/api/player_entry.h"
#include "ui/card_shadow.h"
#include "ui/theme.h"

#include <QWidget>
#include <algorithm>
#include <array>

namespace {

// Looked up with the month number minus one, so the order matters. Spelled without accents, like
// the other texts here.
const std::array<const char*, 12> kMonthNames = {"Janvier",   "Fevrier", "Mars",     "Avril",
                                                 "Mai",       "Juin",    "Juillet",  "Aout",
                                                 "Septembre", "Octobre", "Novembre", "Decembre"};
const std::array<const char*, 12> kShortMonthNames = {"Janv", "Fevr", "Mars", "Avr", "Mai", "Juin",
                                                      "Juil", "Aout", "Sept", "Oct", "Nov", "Dec"};

// Pads with a zero to two characters: 7 gives "07", while 12 stays "12".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Length in UTF-16 units of the first character (a surrogate pair counts as one character).
qsizetype firstCharLength(const QString& text)
{
    // Without this case, taking one unit would cut a character outside the basic plane in half and
    // leave an unprintable initial. A surrogate without its partner falls through and counts as
    // one.
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) {
        return 2;
    }
    return text.isEmpty() ? 0 : 1;
}

// Years between the birth day and `today`, without the correction for a birthday still to come.
int yearsBetween(QDate birth, QDate today)
{
    return today.year() - birth.year();
}

// Keeps the day and drops the time. An empty result leaves the fallback to the caller:
// birthDateLabel() shows the raw text, ageLabel() its "unknown" wording.
std::optional<QDate> isoBirthDate(const QString& text)
{
    const auto parsed = detail::tryParseIsoDateTime(text);
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->date();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Record

AdminPlayerProfileData::AdminPlayerProfileData(QString id, QString firstName, QString lastName,
                                               QString gender, QString category, QString birthDate,
                                               QString imageUrl, QString teamId, QString linkedFirebaseUid,
                                               QString linkedUserId, QString address, QString postalCode,
                                               QString city, QString phone, QString email,
                                               QString licenseNumber, QString paymentAmount,
                                               QString paymentMethod, QString paymentSeason,
                                               QString medicalCertificateUrl, QString medicalCertificateDate)
    : m_d(std::make_shared<const Fields>(Fields{.id = std::move(id),
                                                .teamId = std::move(teamId),
                                                .firstName = std::move(firstName),
                                                .lastName = std::move(lastName),
                                                .gender = std::move(gender),
                                                .category = std::move(category),
                                                .birthDate = std::move(birthDate),
                                                .imageUrl = std::move(imageUrl),
                                                .linkedFirebaseUid = std::move(linkedFirebaseUid),
                                                .linkedUserId = std::move(linkedUserId),
                                                .address = std::move(address),
                                                .postalCode = std::move(postalCode),
                                                .city = std::move(city),
                                                .phone = std::move(phone),
                                                .email = std::move(email),
                                                .licenseNumber = std::move(licenseNumber),
                                                .paymentAmount = std::move(paymentAmount),
                                                .paymentMethod = std::move(paymentMethod),
                                                .paymentSeason = std::move(paymentSeason),
                                                .medicalCertificateUrl = std::move(medicalCertificateUrl),
                                                .medicalCertificateDate = std::move(medicalCertificateDate)}))
{}

const AdminPlayerProfileData::Fields& AdminPlayerProfileData::emptyFields()
{
    // Built at the first call and kept for the rest of the program, so the returned reference
    // outlives the call.
    static const Fields empty;
    return empty;
}

namespace {
// The texts of a player the display form trims (all but the identifier).
constexpr std::array kTrimmedTexts = {
    &PlayerEntry::teamId,        &PlayerEntry::firstName,         &PlayerEntry::lastName,
    &PlayerEntry::gender,        &PlayerEntry::category,          &PlayerEntry::birthDate,
    &PlayerEntry::imageUrl,      &PlayerEntry::linkedFirebaseUid, &PlayerEntry::linkedUserId,
    &PlayerEntry::address,       &PlayerEntry::postalCode,        &PlayerEntry::city,
    &PlayerEntry::phone,         &PlayerEntry::email,             &PlayerEntry::licenseNumber,
    &PlayerEntry::paymentAmount, &PlayerEntry::paymentMethod,     &PlayerEntry::paymentSeason,
    &PlayerEntry::medicalCertificateUrl, &PlayerEntry::medicalCertificateDate};

// One text with a blank at either end is enough. It must test the same table that
// fromPlayerEntry() trims: a text trimmed there but not tested here would reach the screen
// untrimmed through the shared path of fromPlayerEntries().
bool needsTrimming(const PlayerEntry& e)
{
    return std::any_of(kTrimmedTexts.begin(), kTrimmedTexts.end(),
                       [&e](QString PlayerEntry::*text) { return text_trim::hasBlankAtAnEnd(e.*text); });
}
} // namespace

AdminPlayerProfileData AdminPlayerProfileData::fromPlayerEntry(const PlayerEntry& e)
{
    // Works on a copy, so the entry passed in keeps its texts as received. The identifier is not
    // in the table and stays exactly as it came.
    Fields fields = e;
    for (QString PlayerEntry::*text : kTrimmedTexts) {
        fields.*text = text_trim::trimmedShared(fields.*text);
    }
    AdminPlayerProfileData player;
    player.m_d = std::make_shared<const Fields>(std::move(fields));
    return player;
}

// Copies only the entries that need trimming. If 3 entries out of 500 have stray blanks, 3 get
// fields of their own and the other 497 records point into the kept list. In return, a single
// surviving record of that kind keeps the whole list in memory.
QList<AdminPlayerProfileData> AdminPlayerProfileData::fromPlayerEntries(const QList<PlayerEntry>& entries)
{
    // The records point into a copy of the list, which shares its array: they keep it, never a
    // list that changes under them.
    auto kept = std::make_shared<const QList<PlayerEntry>>(entries);
    // A club's whole list in slices side by side.
    return in_slices::joinedSlices<AdminPlayerProfileData>(*kept, [&kept](const PlayerEntry* first,
                                                                          const PlayerEntry* last) {
        // Each slice fills a list of its own and only reads the shared entries, so slices need no
        // lock between them. The lambda holds `kept` by reference, so it must not run after this
        // function has returned.
        QList<AdminPlayerProfileData> players;
        players.reserve(last - first);
        for (; first != last; ++first) {
            if (needsTrimming(*first)) {
                players.append(fromPlayerEntry(*first));
            } else {
                AdminPlayerProfileData player;
                // Shares ownership of the whole list but points at one entry, so no text is
                // copied. The list is const and never detaches, which keeps the address valid as
                // long as any record holds it.
                player.m_d = std::shared_ptr<const Fields>(kept, first);
                players.append(std::move(player));
            }
        }
        return players;
    });
}

// Replaces the three payment texts together. An empty argument clears its field instead of keeping
// the old value, and the new texts are stored as given, without trimming.
AdminPlayerProfileData AdminPlayerProfileData::copyWith(QString paymentAmount, QString paymentMethod,
                                                        QString paymentSeason) const
{
    // The `this->` is needed: the local variable already hides the method of the same name within
    // its own initializer.
    Fields fields = this->fields();
    fields.paymentAmount = std::move(paymentAmount);
    fields.paymentMethod = std::move(paymentMethod);
    fields.paymentSeason = std::move(paymentSeason);
    AdminPlayerProfileData copy;
    copy.m_d = std::make_shared<const Fields>(std::move(fields));
    return copy;
}

// Joins only the parts that exist, so a missing name leaves no stray space: "marie" and "Durand"
// give "Marie DURAND", the last name alone gives "DURAND".
QString AdminPlayerProfileData::displayName() const
{
    QStringList parts;
    if (!firstName().isEmpty()) {
        parts << text_case::capitalizeFirst(firstName());
    }
    if (!lastName().isEmpty()) {
        parts << lastName().toUpper();
    }
    return parts.isEmpty() ? QStringLiteral("Joueur inconnu") : parts.join(QLatin1Char(' '));
}

// Takes the first whole character of each name: "marie" and "Durand" give "MD", a single name
// gives one letter, and no name gives "?".
QString AdminPlayerProfileData::initials() const
{
    const QString pair =
        firstName().left(firstCharLength(firstName())) + lastName().left(firstCharLength(lastName()));
    return pair.isEmpty() ? QStringLiteral("?") : pair.toUpper();
}

QString AdminPlayerProfileData::genderLabel() const
{
    // The lower-case copy serves the comparisons only; a text that matches neither gender is shown
    // from the original, with its first letter raised.
    const QString lower = gender().toLower();
    if (lower == QLatin1String("h") || lower.contains(QLatin1String("mascul"))) {
        return QStringLiteral("Masculin");
    }
    if (lower == QLatin1String("f") || lower.contains(QLatin1String("fem"))) {
        return QStringLiteral("Feminin");
    }
    if (!gender().isEmpty()) {
        return text_case::capitalizeFirst(gender());
    }
    return QStringLiteral("Non renseigne");
}

QString AdminPlayerProfileData::birthDateLabel(QDate today) const
{
    if (birthDate().isEmpty()) {
        return QStringLiteral("Non renseignee");
    }
    const auto birth = isoBirthDate(birthDate());
    // A text that is not a readable date is shown as it was entered, so it is not mistaken for a
    // missing one.
    if (!birth) {
        return birthDate();
    }
    // Months run from 1 to 12 and the table from 0 to 11. All values go into one arg() call, so a
    // "%" inside one of them could not be taken for a later placeholder.
    return QStringLiteral("%1 %2 %3 (%4 ans)")
        .arg(twoDigits(birth->day()), QLatin1String(kMonthNames.at(birth->month() - 1)),
             QString::number(birth->year()), QString::number(yearsBetween(*birth, today)));
}

QString AdminPlayerProfileData::ageLabel(QDate today) const
{
    const auto birth = birthDate().isEmpty() ? std::nullopt : isoBirthDate(birthDate());
    if (!birth) {
        return QStringLiteral("Non renseigne");
    }
    int age = yearsBetween(*birth, today);
    // Takes a year off while the birthday is still to come. Born on 15 September 2010, a player is
    // 14 on 10 September 2025 and 15 from the 15th. Born on 29 February 2012, they are still 12 on
    // 28 February 2025 and turn 13 on 1 March.
    if (today.month() < birth->month() || (today.month() == birth->month() && today.day() < birth->day())) {
        --age;
    }
    // A birth date in the future gives a negative age and counts as unknown; a baby in its first
    // year shows "0 ans".
    return age < 0 ? QStringLiteral("Non renseigne") : QString::number(age) + QStringLiteral(" ans");
}

QString AdminPlayerProfileData::phoneLabel() const
{
    const QString formatted = detail::formatPhoneNumber(phone());
    // The formatter keeps digits only, so a phone text without any digit also reads as not filled
    // in.
    return formatted.isEmpty() ? QStringLiteral("Non renseigne") : formatted;
}

QString AdminPlayerProfileData::fullAddressLabel() const
{
    QStringList parts;
    if (!address().isEmpty()) {
        parts << address();
    }
    // Postal code and city form one part joined by a space, and the comma separates that part from
    // the street. With either of them missing, no separator is left dangling.
    if (!postalCode().isEmpty() || !city().isEmpty()) {
        QStringList locality;
        if (!postalCode().isEmpty()) {
            locality << postalCode();
        }
        if (!city().isEmpty()) {
            locality << city();
        }
        parts << locality.join(QLatin1Char(' '));
    }
    return parts.isEmpty() ? QStringLiteral("Non renseignee") : parts.join(QStringLiteral(", "));
}

bool AdminPlayerProfileData::hasLinkedAccount() const
{
    // The text "0" as user identifier means no link; a non-empty Firebase identifier is enough by
    // itself.
    return !linkedFirebaseUid().isEmpty() ||
           (!linkedUserId().isEmpty() && linkedUserId() != QLatin1String("0"));
}

QString AdminPlayerProfileData::linkedAccountLabel() const
{
    return hasLinkedAccount() ? QStringLiteral("Lie") : QStringLiteral("Non lie");
}

bool AdminPlayerProfileData::hasCompletePlayerSheet() const
{
    // Checks presence only: an unreadable birth date still counts as filled in. Photo, licence,
    // payment and certificate play no part. Taking these addresses compiles only because the
    // accessors return references.
    for (const QString* field : {&firstName(), &lastName(), &gender(), &category(), &birthDate(), &address(),
                                 &postalCode(), &city(), &phone(), &email()}) {
        if (field->isEmpty()) {
            return false;
        }
    }
    return true;
}

QString AdminPlayerProfileData::paymentStatusLabelForSeason(const QString& /*seasonLabel*/) const
{
    return hasPayment() ? QStringLiteral("PAYE") : QStringLiteral("INVALIDE");
}

QString AdminPlayerProfileData::paymentSubtitleForSeason(const QString& /*seasonLabel*/) const
{
    if (!hasPayment()) {
        return QStringLiteral("Aucun paiement enregistre");
    }
    // The amount appears as recorded and the method in its display form: "120" and "cb" give "120
    // EUR - CB".
    return paymentAmount() + QStringLiteral(" EUR - ") + detail::formatPaymentMethod(paymentMethod());
}

std::optional<QDateTime> AdminPlayerProfileData::medicalCertificateParsedDate() const
{
    return detail::tryParseFlexibleProfileDate(medicalCertificateDate());
}

// A certificate holds for two years, the last day included: dated 10 May 2023, it is still good on
// 10 May 2025 and expired on the 11th. False also covers a missing or unreadable date, so callers
// must check readability first.
bool AdminPlayerProfileData::isMedicalCertificateExpired(QDate today) const
{
    const auto parsed = medicalCertificateParsedDate();
    if (!parsed) {
        return false;
    }
    const QDate limit = detail::addYearsCarrying(parsed->date(), 2);
    return today > limit;
}

QString AdminPlayerProfileData::medicalCertificateStatusLabel(QDate today) const
{
    // Must come before the expiry test, which answers false for an unreadable date and would let
    // it pass as "Valide".
    if (!hasParsableMedicalCertificateDate()) {
        return QStringLiteral("INVALIDE");
    }
    return isMedicalCertificateExpired(today) ? QStringLiteral("EXPIRE") : QStringLiteral("Valide");
}

QString AdminPlayerProfileData::medicalCertificateShortDateLabel() const
{
    const QString date = medicalCertificateDate();
    // No date gives an empty text here, not a "Non renseignee" wording as in the other labels.
    return date.isEmpty() ? QString() : detail::formatProfileMediumDateLabel(date);
}

// ---------------------------------------------------------------------------------------------
// Page-level helpers

namespace detail {

QDate today()
{
    return Clock::now().date();
}

// Also returned by derivedCertificateStatus() for a certificate in date, so a change of text or
// colour here shows on both the licence and the certificate.
const StatusState& statusLicenseValid()
{
    static const StatusState s{QStringLiteral("Valide"), theme::successGreen, QStringLiteral("check_circle"),
                               false};
    return s;
}

const StatusState& statusPaid()
{
    static const StatusState s{QStringLiteral("Paye"), theme::successGreen, QStringLiteral("check_circle"),
                               false};
    return s;
}

// Shared by a missing licence and a missing payment. The certificate has its own state, which
// differs only in its capitals.
const StatusState& statusInvalid()
{
    static const StatusState s{QStringLiteral("Invalide"), theme::clubRed, QStringLiteral("cancel"), true};
    return s;
}

const StatusState& statusCertificateInvalid()
{
    static const StatusState s{QStringLiteral("INVALIDE"), theme::clubRed, QStringLiteral("cancel"), true};
    return s;
}

// The wording repeats that of medicalCertificateStatusLabel(); change both together.
const StatusState& statusCertificateExpired()
{
    static const StatusState s{QStringLiteral("EXPIRE"), theme::statusAmber, QStringLiteral("schedule"),
                               true};
    return s;
}

StatusState derivedLicenseStatus(const AdminPlayerProfileData& player)
{
    // Trims again because a record built from separate values keeps its texts as given; a number
    // made only of spaces counts as none.
    return player.licenseNumber().trimmed().isEmpty() ? statusInvalid() : statusLicenseValid();
}

StatusState derivedPaymentStatus(const AdminPlayerProfileData& player)
{
    return player.hasPayment() ? statusPaid() : statusInvalid();
}

StatusState derivedCertificateStatus(const AdminPlayerProfileData& player, QDate today)
{
    // Readability comes first for the same reason as in medicalCertificateStatusLabel(): the
    // expiry test alone would show an unreadable date as valid.
    if (player.medicalCertificateDate().isEmpty() ||
        !tryParseFlexibleProfileDate(player.medicalCertificateDate())) {
        return statusCertificateInvalid();
    }
    return player.isMedicalCertificateExpired(today) ? statusCertificateExpired() : statusLicenseValid();
}

// Accepts the ASCII digits alone, dropping separators and digits of other scripts, and stops at
// ten: "01.02.03.04.05" gives "0102030405".
QString normalizePhoneDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
            if (digits.size() == 10) {
                break;
            }
        }
    }
    return digits;
}

// Groups the digits two by two: "0102030405" gives "01 02 03 04 05", and an odd count leaves a
// single digit at the end. Without digits the result is empty, which phoneLabel() relies on.
QString formatPhoneNumber(const QString& text)
{
    const QString digits = normalizePhoneDigits(text);
    QStringList pairs;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        pairs << digits.mid(i, 2);
    }
    return pairs.join(QLatin1Char(' '));
}

QString formatProfileMediumDateLabel(const QString& text)
{
    const auto parsed = tryParseFlexibleProfileDate(text);
    // An unreadable date comes back unchanged; a readable one takes the short form, such as "07
    // Sept 2025".
    if (!parsed) {
        return text;
    }
    const QDate date = parsed->date();
    return QStringLiteral("%1 %2 %3")
        .arg(twoDigits(date.day()), QLatin1String(kShortMonthNames.at(date.month() - 1)),
             QString::number(date.year()));
}

// Reduces the accepted spellings to four keys, ignoring case and outer spaces: " Liquide " gives
// "especes". An empty result means the method is not recognised, and formatPaymentMethod() depends
// on it.
QString canonicalPaymentMethod(const QString& text)
{
    const QString key = text.trimmed().toLower();
    if (key == QLatin1String("cb")) {
        return QStringLiteral("cb");
    }
    if (key == QLatin1String("cheque") || key == QStringLiteral("ch\u00e8que")) {
        return QStringLiteral("cheque");
    }
    if (key == QLatin1String("especes") || key == QLatin1String("liquide")) {
        return QStringLiteral("especes");
    }
    if (key == QLatin1String("virement")) {
        return QStringLiteral("virement");
    }
    return {};
}

QString formatPaymentMethod(const QString& text)
{
    const QString canonical = canonicalPaymentMethod(text);
    // Handled apart because the abbreviation needs both letters in capitals, not just the first.
    if (canonical == QLatin1String("cb")) {
        return QStringLiteral("CB");
    }
    if (!canonical.isEmpty()) {
        return text_case::capitalizeFirst(canonical);
    }
    // An unrecognised method is still shown, with its first letter raised, so what was recorded is
    // not lost.
    return text.isEmpty() ? QStringLiteral("Non renseigne") : text_case::capitalizeFirst(text);
}

void applyCardDecoration(QWidget* card)
{
    if (card == nullptr) {
        return;
    }
    // A name already set is kept; only an unnamed card gets the default one.
    if (card->objectName().isEmpty()) {
        card->setObjectName(QStringLiteral("adminPlayerCard"));
    }
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    card->setAttribute(Qt::WA_StyledBackground, true);
    theme::setStyleProperty(card, "variant", QStringLiteral("playerCard")); // white, corners of kCardRadius
    // Black at alpha 0x0D, 13 out of 255 or about 5 percent. The radius is passed on so that the
    // shadow matches the card's corners; keep it equal to the one in the style.
    CardShadow::attach(card, {theme::withAlpha(Qt::black, 0x0D), {0, 4}, 12, static_cast<qreal>(kCardRadius)});
}

} // namespace detail
