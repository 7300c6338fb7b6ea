/*
 * Turns account requests into payload bytes and reads account replies back into structs. For a
 * request, Size counts the bytes, Write emits them in wire order, and Keep makes a copy whose
 * texts and lists go through the given storage. All three depend on the same cut lengths and entry
 * layout, so a change to one must be made in the others. Replies begin with a result word, which
 * decides whether the rest is read.
 */
#include "AccountCodecs.h"

#include <algorithm>

#include "KeptText.h"
#include "ListBytes.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

uint8_t CutAccountName(uint8_t length) { return std::min(length, kAccountNameMax); }
uint8_t CutPassword(uint8_t length) { return std::min(length, kAccountPasswordMax); }

void WriteCamera(PayloadWriter& w, const AccountCameraEntry& e) {
    w.U32(e.CameraID).U32(e.Rights).U32(e.Word3).U32(e.Word4).U32(e.Word5);
}

}  // namespace

std::optional<uint32_t> AddAccountRequestFormat::Size(const Request& request) {
    // The 4 covers type, two length bytes and level. A 25-byte name and a 10-byte password give 4
    // + 20 + 10 = 34.
    return 4u + CutAccountName(request.NameLength) + CutPassword(request.PasswordLength);
}

void AddAccountRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U8(request.Type);
    w.ShortText(request.Name, CutAccountName(request.NameLength));
    w.ShortText(request.Password, CutPassword(request.PasswordLength));
    w.U8(request.Level);
}

void AddAccountRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    // The struct copy still carries the caller's pointers and uncut lengths, so each is replaced
    // below.
    kept = request;
    kept.NameLength = CutAccountName(request.NameLength);
    kept.Name = KeepText(request.Name, kept.NameLength, storage.name.data());
    kept.PasswordLength = CutPassword(request.PasswordLength);
    kept.Password = KeepText(request.Password, kept.PasswordLength, storage.password.data());
}

std::optional<uint32_t> ModifyAccountRequestFormat::Size(const Request& request) {
    // Account ID 4, mask 1, password length 1 and level 1 make the 7.
    return 7u + CutPassword(request.PasswordLength);
}

void ModifyAccountRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.AccountID).U8(request.Mask);
    w.ShortText(request.Password, CutPassword(request.PasswordLength));
    w.U8(request.Level);
}

void ModifyAccountRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    kept.PasswordLength = CutPassword(request.PasswordLength);
    kept.Password = KeepText(request.Password, kept.PasswordLength, storage.password.data());
}

std::optional<uint32_t> AssignAccountRequestFormat::Size(const Request& request) {
    // An entry is five 32-bit words, hence 20; three cameras give 8 + 60 = 68 bytes.
    const auto entries = ListBytes(request.Count, 20);
    if (!entries) return std::nullopt;
    return 8 + *entries;
}

void AssignAccountRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.AccountID).U32(request.Count);
    // Entries must point to at least Count elements; with a count of 0 it is not touched.
    for (uint32_t i = 0; i < request.Count; ++i) WriteCamera(w, request.Entries[i]);
}

void AssignAccountRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    kept.Entries = KeepList(request.Count, request.Entries, storage.entries);
}

void GetAccountListReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    // After a nonzero result Count and Entries are left as they came in.
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] {
        // One statement per field keeps the reads in wire order, as each one moves the reader on.
        AccountListEntry e{};
        e.AccountID = r.U32();
        e.Type = r.U8();
        e.Name = storage.texts.ReadShort(r, e.NameLength, kAccountNameMax);
        e.Password = storage.texts.ReadShort(r, e.PasswordLength, kAccountPasswordMax);
        e.Level = r.U8();
        return e;
    });
}

void AddAccountReplyFormat::Read(PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    // The ID is read only on success.
    if (reply.Result == 0) reply.AccountID = r.U32();
}

void GetAccountCameraReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] {
        AccountCameraEntry e{};
        e.CameraID = r.U32();
        e.Rights = r.U32();
        e.Word3 = r.U32();
        e.Word4 = r.U32();
        e.Word5 = r.U32();
        return e;
    });
}
