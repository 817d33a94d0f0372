#pragma once
// Where the "[" of a text are, looked up by the name that follows them. A flight file has a few hundred
// section names in forty thousand bytes and a monitoring tick asks for a dozen of them: each "[" is
// filed under the four bytes after it, in the order of the text, so that a name is compared only with
// the places that begin as it does. The answer is always that of a plain search for the first
// occurrence.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fw {

class BracketIndex {
public:
    // Indexes text, forgetting the text indexed before; the storage stays for the next text.
    void build(std::string_view text);
    // The 0-based offset of the first occurrence of needle in text (the text indexed), or npos: the
    // same answer as text.find(needle). needle is "[" and at least one byte more.
    std::size_t first(std::string_view text, std::string_view needle) const;

private:
    static constexpr std::size_t kKeyBytes = 4;  // the bytes after the "[" that a place is filed under
    struct Place {
        std::uint64_t next;  // the eight bytes after the "[" (fewer at the end, zeros after them)
        std::size_t at;
        std::size_t later;  // 1 + the index of the next place with the same key; 0 for none
    };
    struct Slot {
        std::uint32_t key;
        std::size_t head;  // 1 + the index of the key's first place; 0 for an empty slot
        std::size_t tail;  // 1 + the index of its last place so far
    };
    static constexpr unsigned kFirstBits = 6;
    static constexpr std::size_t kFirstSlots = std::size_t{1} << kFirstBits;
    // The slot of key, or the empty slot where it would go.
    std::size_t slotOf(std::uint32_t key) const;
    // Files the keys again in a table of 2^bits slots.
    void resize(unsigned bits);
    std::vector<std::size_t> found_;  // the places of "[" as found, before filing
    std::vector<Place> places_;       // in the order of the text
    std::vector<Slot> slots_;         // open addressing, a power of two slots, at most three quarters used
    unsigned shift_ = 0;
};

}  // namespace fw
