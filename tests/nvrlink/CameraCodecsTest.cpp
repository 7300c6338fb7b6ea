/*
 * Builds camera payloads byte by byte and checks how the list, add, modify, delete and move codecs
 * read and write them. Replies are assembled from hex, length-prefixed texts and Record, then
 * decoded, and a refused payload shows up as a null reply. Requests go the other way: they are
 * encoded and compared by total size or exact bytes. Replies are read while the codec that
 * produced them is still in scope, so keep the two together when changing a test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CameraCodecs.h"
#include "CodecTestUtil.h"

using namespace nvrtest;

namespace {

// The length goes into one byte, so a text over 255 bytes would get a wrong prefix. The inner
// braces make a one-element vector, not a vector of that many zeros.
std::vector<uint8_t> Short(const std::string& s) { return Cat({{static_cast<uint8_t>(s.size())}, Text(s)}); }
// The same with a four-byte length, high byte first: 257 characters start with 00 00 01 01, and an
// empty text is four zero bytes.
std::vector<uint8_t> Long(const std::string& s) {
    const auto n = static_cast<uint32_t>(s.size());
    return Cat({{static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}, Text(s)});
}

// One camera record on the wire, in the given layout.
std::vector<uint8_t> Record(int layout, const std::string& name = "cam", const std::string& account = "user") {
    // Layout 0 is the common start of the others. With the default texts it is 81 bytes, and
    // layouts 1, 2 and 3 make it 82, 106 and 128. The four bytes after the group are camera id 42,
    // and 1F 90 is port 8080.
    auto bytes = Cat({{8}, Hex("00 00 00 02"), Hex("00 00 00 2A"), Short(name), Text("ABCDEFGHIJKLMNOPQRST"), Zeros(16),
                      Hex("C0 A8 01 0A"), Hex("1F 90"), Hex("00 00 00 00"), Short(account), Short("pw"), Short("uuid"), Short("http://u")});
    if (layout >= 1) bytes.push_back(1);
    if (layout >= 2) bytes = Cat({bytes, Long("rtmp://a"), Long("s1"), Long("s2")});
    // The first stream of the second server is left empty, so a decoder must step over a bare
    // length to reach "t2".
    if (layout == 3) bytes = Cat({bytes, Long("rtmp://b"), Long(""), Long("t2")});
    return bytes;
}

// Texts carry a length and no terminator, so the length has to be passed in.
std::string Str(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

template <class Codec>
const GetCameraListReply* DecodeList(Codec& codec, const std::vector<uint8_t>& payload) {
    return Decode<GetCameraListReply>(codec, payload);
}

}  // namespace

TEST(CameraCodecs, ExtendedStatusWordTable) {
    // The extended codec splits the status word: the second byte picks the layout and the low half
    // is the result, so 00 03 00 05 gives layout 3 and result 5. A zero layout byte is reported as
    // layout 1. Layout 4 is refused once a record must be read, yet passes with a count of zero.
    // With a nonzero result the count is not taken from the payload, so FF FF FF FF still gives 0.
    struct Case {
        std::string status;
        std::vector<uint8_t> rest;
        bool decodes;
        uint32_t result, layout, count;
    } cases[] = {
        {"00 00 00 00", Hex("00 00 00 00"), true, 0, 1, 0},
        {"00 02 00 00", Hex("00 00 00 01"), true, 0, 2, 1},
        {"00 04 00 00", Hex("00 00 00 01"), false, 0, 0, 0},
        {"00 04 00 00", Hex("00 00 00 00"), true, 0, 4, 0},
        {"00 03 00 05", Hex("FF FF FF FF"), true, 5, 3, 0},
    };
    for (const auto& c : cases) {
        CNVRCmdFunc_GetCameraList_Res_ex codec;
        auto payload = Cat({Hex(c.status), c.rest});
        if (c.count) payload = Cat({payload, Record(2)});
        // The refused row gets the longest record there is, so its failure does not come from an
        // absent record.
        if (!c.decodes) payload = Cat({payload, Record(3)});
        const auto* reply = DecodeList(codec, payload);
        ASSERT_EQ(reply != nullptr, c.decodes) << c.status;
        if (!reply) continue;
        EXPECT_EQ(reply->Result, c.result) << c.status;
        EXPECT_EQ(reply->Layout, c.layout) << c.status;
        EXPECT_EQ(reply->Count, c.count) << c.status;
    }
    // The plain codec takes the whole word as the result: 00 01 00 00 is 65536, not layout 1.
    // Being nonzero, it also needs no count after it.
    CNVRCmdFunc_GetCameraList_Res plain;
    const auto* reply = DecodeList(plain, Hex("00 01 00 00"));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->Result, 65536u);
    EXPECT_EQ(reply->Entries, nullptr);
}

TEST(CameraCodecs, EveryLayoutDecodesItsFields) {
    for (int layout = 0; layout <= 3; ++layout) {
        // Layout 2, for example, becomes 00 02 00 00. Layout 0 needs the plain codec below,
        // because the extended one reads a zero status as layout 1.
        const auto status = layout == 0 ? Hex("00 00 00 00") : Hex("00 0" + std::to_string(layout) + " 00 00");
        // The second record proves that the first was consumed to its exact end; one byte too many
        // or too few would garble the name "second".
        const auto payload = Cat({status, Hex("00 00 00 02"), Record(layout), Record(layout, "second")});
        std::unique_ptr<CNVRCmdFunc> codec;
        if (layout == 0)
            codec = std::make_unique<CNVRCmdFunc_GetCameraList_Res>();
        else
            codec = std::make_unique<CNVRCmdFunc_GetCameraList_Res_ex>();
        const auto* reply = DecodeList(*codec, payload);
        ASSERT_NE(reply, nullptr) << layout;
        ASSERT_EQ(reply->Count, 2u);
        const auto& e = reply->Entries[0];
        EXPECT_EQ(e.Kind, 8);
        EXPECT_EQ(e.GroupID, 2u);
        EXPECT_EQ(e.CameraID, 42u);
        EXPECT_EQ(Str(e.Name.Text, e.Name.Length), "cam");
        EXPECT_EQ(Str(e.Serial, 20), "ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(e.IP, 0xC0A8010Au);
        EXPECT_EQ(e.Port, 8080);
        EXPECT_EQ(Str(e.Account.Text, e.Account.Length), "user");
        EXPECT_EQ(Str(e.URL.Text, e.URL.Length), "http://u");
        EXPECT_EQ(e.OnvifType, layout >= 1 ? 1 : 0);
        // Parts that a layout lacks must come out with length zero, which Str turns into an empty
        // string.
        EXPECT_EQ(Str(e.Rtmp[0].Server, e.Rtmp[0].ServerLength), layout >= 2 ? "rtmp://a" : "");
        EXPECT_EQ(Str(e.Rtmp[1].Stream2, e.Rtmp[1].Stream2Length), layout == 3 ? "t2" : "");
        EXPECT_EQ(Str(reply->Entries[1].Name.Text, reply->Entries[1].Name.Length), "second");
    }
}

TEST(CameraCodecs, ShortOrOverlongRecordsFail) {
    // Status layout 1 promises one byte more than a layout 0 record holds, so the payload ends one
    // byte early.
    auto missingOnvifByte = Cat({Hex("00 01 00 00 00 00 00 01"), Record(0)});
    // The next three payloads have all their bytes; each breaks a field limit by a single
    // character, with 61, 21 and 257.
    auto longName = Cat({Hex("00 00 00 00 00 00 00 01"), Record(0, std::string(61, 'n'))});
    auto longAccount = Cat({Hex("00 00 00 00 00 00 00 01"), Record(0, "c", std::string(21, 'a'))});
    auto longServer = Cat({Hex("00 02 00 00 00 00 00 01"), Record(1), Long(std::string(257, 's')), Long(""), Long("")});
    for (const auto& payload : {missingOnvifByte, longName, longAccount, longServer}) {
        CNVRCmdFunc_GetCameraList_Res_ex ex;
        CNVRCmdFunc_GetCameraList_Res plain;
        // The layout byte of the status decides which codec the payload was written for.
        const bool extended = payload[1] != 0;
        EXPECT_EQ(extended ? DecodeList(ex, payload) : DecodeList(plain, payload), nullptr);
    }
}

TEST(CameraCodecs, AddCameraCutsTextsAndKeepsCopies) {
    const std::string account(25, 'a');
    AddCameraRequest request{};
    request.Kind = 1;
    CNVRCmdFunc_AddCamera codec;
    // With all texts empty, 52 bytes come before the account length, and that byte and four more
    // make 57.
    EXPECT_EQ(Encode(codec, request).size(), 57u);
    request.Account = {25, reinterpret_cast<const uint8_t*>(account.data())};
    const auto payload = Encode(codec, request);
    // Of the 25 account characters 20 are sent, so the size grows from 57 to 77. The sum in the
    // index below adds up the fields before the account and lands on its length byte, at 52.
    ASSERT_EQ(payload.size(), 77u);
    EXPECT_EQ(payload[1 + 4 + 1 + 20 + 16 + 4 + 2 + 4], 20);
    // The kept request must have its own text storage, already cut to 20, as the caller's text
    // need not outlive the call.
    const auto* kept = static_cast<const AddCameraRequest*>(codec.KeepRequest(&request));
    EXPECT_EQ(kept->Account.Length, 20);
    EXPECT_NE(kept->Account.Text, request.Account.Text);
    EXPECT_EQ(Str(kept->Account.Text, 20), account.substr(0, 20));
}

TEST(CameraCodecs, ModifyCameraSendsEveryField) {
    const std::string name = "new";
    ModifyCameraRequest request{};
    request.CameraID = 5;
    request.Mask = kModifyName;
    request.Name = {3, reinterpret_cast<const uint8_t*>(name.data())};
    CNVRCmdFunc_ModifyCamera codec;
    const auto payload = Encode(codec, request);
    // The mask names one field, but the others are written too, empty or zero. The nine bytes
    // checked next are the id (4), the mask (1), the name length (1) and "new" (3).
    ASSERT_EQ(payload.size(), 68u);
    EXPECT_EQ(ToHex(payload.data(), 9), "00 00 00 05 01 03 6E 65 77");
    request.Rtmp1.ServerLength = 300;  // cut to the field
    EXPECT_EQ(Encode(codec, request).size(), 68u + 256u);
}

TEST(CameraCodecs, AddCameraReplyOptionalParts) {
    // These 32 bytes are what a reply with result 0 must hold: result, camera id 9, 20 further
    // bytes and 3 cameras in use.
    const auto mandatory = Cat({Hex("00 00 00 00 00 00 00 09"), Zeros(20), Hex("00 00 00 03")});
    // After the mandatory part come the ONVIF count and up to two groups of three texts. A group
    // counts only when all three have arrived: "srv" and "a" alone leave rtmp1 at 0. With a
    // nonzero result the ONVIF count follows the result directly, as in the row with 7. A
    // 257-character server that did arrive in full is refused.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint8_t onvif, rtmp1, rtmp2;
    } cases[] = {
        {mandatory, true, 0, 0, 0},
        {Cat({mandatory, Hex("00 00 00 04")}), true, 1, 0, 0},
        {Hex("00 00 00 07 00 00 00 04"), true, 1, 0, 0},
        {Cat({mandatory, Hex("00 00 00 04"), Long("srv"), Long("a")}), true, 1, 0, 0},
        {Cat({mandatory, Hex("00 00 00 04"), Long("srv"), Long("a"), Long("b")}), true, 1, 1, 0},
        {Cat({mandatory, Hex("00 00 00 04"), Long("srv"), Long("a"), Long("b"), Long("x"), Long(""), Long("")}), true, 1, 1, 1},
        {Cat({mandatory, Hex("00 00 00 04"), Long(std::string(257, 's'))}), false, 0, 0, 0},
        // A tail cut inside a text ends quietly, even when its length is beyond the field:
        // those bytes never arrived, so there is nothing to overrun.
        {Cat({mandatory, Hex("00 00 00 04"), Hex("00 00 01 01"), Text("srv")}), true, 1, 0, 0},
        {Cat({mandatory, Hex("00 00 00 04"), Long("srv"), Long("a"), Long("b"), Hex("FF FF FF FF 00")}), true, 1, 1, 0},
        {Hex("00 00 00 00 00 00 00 09"), false, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_AddCamera_Res codec;
        const auto* reply = Decode<AddCameraReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (!reply) continue;
        EXPECT_EQ(reply->HasOnvifInUse, cases[i].onvif) << i;
        EXPECT_EQ(reply->HasRtmp1, cases[i].rtmp1) << i;
        EXPECT_EQ(reply->HasRtmp2, cases[i].rtmp2) << i;
    }
    CNVRCmdFunc_AddCamera_Res codec;
    const auto* reply = Decode<AddCameraReply>(codec, cases[1].payload);
    EXPECT_EQ(reply->CameraID, 9u);
    EXPECT_EQ(reply->CamerasInUse, 3u);
    EXPECT_EQ(reply->OnvifInUse, 4u);
}

TEST(CameraCodecs, DeleteAndMoveCamera) {
    CNVRCmdFunc_DeleteCamera_Res res;
    // Unlike the add reply, this one needs the camera count even when the result is nonzero, so
    // four bytes are too few. The third word is optional.
    EXPECT_EQ(Decode<DeleteCameraReply>(res, Hex("00 00 00 05")), nullptr);
    const auto* two = Decode<DeleteCameraReply>(res, Hex("00 00 00 05 00 00 00 03"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->CamerasInUse, 3u);
    EXPECT_EQ(two->HasOnvifInUse, 0);
    const auto* three = Decode<DeleteCameraReply>(res, Hex("00 00 00 00 00 00 00 03 00 00 00 01"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->HasOnvifInUse, 1);
    EXPECT_EQ(three->OnvifInUse, 1u);

    const uint32_t ids[] = {4, 5};
    CNVRCmdFunc_MoveCamera move;
    // The wire order is the target 9, the count 2, then the ids, four bytes each.
    EXPECT_EQ(Encode(move, MoveCameraRequest{9, 2, ids}), Hex("00 00 00 09 00 00 00 02 00 00 00 04 00 00 00 05"));
    CNVRCmdFunc_GetCameraList list;
    EXPECT_EQ(Encode(list, GetCameraListRequest{3}), Hex("03"));
}
