#pragma once
// A working text: a whole file or page that the text-extraction service searches value by value.
// It indexes its section names and remembers where each other anchor first occurs until the text
// changes, so that the forty values a monitoring tick reads do not each scan the file from its start
// again. Every change goes through
// assignment or clear(), which forget what was remembered. The text before the last change is kept
// with its anchors, so a file read again between two other texts (the flight file, twice a tick,
// around its plan) finds them again. Its bytes are shared (common/shared_bytes.h): a file read into
// a shared buffer becomes the text without a copy, and whoever shows or records that file holds the
// same buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/bracket_index.h"
#include "common/shared_bytes.h"
#include "common/text.h"

namespace fw {

class WorkingText {
public:
    WorkingText() = default;
    WorkingText(std::string s) : text_(std::move(s)) {}  // NOLINT(google-explicit-constructor)
    WorkingText(const char* s) : text_(s) {}             // NOLINT(google-explicit-constructor)
    WorkingText(const WorkingText& other) : text_(other.text_) {}
    WorkingText& operator=(const WorkingText& other) {
        if (this != &other) take(other.text_);
        return *this;
    }
    WorkingText& operator=(std::string s) { return take(SharedBytes(std::move(s))); }
    WorkingText& operator=(const char* s) { return *this = std::string(s); }
    void assign(std::string s) { *this = std::move(s); }
    // A copy of bytes. The same bytes again (a file read twice while nobody rewrote it) keep what was
    // remembered.
    void copyFrom(std::string_view bytes) {
        if (!restore(bytes)) replaceWith(bytes);
    }
    // A copy of bytes known to differ from the text and the one before it.
    void replaceWith(std::string_view bytes) { take(SharedBytes(std::string(bytes))); }
    // The text becomes bytes, shared rather than copied (like an assignment).
    WorkingText& take(SharedBytes bytes) {
        keepPrevious();
        text_ = std::move(bytes);
        return *this;
    }
    // Whether bytes are the text, or the text before it, which then becomes the text again with what
    // was remembered of it; false (and nothing changed) otherwise.
    bool restore(std::string_view bytes) {
        if (text_ == bytes) return true;
        if (!(previous_ == bytes)) return false;
        restorePrevious();
        return true;
    }
    bool restore(const std::string& bytes) { return restore(std::string_view(bytes)); }
    // The same for shared bytes: a buffer the text holds, or one its reader marked as differing from
    // it, is told without comparing.
    bool restore(const SharedBytes& bytes) {
        if (SameBytes(text_, bytes)) return true;
        if (!SameBytes(previous_, bytes)) return false;
        restorePrevious();
        return true;
    }
    // A caller's mark that the text passed its check (the flight file's line ends), remembered with
    // the text like its anchors: the same bytes read again need not be checked again.
    void markChecked() { mine_.checked = true; }
    bool checked() const { return mine_.checked; }
    void clear() { *this = std::string(); }

    const std::string& str() const { return text_.str(); }
    operator const std::string&() const { return text_.str(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return text_.str(); }    // NOLINT(google-explicit-constructor)
    // The text as the shared bytes it is (to show or hold it without a copy).
    const SharedBytes& shared() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }

    // The 0-based offset of the first occurrence of needle, or npos: the same answer as
    // str().find(needle). A section name is looked up in the index of "[" (one probe, nothing to
    // remember); any other needle is remembered while the text stays as it is.
    std::size_t firstOf(std::string_view needle) const {
        if (needle.size() > 1 && needle[0] == '[') return firstBracketed(needle);
        auto it = mine_.first.find(needle);
        if (it != mine_.first.end()) return it->second;
        const std::size_t at = text::Find(text_.str(), needle);
        if (mine_.first.size() < 512) mine_.first.emplace(needle, at);
        return at;
    }

    friend bool operator==(const WorkingText& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const SharedBytes& a, const WorkingText& b) { return a.str() == b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const WorkingText& t) { return out << t.text_; }

private:
    // The text goes to the previous slot with what was remembered of it; nothing is remembered of
    // the text that follows.
    void keepPrevious() {
        previous_ = std::move(text_);
        std::swap(previousMine_, mine_);
        mine_.first.clear();
        mine_.bracketsIndexed = false;
        mine_.checked = false;
    }
    void restorePrevious() {
        std::swap(text_, previous_);
        std::swap(previousMine_, mine_);
    }
    // Section names ("[SimVars.0]") through an index of every "[" of the text (common/bracket_index.h),
    // made at the first such search.
    std::size_t firstBracketed(std::string_view needle) const {
        if (!mine_.bracketsIndexed) {
            mine_.brackets.build(text_.str());
            mine_.bracketsIndexed = true;
        }
        return mine_.brackets.first(text_.str(), needle);
    }
    SharedBytes text_;
    SharedBytes previous_;
    // Looked up by string_view, without making a string of the needle.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // What is remembered of a text: the first place of each anchor asked for, where its "[" are, and
    // the caller's mark.
    struct Remembered {
        std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> first;
        BracketIndex brackets;
        bool bracketsIndexed = false;
        bool checked = false;
    };
    mutable Remembered mine_;
    Remembered previousMine_;
};

}  // namespace fw
