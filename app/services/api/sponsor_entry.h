#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// One sponsor of the club with its image and the main-sponsor flag.
class SponsorEntry {
public:
    QString id;
    QString name;
    QString imageUrl;
    bool isMain = false;

    // Any JSON value: an object is read field by field, anything else gives the empty sponsor.
    // The main flag is set only by the text "1" (or the number 1); JSON true does not set it.
    static SponsorEntry fromJson(const Json& value);
};

class SponsorsResponse {
public:
    QList<SponsorEntry> sponsors;

    // {"sponsors": [...]}: every element gives one sponsor, an element that is not an object the
    // empty sponsor in its place; other shapes give no sponsors.
    static SponsorsResponse fromJson(const Json& body);
};
