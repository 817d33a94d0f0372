#include "platform/qt/sound_host.h"

#include <QProcess>
#include <algorithm>

#include "platform/qt/module_loader.h"
#include "platform/qt/qt_notice.h"
#include "platform/qt/sound_lines.h"

namespace fw::platform {
namespace {

const char* const kSilent = ": the cabin sounds and announcements stay silent.";

}  // namespace

SoundHost::SoundHost(QString program) : program_(std::move(program)) {
    linger_.setSingleShot(true);
    linger_.setInterval(kLingerMs);
    QObject::connect(&linger_, &QTimer::timeout, &linger_, [this] {
        if (std::all_of(playing_.begin(), playing_.end(), [](int gen) { return gen == 0; })) retire();
    });
}

SoundHost::~SoundHost() {
    // The program is ending: what still plays stops with it.
    linger_.stop();
    for (QProcess* process : processes_.findChildren<QProcess*>()) {
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
        delete process;
    }
}

int SoundHost::addPlayer() {
    playing_.push_back(0);
    return static_cast<int>(playing_.size()) - 1;
}

void SoundHost::play(int id, float gain, int loops, const QString& file) {
    const int gen = ++lastGen_;
    playing_.at(static_cast<std::size_t>(id)) = send(sound_lines::Play(id, gen, gain, loops, file)) ? gen : 0;
    linger_.stop();
}

void SoundHost::setGain(int id, float gain) {
    if (process_ != nullptr) send(sound_lines::Gain(id, gain));
}

void SoundHost::stop(int id) {
    auto& gen = playing_.at(static_cast<std::size_t>(id));
    if (gen == 0) return;
    gen = 0;
    send(sound_lines::Stop(id));
    lingerIfSilent();
}

bool SoundHost::send(const QByteArray& line) {
    if (process_ == nullptr) {
        const QString program = program_.isEmpty() ? FindProgramFile("flightwire-sound") : program_;
        if (program.isEmpty()) {
            Notice(QStringLiteral("the sound player (flightwire-sound) was not found") + kSilent);
            return false;
        }
        auto* process = new QProcess(&processes_);
        // Its messages go where the program's own go (the program's log, quiet by default).
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, process] { heard(process); });
        QObject::connect(process, &QProcess::finished, process, [this, process] { ended(process); });
        QObject::connect(process, &QProcess::errorOccurred, process, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) ended(process);
        });
        process_ = process;
        pending_.clear();
        process->start(program, {}, QIODevice::ReadWrite | QIODevice::Unbuffered);
        if (process_ == nullptr) return false;  // it could not start
    }
    process_->write(line);
    return true;
}

void SoundHost::heard(QProcess* process) {
    if (process != process_) return;
    pending_ += process->readAllStandardOutput();
    for (qsizetype eol; (eol = pending_.indexOf('\n')) >= 0;) {
        const QList<QByteArray> w = sound_lines::Split(pending_.left(eol), 3);
        pending_.remove(0, eol + 1);
        if (w.value(0) == "ended" && w.size() >= 3) {
            const auto id = static_cast<std::size_t>(w[1].toInt());
            if (id < playing_.size() && playing_[id] == w[2].toInt()) playing_[id] = 0;
            lingerIfSilent();
        } else if (w.value(0) == "device" && w.value(1) == "0") {
            Notice(QStringLiteral("no sound device") + kSilent);
        } else if (w.value(0) == "nomodule") {
            Notice(QStringLiteral("the sound module (flightwire-media) was not found") + kSilent);
        }
    }
}

void SoundHost::ended(QProcess* process) {
    if (process == process_) {
        // Gone before it was told to go: what it was playing is over.
        const bool sounding = std::any_of(playing_.begin(), playing_.end(), [](int gen) { return gen != 0; });
        if (process->error() == QProcess::FailedToStart)
            Notice("the sound player (" + process->program() + ") could not be started" + kSilent);
        else if (sounding || process->exitStatus() == QProcess::CrashExit)
            Notice(QStringLiteral("the sound player ended unexpectedly: the sounds playing were cut short."));
        std::fill(playing_.begin(), playing_.end(), 0);
        process_ = nullptr;
        linger_.stop();
    }
    // A process that started is deleted once it has finished; one that failed to start, at once.
    process->disconnect();
    process->deleteLater();
}

void SoundHost::lingerIfSilent() {
    if (process_ != nullptr && std::all_of(playing_.begin(), playing_.end(), [](int gen) { return gen == 0; }))
        linger_.start();
}

void SoundHost::retire() {
    linger_.stop();
    if (process_ == nullptr) return;
    QProcess* process = process_;
    process_ = nullptr;
    // Its input closed, it finishes what it holds and ends; the finished process is then deleted.
    process->closeWriteChannel();
}

}  // namespace fw::platform
