/*
 * Converts the packet header between NVRCmdHeader and its wire form. Encode and Decode must list
 * the fields in the same order, since that order alone fixes their offsets.
 */
#include "CNVRCmdFunc_Header.h"

#include "PayloadReader.h"
#include "PayloadWriter.h"

const uint8_t* CNVRCmdFunc_Header::Encode(const void* request, uint32_t& length) {
    const auto& h = *static_cast<const NVRCmdHeader*>(request);
    Rivozor::PayloadWriter w(wire_, sizeof wire_);
    w.U8(h.GroupCode).U8(h.HeaderByte1).U16(h.CommandID).U8(h.SegmentTotal).U8(h.SegmentIndex);
    // The fields add up to 1+1+2+1+1+2+4+4+1+3 = 20 bytes, the size SendCmd copies.
    w.U16(h.TransactionID).U32(h.DeviceID).U32(h.ClientID).U8(h.DeviceVariant).Raw(h.Reserved, 3);
    length = w.Length();
    return wire_;
}

const void* CNVRCmdFunc_Header::Decode(const uint8_t* payload, uint32_t length) {
    // Cleared first, so that a read that throws leaves no fields of an earlier packet.
    header_ = {};
    Rivozor::PayloadReader r(payload, length);
    header_.GroupCode = r.U8();
    header_.HeaderByte1 = r.U8();
    header_.CommandID = r.U16();
    header_.SegmentTotal = r.U8();
    header_.SegmentIndex = r.U8();
    header_.TransactionID = r.U16();
    header_.DeviceID = r.U32();
    header_.ClientID = r.U32();
    header_.DeviceVariant = r.U8();
    r.Raw(header_.Reserved, 3);
    return &header_;
}
