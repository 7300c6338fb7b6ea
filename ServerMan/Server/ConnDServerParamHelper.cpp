/*
 * Turns route records, or a connect record that belongs to someone else, into one owned record
 * whose raw text pointers refer to strings kept in four sections. Each filling clears the old
 * state, loads the sections, lets Publish create the record and point it at them, and only then
 * writes ports, flags and client values. That order matters because clearing destroys the record
 * and Publish sets nothing but texts and counts. Comparison works on text content, not on
 * pointers.
 */
#include "Server/ConnDServerParamHelper.h"

#include "TLib/CodePages.h"

namespace ServerMan {
namespace {

// Texts that come out empty are dropped, so the published count can be lower than the number of
// texts in the route.
std::vector<std::wstring> WideList(const std::vector<std::string>& texts)
{
    std::vector<std::wstring> list;
    for (const std::string& text : texts) {
        std::wstring wide = ToWString(text);
        if (!wide.empty())
            list.push_back(std::move(wide));
    }
    return list;
}

// A null array gives an empty list whatever the count says, and null or empty entries are skipped:
// count 3 with L"x", null and L"" yields a list of one.
std::vector<std::wstring> CopyList(std::uint32_t count, const wchar_t* const* texts)
{
    std::vector<std::wstring> list;
    for (std::uint32_t i = 0; texts != nullptr && i < count; ++i) {
        if (texts[i] != nullptr && texts[i][0] != L'\0')
            list.emplace_back(texts[i]);
    }
    return list;
}

// Null becomes an empty string, because building a wstring from a null pointer is undefined; null
// and L"" therefore compare as equal.
std::wstring Text(const wchar_t* text) { return text == nullptr ? std::wstring() : std::wstring(text); }

// Both arrays must hold at least count entries, so callers compare the two counts first. With
// count 0 neither array is read, and both may be null.
bool SameList(std::uint32_t count, const wchar_t* const* left, const wchar_t* const* right)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Text(left[i]) != Text(right[i]))
            return false;
    }
    return true;
}

bool SameAddress(const DServerConnAddress& left, const DServerConnAddress& right)
{
    // The count test has to stand before SameList: the short circuit keeps the shorter array from
    // being read past its end.
    return left.count == right.count && left.ports == right.ports && left.flags == right.flags
           && Text(left.address) == Text(right.address) && SameList(left.count, left.addresses, right.addresses);
}

} // namespace

void CConnDServerParamHelper::Section::Set(const std::wstring& first, const std::vector<std::wstring>& further)
{
    text = first;
    list = further;
    pointers.clear();
    // Pointers are taken only once the list has its final size, since growing the vector would
    // move the strings and leave earlier pointers dangling.
    for (const std::wstring& entry : list)
        pointers.push_back(entry.c_str());
}

void CConnDServerParamHelper::Section::Clear()
{
    text.clear();
    list.clear();
    pointers.clear();
}

void CConnDServerParamHelper::FillFromRoute(const ServerConn::MSRouteRecord& route)
{
    Fill(&route.address, nullptr, nullptr, &route.client);
}

void CConnDServerParamHelper::FillFromRoute(const ServerConn::MSRouteRecordDirectRelay& route)
{
    Fill(nullptr, &route.direct, &route.relay, &route.client);
}

void CConnDServerParamHelper::FillFromRoute(const ServerConn::MSRouteRecordSingle& route)
{
    Fill(&route.address, nullptr, nullptr, &route.client);
}

void CConnDServerParamHelper::Fill(const ServerConn::MSAddressRecord* a, const ServerConn::MSAddressRecord* b,
                                   const ServerConn::MSAddressRecord* c, const ServerConn::ClientNetRecord* client)
{
    Clear();
    // Index 0 to 2 stands for a, b and c both here and in sections_; section 3 is the client. A
    // null argument leaves its section empty, which publishes as L"" with count 0.
    const ServerConn::MSAddressRecord* addresses[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        if (addresses[i] != nullptr)
            sections_[i].Set(ToWString(addresses[i]->address), WideList(addresses[i]->addresses));
    }
    if (client != nullptr)
        sections_[3].Set(ToWString(client->reportedAddress), WideList(client->localAddresses));
    Publish();
    DServerConnAddress* targets[3] = {&record_->a, &record_->b, &record_->c};
    for (int i = 0; i < 3; ++i) {
        if (addresses[i] != nullptr) {
            targets[i]->ports = addresses[i]->ports;
            targets[i]->flags = addresses[i]->flags;
        }
    }
    if (client != nullptr) {
        record_->client.values = {client->mediaPort1, client->mediaPort2, client->listenerTcpPort,
                                  client->listenerUdpPort, client->flags};
    }
}

void CConnDServerParamHelper::Assign(const DServerConnParam* record)
{
    // Assigning the holder's own record must stop here, because Clear would destroy the very
    // record being read.
    if (record != nullptr && record == record_.get())
        return;
    if (record == nullptr) {
        Clear();
        return;
    }
    // The record may point into another holder: copy what is needed before clearing.
    DServerConnParam values = *record;
    const DServerConnAddress* addresses[3] = {&record->a, &record->b, &record->c};
    std::array<Section, 4> incoming;
    for (int i = 0; i < 3; ++i)
        incoming[i].Set(Text(addresses[i]->address), CopyList(addresses[i]->count, addresses[i]->addresses));
    incoming[3].Set(Text(record->client.reportedAddress),
                    CopyList(record->client.count, record->client.localAddresses));
    Clear();
    // Text and list are handed to Set instead of copying the Section: copied pointers would still
    // refer to the strings in incoming, which die on return.
    for (int i = 0; i < 4; ++i)
        sections_[i].Set(incoming[i].text, incoming[i].list);
    Publish();
    record_->a.ports = values.a.ports;
    record_->a.flags = values.a.flags;
    record_->b.ports = values.b.ports;
    record_->b.flags = values.b.flags;
    record_->c.ports = values.c.ports;
    record_->c.flags = values.c.flags;
    record_->client.values = values.client.values;
}

bool CConnDServerParamHelper::Equals(const DServerConnParam* record) const
{
    // Also covers two nulls, so an unfilled holder equals a null record; one null alone is
    // unequal.
    if (record == record_.get())
        return true;
    if (record == nullptr || record_ == nullptr)
        return false;
    const DServerConnClient& mine = record_->client;
    const DServerConnClient& theirs = record->client;
    return SameAddress(record_->a, record->a) && SameAddress(record_->b, record->b)
           && SameAddress(record_->c, record->c) && mine.count == theirs.count && mine.values == theirs.values
           && Text(mine.reportedAddress) == Text(theirs.reportedAddress)
           && SameList(mine.count, mine.localAddresses, theirs.localAddresses);
}

void CConnDServerParamHelper::Clear()
{
    record_.reset();
    for (Section& section : sections_)
        section.Clear();
}

void CConnDServerParamHelper::Publish()
{
    // After Clear there is no record, so a fresh one with default numbers is made here.
    if (record_ == nullptr)
        record_ = std::make_unique<DServerConnParam>();
    DServerConnAddress* targets[3] = {&record_->a, &record_->b, &record_->c};
    for (int i = 0; i < 3; ++i) {
        targets[i]->address = sections_[i].text.c_str();
        targets[i]->count = static_cast<std::uint32_t>(sections_[i].list.size());
        targets[i]->addresses = sections_[i].Array();
    }
    record_->client.reportedAddress = sections_[3].text.c_str();
    record_->client.count = static_cast<std::uint32_t>(sections_[3].list.size());
    record_->client.localAddresses = sections_[3].Array();
}

} // namespace ServerMan
