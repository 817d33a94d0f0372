#include "platform/qt/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace fw::platform {

QFunctionPointer LoadModuleEntry(const char* name, const char* entry) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList dirs = {exeDir, exeDir + "/../lib/flightwire", QStringLiteral(FW_MODULE_DIR)};
    for (const QString& dir : dirs) {
        QLibrary lib(QDir(dir).filePath(QString::fromLatin1(name)));
        if (!lib.load()) continue;
        if (QFunctionPointer found = lib.resolve(entry)) return found;
    }
    return nullptr;
}

}  // namespace fw::platform
