/*
 * Defines the flightwire category, enabling messages of info level and above.
 */
#include "platform/qt/qt_notice.h"

Q_LOGGING_CATEGORY(lcFlightwire, "flightwire", QtInfoMsg)
