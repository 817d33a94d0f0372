#pragma once
// The program's side of its sound player process (flightwire-sound): started when a sound is to
// play and ended, by closing its input, once no sound has played for a moment; so the media back end
// and its memory are the program's only while sounds play. Nothing here waits for the process:
// commands are written as it reads them and its answers arrive with the window events. A player
// that cannot be found, or that ends or crashes, is a sound not played, with a notice.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

class QProcess;

namespace fw::platform {

class SoundHost {
public:
    // program empty: flightwire-sound, looked for where the program's modules are.
    explicit SoundHost(QString program = {});
    ~SoundHost();
    SoundHost(const SoundHost&) = delete;
    SoundHost& operator=(const SoundHost&) = delete;

    int addPlayer();  // a new player's ID
    void play(int id, float gain, int loops, const QString& file);
    void setGain(int id, float gain);
    void stop(int id);
    // Playing from play() until the sound has ended, been stopped, or could not be played.
    bool playing(int id) const { return playing_.at(static_cast<std::size_t>(id)) != 0; }
    // Whether the player process is running (tests).
    bool running() const { return process_ != nullptr; }

    // How long the player process stays after the last sound, for the next one.
    static constexpr int kLingerMs = 1500;

private:
    bool send(const QByteArray& line);
    void heard(QProcess* process);
    void ended(QProcess* process);
    void lingerIfSilent();
    void retire();

    QString program_;
    QObject processes_;  // owns every player process, the retiring ones too
    QProcess* process_ = nullptr;
    QByteArray pending_;
    std::vector<int> playing_;  // per player the play under way, 0 when none
    int lastGen_ = 0;
    QTimer linger_;
};

}  // namespace fw::platform
