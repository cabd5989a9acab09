/*
 * Turns numbers, strings and byte blocks into a flat byte stream and back. Writer and reader
 * mirror each other but store no type tags, so values must be read in the order and with the types
 * they were written. The reader's checks meet in need(), and a failure sticks, so a caller can
 * read a whole record and test failed() once at the end.
 */
#pragma once
// Little-endian bytes, varints and zigzag numbers for the replay files. The reader never reads
// past its end: a short or malformed input sets failed() and reads zeros from then on.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace dl::playback {

class ByteWriter {
public:
    // Appends to the caller's vector, which must outlive the writer.
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float v) {
        // Copies the bits unchanged, so the exact value survives, including -0 and NaN.
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        u32(b);
    }
    void f64(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        u64(b);
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    // Interleaves signs so small negatives stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
    void zigzag(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void text(std::string_view s) {
        varint(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void bytes(const std::vector<std::uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }

private:
    std::vector<std::uint8_t>& out_;
};

class ByteReader {
public:
    // Only points into the data, which must stay alive while reading.
    ByteReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool failed() const { return failed_; }
    bool at_end() const { return p_ == end_; }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    const std::uint8_t* position() const { return p_; }

    std::uint8_t u8() {
        if (!need(1)) return 0;
        return *p_++;
    }
    std::uint32_t u32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(*p_++) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        if (!need(8)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(*p_++) << (8 * i);
        return v;
    }
    float f32() {
        const std::uint32_t b = u32();
        float v;
        std::memcpy(&v, &b, 4);
        return v;
    }
    double f64() {
        const std::uint64_t b = u64();
        double v;
        std::memcpy(&v, &b, 8);
        return v;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            // u8() returns 0 on failure, which would otherwise look like a valid last byte.
            if (failed_) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        failed_ = true;  // more than ten bytes: not a number we wrote
        return 0;
    }
    std::int64_t zigzag() {
        const std::uint64_t v = varint();
        // Undoes the interleaving: 3 gives 1 ^ -1 = -2.
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    // A string of at most max_size bytes; longer ones fail the read.
    std::string text(std::size_t max_size) {
        const std::uint64_t n = varint();
        // The size limit is tested before the length is narrowed to size_t.
        if (n > max_size || !need(static_cast<std::size_t>(n))) {
            failed_ = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n));
        p_ += n;
        return s;
    }
    void fail() { failed_ = true; }

private:
    // On failure the position jumps to the end, so at_end() is then true as well; check failed()
    // to tell the two apart.
    bool need(std::size_t n) {
        if (failed_ || left() < n) {
            failed_ = true;
            p_ = end_;
            return false;
        }
        return true;
    }
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool failed_ = false;
};

}  // namespace dl::playback
