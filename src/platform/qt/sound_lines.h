#pragma once
// What the program and its sound player (flightwire-sound) say to each other, one line each way:
//   program -> player: "play ID GEN GAIN LOOPS PATH", "gain ID GAIN", "stop ID"
//   player -> program: "device 1" or "device 0" (a sound device or none), "nomodule", "ended ID GEN"
// ID names a player of the program, GEN one play of it (a newer play makes an older one's end moot),
// GAIN is linear from 0 to 1 and PATH runs to the end of the line. The player ends when its input ends.
#include <QByteArray>
#include <QList>
#include <QString>

namespace fw::platform::sound_lines {

inline QByteArray Play(int id, int gen, float gain, int loops, const QString& path) {
    return "play " + QByteArray::number(id) + ' ' + QByteArray::number(gen) + ' ' + QByteArray::number(gain) + ' ' +
           QByteArray::number(loops) + ' ' + path.toUtf8() + '\n';
}
inline QByteArray Gain(int id, float gain) {
    return "gain " + QByteArray::number(id) + ' ' + QByteArray::number(gain) + '\n';
}
inline QByteArray Stop(int id) {
    return "stop " + QByteArray::number(id) + '\n';
}
inline QByteArray Ended(int id, int gen) {
    return "ended " + QByteArray::number(id) + ' ' + QByteArray::number(gen) + '\n';
}

// A line without its end split into its first `fields` words and the rest of the line (the last
// element, possibly empty); fewer elements when the line has fewer words.
inline QList<QByteArray> Split(const QByteArray& line, int fields) {
    QList<QByteArray> parts;
    qsizetype from = 0;
    while (parts.size() < fields) {
        const qsizetype space = line.indexOf(' ', from);
        if (space < 0) {
            if (from < line.size()) parts << line.mid(from);
            return parts;
        }
        parts << line.mid(from, space - from);
        from = space + 1;
    }
    parts << line.mid(from);
    return parts;
}

}  // namespace fw::platform::sound_lines
