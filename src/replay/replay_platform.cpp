#include "replay/replay_platform.h"

#include <fstream>

#include "common/text.h"

namespace fw::replay {

namespace {
std::string OneLine(const std::string& s) { return text::Replace(text::Replace(s, "\r\n", " | "), "\n", " | "); }
}  // namespace

IniSettings::IniSettings(const std::string& path) {
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    loaded_ = true;
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        values_[section + "/" + line.substr(0, eq)] = text::FromUtf8(value);
    }
}

std::string IniSettings::get(const std::string&, const std::string& section, const std::string& key) const {
    auto it = values_.find(section + "/" + key);
    return it == values_.end() ? std::string{} : it->second;
}

void IniSettings::set(const std::string&, const std::string& section, const std::string& key, const std::string& value) {
    values_[section + "/" + key] = value;
}

ScriptedAnswers::ScriptedAnswers(std::ostream& out, const std::string& path) : out_(out) {
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        answers_.push_back(line);
    }
}

platform::Answer ScriptedAnswers::message(const std::string& text, platform::Buttons buttons, platform::Icon,
                                          const std::string& title, platform::DefaultButton defaultButton) {
    using platform::Answer;
    Answer answer = platform::DefaultAnswer(buttons, defaultButton);
    if (!answers_.empty()) {
        const std::string a = answers_.front();
        answers_.pop_front();
        if (a == "Yes") answer = Answer::Yes;
        if (a == "No") answer = Answer::No;
        if (a == "OK") answer = Answer::OK;
        if (a == "Cancel") answer = Answer::Cancel;
    }
    const char* names[] = {"OK", "Cancel", "Yes", "No"};
    out_ << "MESSAGE " << (title.empty() ? std::string{} : "[" + text::ToUtf8(title) + "] ")
         << text::ToUtf8(OneLine(text)) << " -> " << names[static_cast<int>(answer)] << '\n';
    return answer;
}

std::string ScriptedAnswers::input(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    std::string answer = defaultText;
    if (!answers_.empty()) {
        answer = text::FromUtf8(answers_.front());
        answers_.pop_front();
    }
    out_ << "INPUT " << (title.empty() ? std::string{} : "[" + text::ToUtf8(title) + "] ") << text::ToUtf8(OneLine(prompt))
         << " -> " << text::ToUtf8(answer) << '\n';
    return answer;
}

void LoggedPlayer::open(const std::string& path) {
    file_ = path;
    if (autoStart_) out_ << "SOUND " << name_ << ' ' << text::ToUtf8(path) << ' ' << volume_ << '\n';
}

double SeededRandom::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
}

bool NoWindows::sendKeyToWindow(const std::string& title, char key) {
    out_ << "KEY " << text::ToUtf8(title) << ' ' << key << '\n';
    return false;
}

}  // namespace fw::replay
