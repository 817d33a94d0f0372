#include "common/bracket_index.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text.h"

namespace fw {

namespace {

// The bytes of text from `from` on, at most sizeof(T) of them, zeros after the text's end.
template <class T>
T BytesFrom(std::string_view text, std::size_t from) {
    T v = 0;
    if (text.size() - from >= sizeof v)
        std::memcpy(&v, text.data() + from, sizeof v);  // the usual case, one load
    else
        std::memcpy(&v, text.data() + from, text.size() - from);
    return v;
}

}  // namespace

std::size_t BracketIndex::slotOf(std::uint32_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = static_cast<std::uint32_t>(key * 0x9E3779B1u) >> shift_;
    while (slots_[s].head != 0 && slots_[s].key != key) s = (s + 1) & mask;
    return s;
}

void BracketIndex::resize(unsigned bits) {
    std::vector<Slot> old(std::size_t{1} << bits);
    old.swap(slots_);
    shift_ = 32 - bits;
    for (const Slot& slot : old)
        if (slot.head != 0) slots_[slotOf(slot.key)] = slot;
}

void BracketIndex::build(std::string_view text) {
    found_.clear();
    text::AppendPlacesOf(text, '[', found_);
    // A file's sections begin in a few dozen ways: the table starts small and doubles when three
    // quarters full.
    slots_.assign(kFirstSlots, Slot{});
    shift_ = 32 - kFirstBits;
    std::size_t keys = 0;
    places_.resize(found_.size());
    for (std::size_t i = 0; i < found_.size(); ++i) {
        const std::size_t at = found_[i];
        places_[i] = {BytesFrom<std::uint64_t>(text, at + 1), at, 0};
        std::uint32_t key = 0;  // the first bytes of those eight
        std::memcpy(&key, &places_[i].next, sizeof key);
        Slot* slot = &slots_[slotOf(key)];
        if (slot->head != 0) {
            places_[slot->tail - 1].later = i + 1;
            slot->tail = i + 1;
            continue;
        }
        if (4 * (keys + 1) > 3 * slots_.size()) {
            resize(32 - shift_ + 1);
            slot = &slots_[slotOf(key)];
        }
        *slot = {key, i + 1, i + 1};
        ++keys;
    }
}

std::size_t BracketIndex::first(std::string_view text, std::string_view needle) const {
    const std::string_view rest = needle.substr(1);
    const std::size_t known = std::min(sizeof(std::uint64_t), rest.size());
    std::uint64_t want = 0, mask = 0;
    std::memcpy(&want, rest.data(), known);
    std::memset(&mask, 0xFF, known);
    auto matches = [&](const Place& p) {
        return (p.next & mask) == want && p.at + needle.size() <= text.size() &&
               (rest.size() <= known || text.compare(p.at, needle.size(), needle) == 0);
    };
    if (rest.size() < kKeyBytes) {
        // A name too short for a key: every place, in order.
        for (const Place& p : places_)
            if (matches(p)) return p.at;
        return std::string_view::npos;
    }
    const Slot& slot = slots_[slotOf(BytesFrom<std::uint32_t>(rest, 0))];
    for (std::size_t i = slot.head; i != 0; i = places_[i - 1].later)
        if (matches(places_[i - 1])) return places_[i - 1].at;
    return std::string_view::npos;
}

}  // namespace fw
