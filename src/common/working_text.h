#pragma once
// A working text: a whole file or page that the text-extraction service searches value by value.
// It remembers where each anchor first occurs until the text changes, so that the forty values a
// monitoring tick reads do not each scan the file from its start again. Every change goes through
// assignment or clear(), which forget what was remembered. The text before the last change is kept
// with its anchors, so a file read again between two other texts (the flight file, twice a tick,
// around its plan) finds them again.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/text.h"

namespace fw {

class WorkingText;

// The bytes of a file as read (a hidden text beside the working text): its own, or the text a working
// text lends it, so that a file the working text searches is not held twice. A lent text that the
// working text gives up passes to the holder whole, without a copy.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes& other);
    FileBytes& operator=(const FileBytes& other);
    FileBytes& operator=(std::string s);
    FileBytes& operator=(const char* s) { return *this = std::string(s); }
    ~FileBytes();

    const std::string& str() const;
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return str(); }    // NOLINT(google-explicit-constructor)
    friend bool operator==(const FileBytes& a, std::string_view b) { return a.str() == b; }
    // The working text exactly (not a string made into one).
    template <class T>
        requires std::same_as<T, WorkingText>
    friend bool operator==(const FileBytes& a, const T& b) {
        return a.str() == b.str();
    }
    friend std::ostream& operator<<(std::ostream& out, const FileBytes& b) { return out << b.str(); }

private:
    friend class WorkingText;
    void release();
    std::string own_;
    WorkingText* lender_ = nullptr;
};

class WorkingText {
public:
    WorkingText() = default;
    WorkingText(std::string s) : text_(std::move(s)) {}  // NOLINT(google-explicit-constructor)
    WorkingText(const char* s) : text_(s) {}              // NOLINT(google-explicit-constructor)
    WorkingText(const WorkingText& other) : text_(other.text_) {}
    ~WorkingText() {
        if (borrower_ == nullptr) return;
        borrower_->own_.swap(lentIsPrevious_ ? previous_ : text_);
        borrower_->lender_ = nullptr;
    }
    WorkingText& operator=(const WorkingText& other) {
        if (this != &other) assign(other.text_);
        return *this;
    }
    WorkingText& operator=(std::string s) {
        keepPrevious();
        text_ = std::move(s);
        return *this;
    }
    WorkingText& operator=(const char* s) { return *this = std::string(s); }
    void assign(std::string s) { *this = std::move(s); }
    // A copy of bytes in the storage the text already has. The same bytes again (a file read twice
    // while nobody rewrote it) keep what was remembered.
    void copyFrom(std::string_view bytes) {
        if (!restore(bytes)) replaceWith(bytes);
    }
    // A copy of bytes known to differ from the text and the one before it.
    void replaceWith(std::string_view bytes) {
        keepPrevious();
        text_.assign(bytes.data(), bytes.size());
    }
    // The text becomes bytes, taken without a copy (like an assignment): bytes is left with the
    // storage of the text given up, whatever it held.
    void take(std::string& bytes) {
        keepPrevious();
        text_.swap(bytes);
    }
    // Lends the text to holder, which shows it from now on (until the holder is assigned).
    void lendTo(FileBytes& holder) {
        if (holder.lender_ != this) {
            holder.release();
            if (borrower_ != nullptr) borrower_->own_ = lent(), borrower_->lender_ = nullptr;
            holder.lender_ = this;
            borrower_ = &holder;
        }
        lentIsPrevious_ = false;
    }
    // Whether bytes are the text, or the text before it, which then becomes the text again with what
    // was remembered of it; false (and nothing changed) otherwise.
    bool restore(std::string_view bytes) {
        if (text_ == bytes) return true;
        if (previous_ != bytes) return false;
        text_.swap(previous_);
        std::swap(previousMine_, mine_);
        lentIsPrevious_ = !lentIsPrevious_;
        return true;
    }
    // A caller's mark that the text passed its check (the flight file's line ends), remembered with
    // the text like its anchors: the same bytes read again need not be checked again.
    void markChecked() { mine_.checked = true; }
    bool checked() const { return mine_.checked; }
    void clear() { *this = std::string(); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return text_; }    // NOLINT(google-explicit-constructor)
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }

    // The 0-based offset of the first occurrence of needle, or npos: the same answer as
    // str().find(needle), remembered per needle while the text stays as it is.
    std::size_t firstOf(std::string_view needle) const {
        auto it = mine_.first.find(needle);
        if (it != mine_.first.end()) return it->second;
        const std::size_t at = needle.size() > 1 && needle[0] == '[' ? firstBracketed(needle) : text::Find(text_, needle);
        if (mine_.first.size() < 512) mine_.first.emplace(needle, at);
        return at;
    }

    friend bool operator==(const WorkingText& a, std::string_view b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const WorkingText& t) { return out << t.text_; }

private:
    // The text goes to the previous slot with what was remembered of it; nothing is remembered of
    // the text that follows.
    void keepPrevious() {
        if (borrower_ != nullptr && lentIsPrevious_) {
            // The lent text is given up: it passes to its holder.
            borrower_->own_.swap(previous_);
            borrower_->lender_ = nullptr;
            borrower_ = nullptr;
        }
        lentIsPrevious_ = !lentIsPrevious_;
        previous_.swap(text_);
        std::swap(previousMine_, mine_);
        mine_.first.clear();
        mine_.brackets.clear();
        mine_.bracketsIndexed = false;
        mine_.checked = false;
    }
    // Section names ("[SimVars.0]") through an index of every "[" of the text with the eight bytes
    // that follow it, made at the first such search: a flight file has a few hundred of them in forty
    // thousand bytes, and a name is compared whole only where those bytes agree.
    std::size_t firstBracketed(std::string_view needle) const {
        if (!mine_.bracketsIndexed) indexBrackets();
        const std::string_view rest = needle.substr(1);
        const std::size_t known = std::min<std::size_t>(sizeof(std::uint64_t), rest.size());
        std::uint64_t want = 0, mask = 0;
        std::memcpy(&want, rest.data(), known);
        std::memset(&mask, 0xFF, known);
        for (const Bracket& b : mine_.brackets) {
            if ((b.next & mask) != want || b.at + needle.size() > text_.size()) continue;
            if (rest.size() <= known || text_.compare(b.at, needle.size(), needle) == 0) return b.at;
        }
        return std::string::npos;
    }
    void indexBrackets() const {
        mine_.bracketsIndexed = true;
        std::vector<std::size_t> places;
        places.reserve(text_.size() / 64);
        text::AppendPlacesOf(text_, '[', places);
        mine_.brackets.resize(places.size());
        Bracket* b = mine_.brackets.data();
        for (const std::size_t at : places) {
            std::uint64_t next = 0;
            if (at + 1 + sizeof next <= text_.size())
                std::memcpy(&next, text_.data() + at + 1, sizeof next);
            else
                std::memcpy(&next, text_.data() + at + 1, text_.size() - at - 1);
            *b++ = {next, at};
        }
    }
    friend class FileBytes;
    const std::string& lent() const { return lentIsPrevious_ ? previous_ : text_; }
    std::string text_;
    std::string previous_;
    FileBytes* borrower_ = nullptr;  // the holder the text is lent to
    bool lentIsPrevious_ = false;    // whether the lent text is the one before the text
    // Looked up by string_view, without making a string of the needle.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // What is remembered of a text: the first place of each anchor asked for, where its "[" are, and
    // the caller's mark.
    struct Bracket {
        std::uint64_t next;  // the eight bytes after the "[" (fewer at the end, zeros after them)
        std::size_t at;
    };
    struct Remembered {
        std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> first;
        std::vector<Bracket> brackets;
        bool bracketsIndexed = false;
        bool checked = false;
    };
    mutable Remembered mine_;
    Remembered previousMine_;
};

inline FileBytes::FileBytes(const FileBytes& other) : own_(other.str()) {}
inline FileBytes& FileBytes::operator=(const FileBytes& other) {
    if (this != &other) *this = std::string(other.str());
    return *this;
}
inline FileBytes& FileBytes::operator=(std::string s) {
    release();
    own_ = std::move(s);
    return *this;
}
inline FileBytes::~FileBytes() { release(); }
inline const std::string& FileBytes::str() const { return lender_ != nullptr ? lender_->lent() : own_; }
inline void FileBytes::release() {
    if (lender_ == nullptr) return;
    lender_->borrower_ = nullptr;
    lender_ = nullptr;
}

}  // namespace fw
