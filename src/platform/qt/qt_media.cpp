#include "platform/qt/qt_media.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/qt/qt_notice.h"

namespace fw::platform {

float QtMediaPlayer::Gain(int hundredthsDb) {
    if (hundredthsDb >= 0) return 1.0f;
    if (hundredthsDb <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

void QtMediaPlayer::ensure() {
    if (player_) return;
    // Told once: the player is made again for every sound after the last one has ended.
    if (!toldNoDevice_ && QMediaDevices::audioOutputs().isEmpty()) {
        toldNoDevice_ = true;
        Notice("no sound device: the cabin sounds and announcements stay silent.");
    }
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    output_->setVolume(Gain(volume_));
    // Played to the end, or unable to play (no sound device, a file it cannot read).
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus) { releaseWhenEnded(); });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(), [this] { releaseWhenEnded(); });
}

bool QtMediaPlayer::Ended(const QMediaPlayer& player) {
    if (player.playbackState() != QMediaPlayer::StoppedState) return false;
    const auto status = player.mediaStatus();
    return status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia ||
           player.error() != QMediaPlayer::NoError;
}

void QtMediaPlayer::releaseWhenEnded() {
    if (!player_ || !Ended(*player_)) return;
    // Not from inside the player's own signal: once the event loop is back, if it is still so.
    QTimer::singleShot(0, qApp, [this, player = player_.get()] {
        if (player_ && player_.get() == player && Ended(*player_)) releaseNow();
    });
}

void QtMediaPlayer::releaseNow() {
    player_.reset();
    output_.reset();
    GiveBackFreedMemory();
}

void QtMediaPlayer::GiveBackFreedMemory() {
#ifdef __GLIBC__
    // The pipeline's buffers were freed; the C library keeps freed memory for the next allocation
    // unless told to return it.
    malloc_trim(0);
#endif
}

void QtMediaPlayer::setVolume(int hundredthsDb) {
    volume_ = hundredthsDb;
    if (output_) output_->setVolume(Gain(volume_));
}

void QtMediaPlayer::open(const std::string& path) {
    file_ = path;
    pendingStart_ = autoStart_;
    if (start_ != nullptr && start_->held()) {
        if (!pending_)
            start_->run([this] {
                if (pending_) openNow();
            });
        pending_ = true;
        return;
    }
    openNow();
}

void QtMediaPlayer::openNow() {
    pending_ = false;
    ensure();
    player_->stop();
    player_->setLoops(playCount_ > 0 ? playCount_ : 1);
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(file_)));
    if (pendingStart_) player_->play();
}

void QtMediaPlayer::play() {
    if (pending_) {
        pendingStart_ = true;
        return;
    }
    if (file_.empty()) return;
    if (!player_) {
        // Given back after its last play: made again on the same file.
        pendingStart_ = true;
        openNow();
        return;
    }
    player_->setLoops(playCount_ > 0 ? playCount_ : 1);
    player_->play();
}

void QtMediaPlayer::stop() {
    pendingStart_ = false;
    if (player_) player_->stop();
}

void QtMediaPlayer::close() {
    pending_ = pendingStart_ = false;
    if (player_) {
        player_->stop();
        player_->setSource(QUrl());
    }
    file_.clear();
}

bool QtMediaPlayer::isPlaying() const {
    if (pending_) return pendingStart_;
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState &&
           player_->mediaStatus() != QMediaPlayer::InvalidMedia;
}

}  // namespace fw::platform
