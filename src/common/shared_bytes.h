#pragma once
// Bytes shared by reference count and never changed once made: a file's bytes as read, held at once
// by the working text that searches them, the hidden text that shows them and the flight recorder,
// whose writer thread puts them on disk. Handing them on costs a count, not a copy.
//
// A pool (SharedBytesPool) fills buffers that nothing holds any more again, so that a file read every
// few seconds goes into storage it already has. Each fill gets a number of its own, and a reader that
// compared the new bytes with the buffer it read before marks the new one as differing from that
// buffer: whoever holds both tells them apart without comparing them again (SameBytes).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

class SharedBytes {
public:
    SharedBytes() = default;                                                 // no buffer: reads as no bytes
    SharedBytes(std::string bytes) : block_(new Block(std::move(bytes))) {}  // NOLINT(google-explicit-constructor)
    SharedBytes(const char* bytes) : SharedBytes(std::string(bytes)) {}      // NOLINT(google-explicit-constructor)
    SharedBytes(std::nullptr_t) = delete;
    SharedBytes(const SharedBytes& other) noexcept : block_(other.block_) {
        if (block_ != nullptr) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedBytes(SharedBytes&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedBytes& operator=(SharedBytes other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedBytes() { release(); }

    const std::string& str() const { return block_ != nullptr ? block_->bytes : Empty(); }
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return str(); }    // NOLINT(google-explicit-constructor)
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    // Whether both hold the very same buffer (not merely equal bytes).
    bool sameBuffer(const SharedBytes& other) const { return block_ == other.block_; }

    // Whether a and b hold the same bytes: the same buffer, or a buffer its reader found to differ
    // from the other, answer at once; else their bytes are compared.
    friend bool SameBytes(const SharedBytes& a, const SharedBytes& b) {
        if (a.block_ == b.block_) return true;
        if (a.knownToDiffer(b) || b.knownToDiffer(a)) return false;
        return a.str() == b.str();
    }
    friend bool operator==(const SharedBytes& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedBytes& b) { return out << b.str(); }

private:
    friend class SharedBytesPool;
    struct Block {
        explicit Block(std::string b) : bytes(std::move(b)) {}
        std::atomic<int> refs{1};
        std::string bytes;
        std::uint64_t fill = 0;         // this fill's number (a pool's buffers only); 0: none
        std::uint64_t differsFrom = 0;  // the number of a fill known to hold other bytes; 0: none
    };
    bool knownToDiffer(const SharedBytes& other) const {
        return block_ != nullptr && other.block_ != nullptr && other.block_->fill != 0 &&
               block_->differsFrom == other.block_->fill;
    }
    void release() {
        // The last holder's release makes every other holder's reads happen before the delete.
        if (block_ != nullptr && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
        block_ = nullptr;
    }
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    Block* block_ = nullptr;
};

// Buffers to read into, each filled again once nothing but the pool holds it. One thread fills;
// holders on any thread may let go.
class SharedBytesPool {
public:
    explicit SharedBytesPool(std::size_t keep = 4) : keep_(keep) {}

    // fillBytes(std::string&) writes the bytes into the storage given (what an earlier fill left
    // there) and says whether it succeeded; nothing when it did not. When before holds the same
    // bytes, before comes back (the buffer filled stays free); else the new buffer, marked as
    // differing from before.
    template <class Fill>
    std::optional<SharedBytes> fill(Fill&& fillBytes, const SharedBytes& before = {}) {
        SharedBytes bytes = freeBuffer();
        SharedBytes::Block* b = bytes.block_;
        if (!fillBytes(b->bytes)) return std::nullopt;
        if (before.block_ != nullptr && before.block_->bytes == b->bytes) return before;
        b->fill = NextFill();
        b->differsFrom = before.block_ != nullptr ? before.block_->fill : 0;
        return bytes;
    }

private:
    SharedBytes freeBuffer() {
        for (const SharedBytes& kept : kept_)
            // Acquire: the last other holder's reads of the old bytes are done before they are overwritten.
            if (kept.block_->refs.load(std::memory_order_acquire) == 1) return kept;
        // A buffer past the pool's size is the caller's alone: released, it is deleted.
        SharedBytes fresh{std::string()};
        if (kept_.size() < keep_) kept_.push_back(fresh);
        return fresh;
    }
    // Numbers unique in the process, so that buffers of two pools are never taken for each other.
    static std::uint64_t NextFill() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::size_t keep_;
    std::vector<SharedBytes> kept_;
};

}  // namespace fw
