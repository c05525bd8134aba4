#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// A player record as the backend keeps it: 21 texts, none trimmed.
class PlayerEntry {
public:
    QString id;
    QString teamId;
    QString firstName;
    QString lastName;
    QString gender;
    QString category;
    QString birthDate;
    QString imageUrl;
    QString linkedFirebaseUid;
    QString linkedUserId;
    QString address;
    QString postalCode;
    QString city;
    QString phone;
    QString email;
    QString licenseNumber;
    QString paymentAmount;
    QString paymentMethod;
    QString paymentSeason;
    QString medicalCertificateUrl;
    QString medicalCertificateDate;

    static PlayerEntry fromJson(const Json& object);

    friend bool operator==(const PlayerEntry&, const PlayerEntry&) = default;
};

class PlayersResponse {
public:
    QList<PlayerEntry> players;

    // Reads {"players": [...]}: other shapes give the empty list; items that are not objects or
    // lack a first or last name are skipped. Within one list, equal values of the fields that
    // players have in common (team, gender, category, dates, postal code, city, payment) are one
    // shared text.
    static PlayersResponse fromJson(const Json& body);
    // Reads the JSON text of such a body straight into records (no document tree); same rules.
    // Throws FormatError when the text is not JSON.
    static PlayersResponse fromJsonText(const QByteArray& utf8);

    static QList<PlayerEntry> parsePlayers(const Json* list);
};
