// zelk-bench-sign-in: signs an account in against the authentication service of a settings file
// and keeps the session in the secret store exactly as the program's own plug-in does, so that
// ZELK started afterwards in the same desktop session restores it and opens signed in. Used by the
// memory benchmark (bench/dashboard_memory.sh) under a throw-away keyring.
//   zelk-bench-sign-in SETTINGS_FILE EMAIL          (the password comes on the standard input)
// Exit code 0 when the session is stored, 1 otherwise (the reason on the standard error).

#include "firebase_auth_http.h"
#include "firebase_auth_plugin.h"
#include "firebase_auth_rest.h"
#include "firebase_auth_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelk-bench-sign-in SETTINGS_FILE EMAIL < password\n");
        return 2;
    }
    const FirebaseAuthConfig config = FirebaseAuthConfig::fromSettingsFile(QString::fromLocal8Bit(argv[1]));
    const std::string email = argv[2];
    const std::string password = QTextStream(stdin).readLine().toStdString();

    FirebaseAuthHttp http;
    FirebaseAuthRest rest(http, config, [] { return QDateTime::currentMSecsSinceEpoch(); });
    FirebaseAuthStore store(config.keychainService, FirebaseAuthPlugin::storeKey(config), config.storeTimeoutMs);
    rest.signInWithPassword(email, password, [&](FirebaseOutcome<FirebaseSignInResult> outcome) {
        if (!outcome.ok()) {
            std::fprintf(stderr, "zelk-bench-sign-in: sign-in refused (%s)\n", outcome.error->code.c_str());
            QCoreApplication::exit(1);
            return;
        }
        const FirebaseAccount& account = outcome.value.account;
        const FirebaseTokens& tokens = outcome.value.tokens;
        store.save(FirebaseStoredSession{account.uid, account.email, account.displayName, tokens.refreshToken,
                                         tokens.expiresAtMs},
                   [](FirebaseAuthStore::Status status) {
                       if (status != FirebaseAuthStore::Status::Ok) {
                           std::fprintf(stderr, "zelk-bench-sign-in: the secret store kept nothing (%d)\n",
                                        static_cast<int>(status));
                       }
                       QCoreApplication::exit(status == FirebaseAuthStore::Status::Ok ? 0 : 1);
                   });
    });
    return application.exec();
}
