#pragma once
// The program's own notices to the user at the terminal ("no sound device..."): one line each,
// in the "flightwire" logging category, which the front end shows once even when it is quiet.
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcFlightwire)

namespace fw::platform {

inline void Notice(const QString& text) {
    qCInfo(lcFlightwire).noquote() << text;
}

}  // namespace fw::platform
