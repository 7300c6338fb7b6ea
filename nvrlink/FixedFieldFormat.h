#pragma once

#include <cstdint>
#include <optional>

#include "CNVRCmdFunc_Request.h"
#include "CNVRCmdFunc_Reply.h"

// A request or reply payload that is one fixed field of N bytes copied unchanged
// (user names, digests, the NVR name, the password field).
template <uint32_t N>
struct FixedField {
    uint8_t Bytes[N];
};

template <uint32_t N>
struct FixedRequestFormat : PlainRequestFormat<FixedField<N>> {
    static std::optional<uint32_t> Size(const FixedField<N>&) { return N; }
    static void Write(Rivozor::PayloadWriter& w, const FixedField<N>& field) { w.Raw(field.Bytes, N); }
};

// At least N bytes, the first N taken unchanged; the rest is ignored.
template <uint32_t N>
struct FixedReplyFormat {
    using Reply = FixedField<N>;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) { r.Raw(reply.Bytes, N); }
};

// A request with no payload; the kept request is an empty record.
struct EmptyRequest {};

struct EmptyRequestFormat : PlainRequestFormat<EmptyRequest> {
    static std::optional<uint32_t> Size(const EmptyRequest&) { return 0; }
    static void Write(Rivozor::PayloadWriter&, const EmptyRequest&) {}
};

using CNVRCmdFunc_EmptyRequest = CNVRCmdFunc_Request<EmptyRequestFormat>;
