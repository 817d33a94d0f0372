/*
 * Wraps a QMediaPlayer behind a table of plain functions exported by one C entry point. Players
 * travel as QObject pointers and each function casts them back, so every player passed in must
 * come from Create.
 */
#include "platform/qt/media_module.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

QMediaPlayer* Player(QObject* player) {
    return static_cast<QMediaPlayer*>(player);
}

bool HasOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

QObject* Create() {
    auto* player = new QMediaPlayer;
    player->setAudioOutput(new QAudioOutput(player));
    return player;
}

void SetGain(QObject* player, float gain) {
    Player(player)->audioOutput()->setVolume(gain);
}

void SetLoops(QObject* player, int loops) {
    Player(player)->setLoops(loops);
}

void SetSource(QObject* player, const QString& file) {
    // An empty name gives an empty QUrl, which clears the player's source.
    Player(player)->setSource(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
}

void Play(QObject* player) {
    Player(player)->play();
}

void Stop(QObject* player) {
    Player(player)->stop();
}

bool Playing(QObject* player) {
    // Both must hold: a player told to play a file it cannot read answers false.
    return Player(player)->playbackState() == QMediaPlayer::PlayingState &&
           Player(player)->mediaStatus() != QMediaPlayer::InvalidMedia;
}

void Watch(QObject* player, void (*changed)(void*), void* context) {
    const auto call = [changed, context] { changed(context); };
    // The player is also each connection's context, so both connections end when the player is
    // deleted.
    QObject::connect(Player(player), &QMediaPlayer::playbackStateChanged, Player(player), call);
    QObject::connect(Player(player), &QMediaPlayer::mediaStatusChanged, Player(player), call);
}

constexpr fw::platform::MediaModule kModule{HasOutput, Create, SetGain, SetLoops, SetSource,
                                            Play,      Stop,   Playing, Watch};

}  // namespace

extern "C" Q_DECL_EXPORT const fw::platform::MediaModule* flightwire_media_module() {
    return &kModule;
}
