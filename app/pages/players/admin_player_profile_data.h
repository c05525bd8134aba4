#pragma once

#include "core/date_read.h"
#include "services/api/player_entry.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

// The current local calendar day, as the injectable clock sees it.
namespace detail {
QDate today();
} // namespace detail

// The display form of one player: 21 texts as the backend keeps them, and every label, flag and
// status that the player screens derive from them. Values: a change builds a new record.
// Members that depend on the current day take it as a parameter, the clock's day by default.
class AdminPlayerProfileData {
public:
    AdminPlayerProfileData() = default;
    AdminPlayerProfileData(QString id, QString firstName, QString lastName, QString gender, QString category,
                           QString birthDate, QString imageUrl, QString teamId, QString linkedFirebaseUid,
                           QString linkedUserId, QString address, QString postalCode, QString city,
                           QString phone, QString email, QString licenseNumber, QString paymentAmount,
                           QString paymentMethod, QString paymentSeason, QString medicalCertificateUrl,
                           QString medicalCertificateDate);

    // The identifier is kept as received; the 20 other texts are trimmed.
    static AdminPlayerProfileData fromPlayerEntry(const PlayerEntry& entry);
    // A whole list, in order.
    static QList<AdminPlayerProfileData> fromPlayerEntries(const QList<PlayerEntry>& entries);

    // The same player with the three payment fields replaced.
    AdminPlayerProfileData copyWith(QString paymentAmount, QString paymentMethod,
                                    QString paymentSeason) const;

    const QString& id() const { return fields().id; }
    const QString& firstName() const { return fields().firstName; }
    const QString& lastName() const { return fields().lastName; }
    const QString& gender() const { return fields().gender; }
    const QString& category() const { return fields().category; }
    const QString& birthDate() const { return fields().birthDate; }
    const QString& imageUrl() const { return fields().imageUrl; }
    const QString& teamId() const { return fields().teamId; }
    const QString& linkedFirebaseUid() const { return fields().linkedFirebaseUid; }
    const QString& linkedUserId() const { return fields().linkedUserId; }
    const QString& address() const { return fields().address; }
    const QString& postalCode() const { return fields().postalCode; }
    const QString& city() const { return fields().city; }
    const QString& phone() const { return fields().phone; }
    const QString& email() const { return fields().email; }
    const QString& licenseNumber() const { return fields().licenseNumber; }
    const QString& paymentAmount() const { return fields().paymentAmount; }
    const QString& paymentMethod() const { return fields().paymentMethod; }
    const QString& paymentSeason() const { return fields().paymentSeason; }
    const QString& medicalCertificateUrl() const { return fields().medicalCertificateUrl; }
    // The certificate date as entered, trimmed.
    QString medicalCertificateDate() const { return fields().medicalCertificateDate.trimmed(); }

    // Identity and contact.
    QString displayName() const;
    QString initials() const;
    QString genderLabel() const;
    bool hasPhoto() const { return !fields().imageUrl.isEmpty(); }
    QString birthDateLabel(QDate today = detail::today()) const;
    QString ageLabel(QDate today = detail::today()) const;
    QString phoneLabel() const;
    QString fullAddressLabel() const;
    bool hasLinkedAccount() const;
    QString linkedAccountLabel() const;
    bool hasCompletePlayerSheet() const;

    // Payment. A recorded payment stands for the active season: the season label does not change
    // the result.
    bool hasPayment() const
    {
        const Fields& f = fields();
        return !f.paymentAmount.isEmpty() && !f.paymentMethod.isEmpty();
    }
    QString paymentStatusLabelForSeason(const QString& seasonLabel) const;
    QString paymentSubtitleForSeason(const QString& seasonLabel) const;

    // Medical certificate: valid up to and including the same calendar day two years later.
    bool hasMedicalCertificate() const { return !medicalCertificateDate().isEmpty(); }
    std::optional<QDateTime> medicalCertificateParsedDate() const;
    bool hasParsableMedicalCertificateDate() const { return medicalCertificateParsedDate().has_value(); }
    bool isMedicalCertificateExpired(QDate today = detail::today()) const;
    QString medicalCertificateStatusLabel(QDate today = detail::today()) const;
    QString medicalCertificateShortDateLabel() const;

    friend bool operator==(const AdminPlayerProfileData& a, const AdminPlayerProfileData& b)
    {
        return a.m_d == b.m_d || a.fields() == b.fields();
    }

private:
    // The texts, shared between copies: a record is copied far more often than it is changed, and
    // a copy then costs one reference count rather than one per text. A record made from a list
    // whose player needs no trimming is that list's own entry (the list's array is kept while a
    // record of it lives): a club's index then costs no second copy of its players.
    using Fields = PlayerEntry;
    static const Fields& emptyFields();
    const Fields& fields() const { return m_d ? *m_d : emptyFields(); }

    std::shared_ptr<const Fields> m_d; // null for the empty record
};

namespace detail {

// One licence, payment or certificate status as the roster and the profile show it. `icon` is the
// ligature name of the Material Icons font.
struct StatusState {
    QString label;
    QColor color;
    QString icon;
    bool needsAttention = false;

    friend bool operator==(const StatusState&, const StatusState&) = default;
};

const StatusState& statusLicenseValid();       // "Valide"
const StatusState& statusPaid();               // "Paye"
const StatusState& statusInvalid();            // "Invalide"
const StatusState& statusCertificateInvalid(); // "INVALIDE"
const StatusState& statusCertificateExpired(); // "EXPIRE"

StatusState derivedLicenseStatus(const AdminPlayerProfileData& player);
StatusState derivedPaymentStatus(const AdminPlayerProfileData& player);
StatusState derivedCertificateStatus(const AdminPlayerProfileData& player, QDate today = detail::today());

// How the player screens read dates (with the one date reader, core/date_read.h): a day that does
// not exist is refused, never carried into the next month; a zoned date-time keeps the day and hour
// written, with its own offset; day and month of the day-first form have two digits.
inline constexpr dates::ReadRules kProfileDateRules{
    .twoDigitDayFirst = true, .rollOver = false, .keepWrittenOffset = true};
inline constexpr dates::ReadRules kProfileIsoRules{
    .dayFirst = false, .slashedYearFirst = false, .rollOver = false, .keepWrittenOffset = true};

// Reads a date typed or stored in any of the usual forms: ISO 8601 date or date-time (with a
// blank or "T", with or without a zone), dd/MM/yyyy or dd-MM-yyyy (real calendar days only), and
// yyyy/MM/dd. Anything else gives nothing.
inline std::optional<QDateTime> tryParseFlexibleProfileDate(const QString& text)
{
    return dates::readDateTime(text, kProfileDateRules);
}
// The ISO 8601 reading alone: yyyy-MM-dd, or with a time (blank or "T", optional seconds and
// fraction, optional zone), also the basic form without separators. Out-of-range parts are
// rejected, never carried into the next month.
inline std::optional<QDateTime> tryParseIsoDateTime(const QString& text)
{
    return dates::readDateTime(text, kProfileIsoRules);
}
// yyyy-MM-dd, year padded to four digits.
inline QString toIsoDate(QDate date)
{
    return dates::isoDate(date);
}
// Digits only, at most the first ten.
QString normalizePhoneDigits(const QString& text);
// The digits of normalizePhoneDigits in groups of two from the left ("06 12 34 56 78").
QString formatPhoneNumber(const QString& text);
// "10 Mars 2024" for any readable date; an unreadable text comes back unchanged.
QString formatProfileMediumDateLabel(const QString& text);
// The label of a stored payment method ("cheque" and "chèque" give "Cheque", "liquide" gives
// "Especes"); another text is capitalised, an empty one gives "Non renseigne".
QString formatPaymentMethod(const QString& text);
// The stored form a payment method reads as ("cb", "cheque", "especes" or "virement"), through the
// same synonyms as its label; "" for any other text.
QString canonicalPaymentMethod(const QString& text);
// The day `years` years after `date`, 29 February carried to 1 March when the target year has none.
using dates::addYearsCarrying;

// The surface of the profile cards: white, corner radius 16, one soft shadow.
inline constexpr int kCardRadius = 16;
void applyCardDecoration(QWidget* card);

} // namespace detail
