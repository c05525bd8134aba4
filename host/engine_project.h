#pragma once

#include <QDir>
#include <QString>
#include <string>
#include <vector>

// What tells the engine what to load: every path inside the folder "data" beside the program.
struct EngineProject {
    // The folder "data" beside the program.
    QString dataDirectory;
    // The module's assets (fonts; its pictures are inside the module).
    QString assetsPath;
    // The application module, without its system suffix ("data/app" finds libapp.so or app.dll).
    QString modulePath;
    // The module's entry; empty: its default entry.
    QString entryPoint;
    // The program's arguments after its name, UTF-8.
    std::vector<std::string> entryArguments;

    // The project for the folder "data" inside `programDirectory` (the program's own folder,
    // never the working directory).
    static EngineProject forProgramDirectory(const QString& programDirectory)
    {
        EngineProject project;
        const QDir data(QDir(programDirectory).filePath(QStringLiteral("data")));
        project.dataDirectory = data.absolutePath();
        project.assetsPath = data.filePath(QStringLiteral("fonts"));
        project.modulePath = data.filePath(QStringLiteral("app"));
        return project;
    }

    // The settings file: ZELK_ENV_FILE when set, else ".env" in the data folder.
    QString settingsFile() const
    {
        const QString fromEnvironment = qEnvironmentVariable("ZELK_ENV_FILE");
        if (!fromEnvironment.isEmpty()) {
            return fromEnvironment;
        }
        return QDir(dataDirectory).filePath(QStringLiteral(".env"));
    }
};
