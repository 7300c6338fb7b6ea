#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"

// Firmware image upload: open a transfer, send the image block by block, have it written.

// Result codes the upload follows besides 0.
enum : uint32_t {
    kImageResend = 56,        // reply 127: send again from the block it names
    kImageWriting = 57,       // reply 129: writing, progress in percent
};

struct UpdateImageRequest {
    uint8_t Password[60];  // Base64 of the administrator password, zero-padded
    uint32_t ImageSize;
};

struct UpdateImageReply {
    uint32_t Result;
    uint32_t TransferID;
    uint32_t BlockSize;
};

struct SendImageRequest {
    uint32_t TransferID;
    uint32_t BlockIndex;  // from 0
    uint16_t Length;
    const uint8_t* Data;
};

struct SendImageReply {
    uint32_t Result;
    uint32_t BlockIndex;  // the block accepted, or the one to resend from
};

struct WriteImageRequest {
    uint32_t TransferID;
};

struct WriteImageReply {
    uint32_t Result;
    uint16_t Progress;
};

struct UpdateImageRequestFormat : PlainRequestFormat<UpdateImageRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 64; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) {
        w.Raw(request.Password, sizeof request.Password).U32(request.ImageSize);
    }
};

struct SendImageRequestFormat {
    using Request = SendImageRequest;
    using Storage = std::vector<uint8_t>;
    static std::optional<uint32_t> Size(const Request& request) { return 10u + request.Length; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) {
        w.U32(request.TransferID).U32(request.BlockIndex).U16(request.Length).Raw(request.Data, request.Length);
    }
    static void Keep(const Request& request, Request& kept, Storage& storage) {
        kept = request;
        storage.assign(request.Data, request.Data + request.Length);
        kept.Data = storage.empty() ? nullptr : storage.data();
    }
};

struct WriteImageRequestFormat : PlainRequestFormat<WriteImageRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 4; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.TransferID); }
};

// Every field is required whatever the result.
struct UpdateImageReplyFormat {
    using Reply = UpdateImageReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
        reply.Result = r.U32();
        reply.TransferID = r.U32();
        reply.BlockSize = r.U32();
    }
};

struct SendImageReplyFormat {
    using Reply = SendImageReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
        reply.Result = r.U32();
        reply.BlockIndex = r.U32();
    }
};

struct WriteImageReplyFormat {
    using Reply = WriteImageReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
        reply.Result = r.U32();
        reply.Progress = r.U16();
    }
};

using CNVRCmdFunc_UpdateImage = CNVRCmdFunc_Request<UpdateImageRequestFormat>;
using CNVRCmdFunc_UpdateImage_Res = CNVRCmdFunc_Reply<UpdateImageReplyFormat>;
using CNVRCmdFunc_SendImage = CNVRCmdFunc_Request<SendImageRequestFormat>;
using CNVRCmdFunc_SendImage_Res = CNVRCmdFunc_Reply<SendImageReplyFormat>;
using CNVRCmdFunc_WriteImage = CNVRCmdFunc_Request<WriteImageRequestFormat>;
using CNVRCmdFunc_WriteImage_Res = CNVRCmdFunc_Reply<WriteImageReplyFormat>;
