/*
 * Turns media-server reply bodies into structs, one decoder per message. Each decoder hands a
 * lambda to DecodeGuarded, checks the size of the fixed part, then reads the fields strictly in
 * wire order through one CGetBuffer. The sizes are sums of the fields read, so a field added to a
 * struct and its lambda needs the number changed too. Counts and text lengths come from the wire
 * and are checked before anything is resized to them.
 */
#include "MSRecordReplies.h"

#include "DecodeGuard.h"
#include "MSBodyChecks.h"

namespace ServerConn {

namespace {

// N is deduced from the array, so the member's declaration decides how many bytes are consumed:
// three values take 12.
template <size_t N>
void GetValues(CGetBuffer& get, std::array<uint32_t, N>& values)
{
    for (uint32_t& v : values)
        v = GetU32(get);
}

}  // namespace

bool DecodeMSRecTime(const uint8_t* body, uint32_t length, MSRecTimeList& list)
{
    return DecodeGuarded(list, [&](MSRecTimeList& l) {
        RequireBody(length, 4);
        CGetBuffer get(body, length);
        const uint32_t count = GetU32(get);
        // The arguments are the 4 bytes ahead of the list, the count and the 12 bytes of each
        // entry, so two entries need 28 bytes. This has to come before resize, which would
        // otherwise allocate for whatever count arrived.
        RequireCounted(length, 4, count, 12);
        l.times.resize(count);
        for (MSRecTime& time : l.times)
            GetValues(get, time.values);
    });
}

bool DecodeMSRecDate(const uint8_t* body, uint32_t length, MSRecDate& date)
{
    return DecodeGuarded(date, [&](MSRecDate& d) {
        RequireBody(length, 8);
        CGetBuffer get(body, length);
        d.value = GetU32(get);
        const uint32_t count = GetU32(get);
        RequireCounted(length, 8, count, 4);
        d.days.resize(count);
        for (uint32_t& day : d.days)
            day = GetU32(get);
    });
}

bool DecodeMSRecHour(const uint8_t* body, uint32_t length, MSRecHour& hour)
{
    return DecodeGuarded(hour, [&](MSRecHour& h) {
        RequireBody(length, 32);
        CGetBuffer get(body, length);
        GetValues(get, h.values);
        GetField(get, h.hours);
    });
}

bool DecodeMSRecMinu(const uint8_t* body, uint32_t length, MSRecMinu& minute)
{
    return DecodeGuarded(minute, [&](MSRecMinu& m) {
        RequireBody(length, 72);
        CGetBuffer get(body, length);
        GetValues(get, m.values);
        GetField(get, m.minutes);
    });
}

bool DecodeMSLogItems(const uint8_t* body, uint32_t length, MSLogItemList& list)
{
    return DecodeGuarded(list, [&](MSLogItemList& l) {
        RequireBody(length, 4);
        CGetBuffer get(body, length);
        const uint32_t count = GetU32(get);
        // An item's 48 fixed bytes are its eight values (32) and four text lengths (16).
        RequireCounted(length, 4, count, 48);
        // Bytes left for the texts of all items together: 110 bytes with two items leave 110 - 4 -
        // 96 = 10. The subtraction would wrap if the fixed parts outgrew the body, so it relies on
        // the check above.
        uint64_t budget = uint64_t(length) - 4 - 48 * uint64_t(count);
        auto getText = [&](std::string& text) {
            const uint32_t n = GetU32(get);
            // A length equal to the remaining budget passes, and zero gives an empty string.
            if (n > budget)
                throw length_exception();
            budget -= n;
            text.resize(n);
            get.GetBytes(text.data(), n);
        };
        l.items.resize(count);
        for (MSLogItem& item : l.items) {
            GetValues(get, item.values);
            getText(item.textA);
            getText(item.textB);
            GetValues(get, item.values2);
            getText(item.textC);
            getText(item.textD);
        }
    });
}

bool DecodeMSLogAlarm(const uint8_t* body, uint32_t length, MSLogAlarm& alarm)
{
    return DecodeGuarded(alarm, [&](MSLogAlarm& a) {
        RequireBody(length, 24);
        CGetBuffer get(body, length);
        GetValues(get, a.values);
        a.memoSize = GetU32(get);
        // 256 itself passes, so the largest body required below is 24 + 256 = 280 bytes.
        if (a.memoSize > MSLogAlarm::kMaxMemo)
            throw serverconn_exception("ulmemosize>maxlogalarmmemo");
        RequireBody(length, 24 + uint64_t(a.memoSize));
        GetField(get, a.memo);
    });
}

bool DecodeMSDeviceAlarm(const uint8_t* body, uint32_t length, MSDeviceAlarm& alarm)
{
    return DecodeGuarded(alarm, [&](MSDeviceAlarm& a) {
        RequireBody(length, 148);
        CGetBuffer get(body, length);
        GetValues(get, a.values);
        GetField(get, a.data);
    });
}

bool DecodeMSReply35(const uint8_t* body, uint32_t length, MSNotice35& notice)
{
    return DecodeGuarded(notice, [&](MSNotice35& n) {
        RequireBody(length, 68);
        CGetBuffer get(body, length);
        n.value = GetU32(get);
        GetField(get, n.text);
    });
}

}  // namespace ServerConn
