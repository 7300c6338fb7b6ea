/*
 * Fans out recording answers and the finish event to the attached playback sinks, after discarding
 * calls whose camera number is 0 or whose data is missing. Sinks can therefore read the pointers
 * they receive without a null check.
 */
#pragma once

#include "Media/IMediaManage.h"
#include "IServerManObservable.h"

namespace ServerMan {

class CMediaPlaybackObservable final : public IServerManObservable<IMediaPlaybackSink> {
public:
    void GetRecTime(std::uint32_t cameraId, const PackedTime* first, const PackedTime* last) override
    {
        if (cameraId == 0 || first == nullptr || last == nullptr)
            return;
        Broadcast(&IMediaPlaybackSink::GetRecTime, cameraId, first, last);
    }
    void GetRecDate(std::uint32_t cameraId, const std::uint32_t* days, std::uint32_t count) override
    {
        // A reply without days is dropped, so a sink hears nothing at all when the list is empty.
        if (cameraId == 0 || days == nullptr || count == 0)
            return;
        Broadcast(&IMediaPlaybackSink::GetRecDate, cameraId, days, count);
    }
    void GetRecHour(std::uint32_t cameraId, std::uint32_t day, const std::uint8_t* hours) override
    {
        if (cameraId == 0 || day == 0 || hours == nullptr)
            return;
        Broadcast(&IMediaPlaybackSink::GetRecHour, cameraId, day, hours);
    }
    void GetRecMinu(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour, const std::uint8_t* minutes) override
    {
        // Day 0 is refused but hour 0 is let through, since it is the first hour of the day.
        if (cameraId == 0 || day == 0 || minutes == nullptr)
            return;
        Broadcast(&IMediaPlaybackSink::GetRecMinu, cameraId, day, hour, minutes);
    }
    void Finish(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&IMediaPlaybackSink::Finish, cameraId);
    }
};

} // namespace ServerMan
