#pragma once
// A working text: a whole file or page that the text-extraction service searches value by value.
// It remembers where each anchor first occurs until the text changes, so that the forty values a
// monitoring tick reads do not each scan the file from its start again. Every change goes through
// assignment or clear(), which forget what was remembered.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fw {

class WorkingText {
public:
    WorkingText() = default;
    WorkingText(std::string s) : text_(std::move(s)) {}  // NOLINT(google-explicit-constructor)
    WorkingText(const char* s) : text_(s) {}              // NOLINT(google-explicit-constructor)
    WorkingText(const WorkingText& other) : text_(other.text_) {}
    WorkingText& operator=(const WorkingText& other) {
        if (this != &other) assign(other.text_);
        return *this;
    }
    WorkingText& operator=(std::string s) {
        text_ = std::move(s);
        forget();
        return *this;
    }
    WorkingText& operator=(const char* s) { return *this = std::string(s); }
    void assign(std::string s) { *this = std::move(s); }
    void clear() { *this = std::string(); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return text_; }    // NOLINT(google-explicit-constructor)
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }

    // The 0-based offset of the first occurrence of needle, or npos: the same answer as
    // str().find(needle), remembered per needle while the text stays as it is.
    std::size_t firstOf(std::string_view needle) const {
        auto it = first_.find(needle);
        if (it != first_.end()) return it->second;
        const std::size_t at = text_.find(needle);
        if (first_.size() < 512) first_.emplace(needle, at);
        return at;
    }

    friend bool operator==(const WorkingText& a, std::string_view b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const WorkingText& t) { return out << t.text_; }

private:
    void forget() { first_.clear(); }
    std::string text_;
    // Looked up by string_view, without making a string of the needle.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> first_;
};

}  // namespace fw
