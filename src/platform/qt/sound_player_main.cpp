// flightwire-sound: plays the program's sounds in a process of its own, so that the media back end
// (QtMultimedia, GStreamer, its registry and plug-ins) never loads into the program. The program
// starts it for a sound and ends it (by closing its input) once its sounds have played; see
// sound_lines.h for what the two say.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <map>
#include <memory>

#include "platform/qt/media_module.h"
#include "platform/qt/module_loader.h"
#include "platform/qt/sound_lines.h"

namespace {

using fw::platform::MediaModule;
namespace lines = fw::platform::sound_lines;

void Say(const QByteArray& line) {
    [[maybe_unused]] auto written = write(1, line.constData(), static_cast<size_t>(line.size()));
}

class Players {
public:
    explicit Players(const MediaModule& module) : module_(module) {}

    void handle(const QByteArray& line) {
        const QList<QByteArray> w = lines::Split(line, 5);
        if (w.size() == 6 && w[0] == "play") {
            Player& p = player(w[1].toInt());
            p.gen = 0;  // the play before is over, told or not
            module_.stop(p.object.get());
            module_.setLoops(p.object.get(), w[4].toInt());
            module_.setGain(p.object.get(), w[3].toFloat());
            module_.setSource(p.object.get(), QString::fromUtf8(w[5]));
            p.gen = w[2].toInt();
            module_.play(p.object.get());
            check(&p);
        } else if (w.size() >= 3 && w[0] == "gain") {
            module_.setGain(player(w[1].toInt()).object.get(), w[2].toFloat());
        } else if (w.size() >= 2 && w[0] == "stop") {
            Player& p = player(w[1].toInt());
            p.gen = 0;
            module_.stop(p.object.get());
        }
    }

private:
    struct Player {
        int id = 0;
        int gen = 0;  // the play under way, 0 when none
        std::unique_ptr<QObject> object;
        Players* owner = nullptr;
    };

    Player& player(int id) {
        auto& slot = players_[id];
        if (!slot) {
            slot = std::make_unique<Player>();
            slot->id = id;
            slot->owner = this;
            slot->object.reset(module_.create());
            module_.watch(slot->object.get(), &Players::Changed, slot.get());
        }
        return *slot;
    }

    // A state change is looked at once the back end has finished making it.
    static void Changed(void* context) {
        auto* p = static_cast<Player*>(context);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [p] { p->owner->check(p); }, Qt::QueuedConnection);
    }

    void check(Player* p) {
        if (p->gen != 0 && !module_.playing(p->object.get())) {
            Say(lines::Ended(p->id, p->gen));
            p->gen = 0;
        }
    }

    const MediaModule& module_;
    std::map<int, std::unique_ptr<Player>> players_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using Entry = const MediaModule* (*)();
    auto entry = reinterpret_cast<Entry>(fw::platform::LoadModuleEntry("flightwire-media", "flightwire_media_module"));
    const MediaModule* module = entry ? entry() : nullptr;
    if (module == nullptr) {
        Say("nomodule\n");
        return 1;
    }
    Say(module->hasOutput() ? "device 1\n" : "device 0\n");

    Players players(*module);
    QByteArray pending;
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[4096];
        const ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {  // the program closed its end, or is gone
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buf, n);
        for (qsizetype eol; (eol = pending.indexOf('\n')) >= 0;) {
            players.handle(pending.left(eol));
            pending.remove(0, eol + 1);
        }
    });
    return QCoreApplication::exec();
}
