/*
 * Implements the replay's platform services without a window system. Settings come from an INI
 * file held in a map keyed "section/key", dialogs are answered from a script and logged as facts,
 * and sound players only track when a sound would end on the replay clock. A fixed-seed random
 * generator and a window manager that logs keys complete the set. Answers come first from
 * nextAnswer, then from the answers file in order, then from the box's default. Each box and
 * answer is remembered until newMoment, so a repeat is cancelled and reported through onRepeat.
 */
#include "replay/replay_platform.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "record/gz.h"

namespace fw::replay {

IniSettings::IniSettings(const std::string& path) {
    // With no path the store starts empty and loaded() stays false.
    if (!path.empty()) loaded_ = load(path);
}

bool IniSettings::load(const std::string& path) {
    const auto bytes = record::ReadFileBytes(path);
    if (!bytes) return false;
    // Cleared only after a successful read, so a file that cannot be read leaves the previous
    // values in place.
    values_.clear();
    std::istringstream in(*bytes);
    std::string line, section;
    while (std::getline(in, line)) {
        // Dropping a trailing carriage return lets CRLF files parse like LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A bracketed line sets the section for the following keys; keys before any section are
        // stored as "/key".
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        // Only one outer pair of double quotes is removed; the key and value are not trimmed, so
        // spaces around '=' stay in them.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // A key repeated in the same section keeps its last value.
        values_[section + "/" + line.substr(0, eq)] = text::FromUtf8(value);
    }
    return true;
}

// The app name is ignored, so one file serves every app; a missing key gives empty text.
std::string IniSettings::get(const std::string&, const std::string& section, const std::string& key) const {
    auto it = values_.find(section + "/" + key);
    return it == values_.end() ? std::string{} : it->second;
}

void IniSettings::set(const std::string&, const std::string& section, const std::string& key,
                      const std::string& value) {
    // Changes only the in-memory map; nothing is written back to the file.
    values_[section + "/" + key] = value;
}

ScriptedAnswers::ScriptedAnswers(Facts& out, const std::string& path) : out_(out) {
    if (path.empty()) return;
    // A file that cannot be opened gives no answers, so every box falls back to its default.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        answers_.push_back(text::FromUtf8(line));
    }
}

std::optional<std::string> ScriptedAnswers::scripted() {
    // The timeline's answer wins; the file's next line is used only when the timeline gives none.
    if (nextAnswer)
        if (auto a = nextAnswer()) return a;
    if (answers_.empty()) return std::nullopt;
    std::string a = answers_.front();
    answers_.pop_front();
    return a;
}

platform::Answer ScriptedAnswers::message(const std::string& text, platform::Buttons buttons, platform::Icon,
                                          const std::string& title, platform::DefaultButton defaultButton) {
    using platform::Answer;
    Answer answer = platform::DefaultAnswer(buttons, defaultButton);
    // Any text other than the four button names leaves the default answer in place.
    if (const auto a = scripted()) {
        if (*a == "Yes") answer = Answer::Yes;
        if (*a == "No") answer = Answer::No;
        if (*a == "OK") answer = Answer::OK;
        if (*a == "Cancel") answer = Answer::Cancel;
    }
    const char* names[] = {"OK", "Cancel", "Yes", "No"};
    const char* buttonNames[] = {"OK", "OKCancel", "YesNo", "YesNoCancel"};
    out_.add("MESSAGE", {{"buttons", buttonNames[static_cast<int>(buttons)]},
                         {"answer", names[static_cast<int>(answer)]},
                         {"title", title},
                         {"text", text}});
    // The printed fact shows the chosen answer, but a repeat returns Cancel to break the loop.
    if (repeated("M" + title + '\x1f' + text, names[static_cast<int>(answer)])) return Answer::Cancel;
    return answer;
}

bool ScriptedAnswers::repeated(const std::string& box, const std::string& answer) {
    // insert fails when this box already got this answer in the current moment.
    if (asked_.insert(box + '\x1f' + answer).second) return false;
    if (onRepeat)
        onRepeat("a question came back after the answer \"" + text::ToUtf8(answer) +
                 "\"; the same answer again would ask it forever");
    return true;
}

std::string ScriptedAnswers::input(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
    std::string answer = defaultText;
    if (const auto a = scripted()) answer = *a;
    out_.add("INPUT", {{"answer", answer}, {"title", title}, {"prompt", prompt}, {"default", defaultText}});
    // A repeated input box gets empty text.
    if (repeated("I" + title + '\x1f' + prompt, answer)) return {};
    return answer;
}

void LoggedPlayer::open(const std::string& path) {
    file_ = path;
    endsAtMs_ = 0;
    // Without auto-start the file is only remembered; a later play() starts the timing.
    if (!autoStart_) return;
    out_.add("SOUND", {{"player", name_}, {"volume", std::to_string(volume_)}, {"file", path}});
    play();
}

void LoggedPlayer::play() {
    // Nothing plays without a file or either function; a negative length counts as zero, e.g. a
    // clock at 5000 ms and a 3000 ms sound end at 8000 ms.
    if (file_.empty() || !nowMs || !lengthMs) return;
    endsAtMs_ = nowMs() + std::max<std::int64_t>(0, lengthMs(file_));
}

void LoggedPlayer::close() {
    file_.clear();
    endsAtMs_ = 0;
}

bool LoggedPlayer::isPlaying() const {
    // Stop and close set the end to zero, so isPlaying turns false at once.
    return nowMs && nowMs() < endsAtMs_;
}

double SeededRandom::next() {
    // Xorshift steps on a 64-bit state; the fixed starting state makes every replay draw the same
    // sequence.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 53 bits divided by 2^53 give a value in [0, 1).
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
}

bool NoWindows::sendKeyToWindow(const std::string& title, char key) {
    out_.add("KEY", {{"window", title}, {"key", std::string(1, key)}});
    // The key is only logged, and false reports it as not delivered.
    return false;
}

}  // namespace fw::replay
