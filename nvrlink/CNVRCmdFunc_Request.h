#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc.h"
#include "NoStorage.h"
#include "PayloadWriter.h"

// Defaults of a request description: the kept request is a plain copy of the record.
template <class R>
struct PlainRequestFormat {
    using Request = R;
    using Storage = NoStorage;
    static void Keep(const R& request, R& kept, NoStorage&) { kept = request; }
};

// A request codec made from a description Format with:
//   Request, Storage;
//   static std::optional<uint32_t> Size(const Request&)   (nullopt: cannot be encoded);
//   static void Write(Rivozor::PayloadWriter&, const Request&);
//   static void Keep(const Request&, Request& kept, Storage&)   (kept points into Storage).
template <class Format>
class CNVRCmdFunc_Request : public CNVRCmdFunc {
public:
    using Request = typename Format::Request;

    const uint8_t* Encode(const void* request, uint32_t& length) override {
        length = 0;
        if (request == nullptr) return nullptr;
        const auto& record = *static_cast<const Request*>(request);
        const std::optional<uint32_t> size = Format::Size(record);
        if (!size) return nullptr;
        // One byte at least, so that an empty payload still has a non-null address.
        payload_.assign(std::max<uint32_t>(*size, 1), 0);
        Rivozor::PayloadWriter writer(payload_.data(), *size);
        Format::Write(writer, record);
        length = writer.Length();
        return payload_.data();
    }

    const void* KeepRequest(const void* request) override {
        if (request == nullptr) return nullptr;
        kept_ = Request{};
        storage_ = typename Format::Storage{};
        Format::Keep(*static_cast<const Request*>(request), kept_, storage_);
        return &kept_;
    }

private:
    std::vector<uint8_t> payload_;
    Request kept_{};
    typename Format::Storage storage_{};
};
