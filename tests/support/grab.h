#pragma once

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Where the tests keep the pictures they take of the screens: $ZELK_GRAB_DIR, else the temporary
// folder of the test run.
inline QString grabDir()
{
    return qEnvironmentVariableIsSet("ZELK_GRAB_DIR") ? qEnvironmentVariable("ZELK_GRAB_DIR")
                                                      : QDir::tempPath();
}

// Whether pictures that only serve a look at the screens are wanted ($ZELK_GRAB_DIR is set).
inline bool grabsAsked()
{
    return qEnvironmentVariableIsSet("ZELK_GRAB_DIR");
}

// Saves `picture` as `fileName` in grabDir(); false when it cannot be written.
inline bool saveGrab(const QImage& picture, const QString& fileName)
{
    return picture.save(QDir(grabDir()).filePath(fileName));
}

// Saves a picture of `widget` as `fileName` in grabDir().
inline bool saveGrab(QWidget* widget, const QString& fileName)
{
    return saveGrab(widget->grab().toImage(), fileName);
}
