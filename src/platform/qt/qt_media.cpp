#include "platform/qt/qt_media.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>
#include <cmath>

#include "platform/qt/qt_notice.h"

namespace fw::platform {

float QtMediaPlayer::Gain(int hundredthsDb) {
    if (hundredthsDb >= 0) return 1.0f;
    if (hundredthsDb <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

void QtMediaPlayer::PreferLightDecoders() {
    // GStreamer reads the list in order and the last word on a feature wins: the user's come after.
    const QByteArray user = qgetenv("GST_PLUGIN_FEATURE_RANK");
    qputenv("GST_PLUGIN_FEATURE_RANK", user.isEmpty() ? QByteArray(kDecoderRanks) : kDecoderRanks + ("," + user));
}

void QtMediaPlayer::ensure() {
    if (player_) return;
    if (QMediaDevices::audioOutputs().isEmpty())
        Notice("no sound device: the cabin sounds and announcements stay silent.");
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    output_->setVolume(Gain(volume_));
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
    if (!player_ || file_.empty()) return;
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
