/*
 * Rebuilds whole messages from slices of a byte stream cut at arbitrary places. Take fills the
 * four header bytes first and then the body, remembering its place between calls. A slice may end
 * one message and begin another, so the caller goes on from `used`.
 */
#include "TcpFrameReader.h"

#include <algorithm>

namespace platform::net {

TcpFrameReader::Result TcpFrameReader::Take(const uint8_t* data, size_t size, size_t& used)
{
    used = 0;
    if (complete_)
        Recycle();
    if (header_have_ < sizeof header_) {
        const size_t take = std::min(size, sizeof header_ - header_have_);
        std::copy(data, data + take, header_ + header_have_);
        header_have_ += take;
        used += take;
        if (header_have_ < sizeof header_)
            return Result::kNeedMore;
        const uint32_t word = (uint32_t{header_[0]} << 24) | (uint32_t{header_[1]} << 16) |
                              (uint32_t{header_[2]} << 8) | uint32_t{header_[3]};
        media_ = (word & 0x80000000u) != 0;
        length_ = word & 0x7FFFFFFFu;
        if (length_ > max_length_)
            return Result::kTooLong;
    }
    // Reached even when the header used up the slice: a length of 0 then completes at once with an
    // empty body.
    const size_t take = std::min(size - used, static_cast<size_t>(length_) - body_.size());
    body_.insert(body_.end(), data + used, data + used + take);
    used += take;
    if (body_.size() < length_)
        return Result::kNeedMore;
    complete_ = true;
    return Result::kMessage;
}

void TcpFrameReader::Recycle()
{
    complete_ = false;
    header_have_ = 0;
    // clear() would keep the capacity; only swapping with a temporary gives the memory back.
    if (body_.capacity() > kKeptCapacity)
        std::vector<uint8_t>().swap(body_);
    else
        body_.clear();
}

void TcpFrameReader::Release()
{
    complete_ = false;
    header_have_ = 0;
    std::vector<uint8_t>().swap(body_);
}

}  // namespace platform::net
