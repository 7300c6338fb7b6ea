#pragma once

#include <cstdint>

#include "CNVRCmdFunc.h"
#include "NoStorage.h"
#include "PayloadReader.h"

// A reply codec made from a description Format with:
//   Reply, Storage;
//   static void Read(Rivozor::PayloadReader&, Reply&, Storage&)
// Read throws buffer_exception on a short or lying payload; the transport makes that a
// null parsed reply. Storage holds whatever the record points into.
template <class Format>
class CNVRCmdFunc_Reply : public CNVRCmdFunc {
public:
    using Reply = typename Format::Reply;

    const void* Decode(const uint8_t* payload, uint32_t length) override {
        reply_ = Reply{};
        storage_ = typename Format::Storage{};
        Rivozor::PayloadReader reader(payload, length);
        Format::Read(reader, reply_, storage_);
        return &reply_;
    }

private:
    Reply reply_{};
    typename Format::Storage storage_{};
};

// Replies that carry nothing but the NVR's result code.
struct ResultReply {
    uint32_t Result;
};

struct ResultReplyFormat {
    using Reply = ResultReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) { reply.Result = r.U32(); }
};

using CNVRCmdFunc_ResultReply = CNVRCmdFunc_Reply<ResultReplyFormat>;
