/*
 * Looks for modules and helper programs in three folders, in order: the program's own folder,
 * ../lib/flightwire beside it, and the build's module folder; the first match wins.
 */
#include "platform/qt/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace fw::platform {

namespace {

QStringList ModuleDirs() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    return {exeDir, exeDir + "/../lib/flightwire", QStringLiteral(FW_MODULE_DIR)};
}

}  // namespace

QString FindProgramFile(const char* name) {
    for (const QString& dir : ModuleDirs()) {
        const QFileInfo file(QDir(dir).filePath(QString::fromLatin1(name)));
        if (file.isFile() && file.isExecutable()) return file.absoluteFilePath();
    }
    return {};
}

QFunctionPointer LoadModuleEntry(const char* name, const char* entry) {
    for (const QString& dir : ModuleDirs()) {
        QLibrary lib(QDir(dir).filePath(QString::fromLatin1(name)));
        // QLibrary adds the platform's library suffix; a file that fails to load, or lacks the
        // entry, passes the search on to the next folder.
        if (!lib.load()) continue;
        if (QFunctionPointer found = lib.resolve(entry)) return found;
    }
    return nullptr;
}

}  // namespace fw::platform
