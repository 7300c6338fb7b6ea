/*
 * Fans out media events to the attached sinks, dropping any event with camera number 0 or a null
 * frame, so sinks behind it need not test for either.
 */
#pragma once

#include "Media/IMediaManage.h"
#include "IServerManObservable.h"

namespace ServerMan {

class CMediaManageObservable final : public IServerManObservable<IMediaManageSink> {
public:
    void ResetBuffer(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&IMediaManageSink::ResetBuffer, cameraId);
    }
    void MediaData(std::uint32_t cameraId, const MediaFrame* frame) override
    {
        if (cameraId == 0 || frame == nullptr)
            return;
        Broadcast(&IMediaManageSink::MediaData, cameraId, frame);
    }
};

} // namespace ServerMan
