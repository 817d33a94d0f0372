#include "platform/qt/qt_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

#include "common/text.h"

namespace fw::platform {
namespace {

QString ToQt(const std::string& cp1252) {
    return QString::fromStdString(text::ToUtf8(cp1252));
}

// The registry that the store stands in for ignores the case of section and key names: a key
// written or edited in another case is the same key.
QString Path(const QSettings& s, const std::string& section, const std::string& key) {
    const QString exact = ToQt(section) + "/" + ToQt(key);
    if (s.contains(exact)) return exact;
    for (const QString& k : s.allKeys())
        if (k.compare(exact, Qt::CaseInsensitive) == 0) return k;
    return exact;
}

}  // namespace

QtSettingsStore::QtSettingsStore(std::string folder) : folder_(folder.empty() ? DefaultFolder() : std::move(folder)) {
    // Private on every start, whoever widened it since: the folder holds the password and the report
    // not yet accepted.
    QDir().mkpath(QString::fromStdString(folder_));
    ::chmod(folder_.c_str(), S_IRWXU);
}

std::string QtSettingsStore::DefaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("Flightwire")
        .toStdString();
}

std::string QtSettingsStore::fileOf(const std::string& app) const {
    return QDir(QString::fromStdString(folder_)).filePath(ToQt(app) + ".ini").toStdString();
}

QSettings& QtSettingsStore::open(const std::string& app) const {
    auto& s = files_[app];
    if (!s) s = std::make_unique<QSettings>(QString::fromStdString(fileOf(app)), QSettings::IniFormat);
    return *s;
}

// The folder is made private and the file created private before anything is written to it.
void QtSettingsStore::protect(const std::string& app) const {
    if (!QDir(QString::fromStdString(folder_)).exists()) {  // removed while the program ran
        QDir().mkpath(QString::fromStdString(folder_));
        ::chmod(folder_.c_str(), S_IRWXU);
    }
    const std::string file = fileOf(app);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) ::close(fd);
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
}

std::string QtSettingsStore::get(const std::string& app, const std::string& section, const std::string& key) const {
    QSettings& s = open(app);
    const QVariant v = s.value(Path(s, section, key));
    // A hand-edited value with commas reads as a list: it is still one text.
    const QString str = v.userType() == QMetaType::QStringList ? v.toStringList().join(", ") : v.toString();
    return text::FromUtf8(str.toStdString());
}

void QtSettingsStore::set(const std::string& app, const std::string& section, const std::string& key,
                          const std::string& value) {
    protect(app);
    QSettings& s = open(app);
    s.setValue(Path(s, section, key), ToQt(value));
    s.sync();
    // The file is written anew on every sync; its mode is kept private.
    ::chmod(fileOf(app).c_str(), S_IRUSR | S_IWUSR);
}

void QtSettingsStore::flush() {
    for (auto& [app, s] : files_) {
        s->sync();
        ::chmod(fileOf(app).c_str(), S_IRUSR | S_IWUSR);
    }
}

}  // namespace fw::platform
