#pragma once
// Byte streams for wire messages. Every message has one `serialize(Stream&, Msg&)` function; the
// same function writes (WriteStream), reads (ReadStream) and measures (MeasureStream) it, so the
// layout can never differ between the two directions. All numbers are little-endian; strings and
// byte blocks carry a u16 length; lists a u16 count. Reads are bounded: every length is checked
// against the field's limit and the bytes left before anything is copied, floats must be finite,
// booleans 0 or 1, strings valid UTF-8. A failed read returns false and never throws; a write
// fails the same way on a value its reader would refuse.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/utf8.h"

namespace dv::protocol {

// The rules a reader holds a length and a string to; the writer and the measure hold them too,
// so nothing is written that its reader would refuse: a failed write is the writer's report.
inline bool fitsLength(std::size_t n, std::size_t max) {
    return n <= max && n <= 0xFFFF;
}
inline bool fitsString(const char* data, std::size_t size, std::size_t maxBytes) {
    return fitsLength(size, maxBytes) && dv::isValidUtf8(std::string_view(data, size));
}

class WriteStream {
  public:
    static constexpr bool kReading = false;
    explicit WriteStream(std::vector<std::uint8_t>& out) : out_(out) {}

    bool u8(const std::uint8_t& v) {
        out_.push_back(v);
        return true;
    }
    bool u16(const std::uint16_t& v) { return le(v, 2); }
    bool u32(const std::uint32_t& v) { return le(v, 4); }
    bool i32(const std::int32_t& v) { return le(static_cast<std::uint32_t>(v), 4); }
    bool f32(const float& v) {
        if (!std::isfinite(v)) return false;
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return le(bits, 4);
    }
    bool boolean(const bool& v) { return u8(v ? 1 : 0); }
    bool string(const std::string& v, std::size_t maxBytes) {
        if (!fitsString(v.data(), v.size(), maxBytes)) return false;
        u16(static_cast<std::uint16_t>(v.size()));
        out_.insert(out_.end(), v.begin(), v.end());
        return true;
    }
    bool bytes(const std::vector<std::uint8_t>& v, std::size_t maxBytes) {
        if (!fitsLength(v.size(), maxBytes)) return false;
        u16(static_cast<std::uint16_t>(v.size()));
        out_.insert(out_.end(), v.begin(), v.end());
        return true;
    }
    // A u16 count, then each element through `each(stream, element)`.
    template <typename T, typename Fn>
    bool list(std::vector<T>& v, std::size_t maxCount, Fn&& each) {
        if (!fitsLength(v.size(), maxCount)) return false;
        u16(static_cast<std::uint16_t>(v.size()));
        for (auto& e : v)
            if (!each(*this, e)) return false;
        return true;
    }
    // A presence byte (0 or 1), then the value.
    template <typename T, typename Fn>
    bool optional(std::optional<T>& v, Fn&& each) {
        u8(v ? 1 : 0);
        return !v || each(*this, *v);
    }

  private:
    bool le(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return true;
    }
    std::vector<std::uint8_t>& out_;
};

class ReadStream {
  public:
    static constexpr bool kReading = true;
    explicit ReadStream(std::span<const std::uint8_t> in) : in_(in) {}

    std::size_t remaining() const { return in_.size() - pos_; }
    bool atEnd() const { return pos_ == in_.size(); }

    bool u8(std::uint8_t& v) {
        if (remaining() < 1) return false;
        v = in_[pos_++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        std::uint32_t x;
        if (!le(x, 2)) return false;
        v = static_cast<std::uint16_t>(x);
        return true;
    }
    bool u32(std::uint32_t& v) { return le(v, 4); }
    bool i32(std::int32_t& v) {
        std::uint32_t x;
        if (!le(x, 4)) return false;
        v = static_cast<std::int32_t>(x);
        return true;
    }
    bool f32(float& v) {
        std::uint32_t bits;
        if (!le(bits, 4)) return false;
        float f;
        std::memcpy(&f, &bits, 4);
        if (!std::isfinite(f)) return false;
        v = f;
        return true;
    }
    bool boolean(bool& v) {
        std::uint8_t b;
        if (!u8(b) || b > 1) return false;
        v = b == 1;
        return true;
    }
    bool string(std::string& v, std::size_t maxBytes) {
        std::uint16_t n;
        if (!u16(n) || n > remaining()) return false;
        const char* p = reinterpret_cast<const char*>(in_.data() + pos_);
        if (!fitsString(p, n, maxBytes)) return false;
        v.assign(p, n);
        pos_ += n;
        return true;
    }
    bool bytes(std::vector<std::uint8_t>& v, std::size_t maxBytes) {
        std::uint16_t n;
        if (!u16(n) || !fitsLength(n, maxBytes) || n > remaining()) return false;
        v.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                 in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return true;
    }
    template <typename T, typename Fn>
    bool list(std::vector<T>& v, std::size_t maxCount, Fn&& each) {
        std::uint16_t n;
        // Every element takes at least one byte, so a count beyond the bytes left is a lie.
        if (!u16(n) || !fitsLength(n, maxCount) || n > remaining()) return false;
        v.clear();
        v.resize(n);
        for (auto& e : v)
            if (!each(*this, e)) return false;
        return true;
    }
    template <typename T, typename Fn>
    bool optional(std::optional<T>& v, Fn&& each) {
        std::uint8_t present;
        if (!u8(present) || present > 1) return false;
        if (!present) {
            v.reset();
            return true;
        }
        v.emplace();
        return each(*this, *v);
    }

  private:
    bool le(std::uint32_t& v, int n) {
        if (remaining() < static_cast<std::size_t>(n)) return false;
        v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(in_[pos_ + i]) << (8 * i);
        pos_ += n;
        return true;
    }
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

// Counts the bytes a message takes without writing them (every rule is checked as when writing).
class MeasureStream {
  public:
    static constexpr bool kReading = false;
    std::size_t size() const { return size_; }

    bool u8(const std::uint8_t&) { return add(1); }
    bool u16(const std::uint16_t&) { return add(2); }
    bool u32(const std::uint32_t&) { return add(4); }
    bool i32(const std::int32_t&) { return add(4); }
    bool f32(const float& v) { return std::isfinite(v) && add(4); }
    bool boolean(const bool&) { return add(1); }
    bool string(const std::string& v, std::size_t maxBytes) {
        return fitsString(v.data(), v.size(), maxBytes) && add(2 + v.size());
    }
    bool bytes(const std::vector<std::uint8_t>& v, std::size_t maxBytes) {
        return fitsLength(v.size(), maxBytes) && add(2 + v.size());
    }
    template <typename T, typename Fn>
    bool list(std::vector<T>& v, std::size_t maxCount, Fn&& each) {
        if (!fitsLength(v.size(), maxCount)) return false;
        add(2);
        for (auto& e : v)
            if (!each(*this, e)) return false;
        return true;
    }
    template <typename T, typename Fn>
    bool optional(std::optional<T>& v, Fn&& each) {
        add(1);
        return !v || each(*this, *v);
    }

  private:
    bool add(std::size_t n) {
        size_ += n;
        return true;
    }
    std::size_t size_ = 0;
};

// Element helpers for list(): `s.list(v, kMax, stringOf(kMaxLen))`.
inline auto stringOf(std::size_t maxBytes) {
    return [maxBytes](auto& s, std::string& v) { return s.string(v, maxBytes); };
}
inline auto int32Of() {
    return [](auto& s, std::int32_t& v) { return s.i32(v); };
}

// Callables as one overload set; the most specific takes the call:
// `Overloaded{[](auto& s, auto& v) {...}, [](auto& s, std::string& v) {...}}`.
template <typename... Fns>
struct Overloaded : Fns... {
    using Fns::operator()...;
};
template <typename... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

// Makes `v` hold a value-initialised alternative number `index`.
template <typename... Ts, std::size_t... I>
void emplaceAlternative(std::variant<Ts...>& v, std::size_t index, std::index_sequence<I...>) {
    (void)((index == I && (v.template emplace<I>(), true)) || ...);
}

// A variant: a u8 tag, `FirstTag` + the index of the alternative, then the alternative through
// `each(stream, value)`. A reader makes the alternative its tag names and refuses unknown tags.
template <std::uint8_t FirstTag, typename S, typename... Ts, typename Fn>
bool variantOf(S& s, std::variant<Ts...>& v, Fn&& each) {
    std::uint8_t tag = static_cast<std::uint8_t>(v.index() + FirstTag);
    if (!s.u8(tag)) return false;
    if constexpr (S::kReading) {
        int index = tag - FirstTag;
        if (index < 0 || index >= static_cast<int>(sizeof...(Ts))) return false;
        emplaceAlternative(v, static_cast<std::size_t>(index), std::index_sequence_for<Ts...>{});
    }
    return std::visit([&](auto& value) { return each(s, value); }, v);
}

}  // namespace dv::protocol
