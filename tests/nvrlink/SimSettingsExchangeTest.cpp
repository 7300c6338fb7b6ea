// The codecs of the NVR's settings against the simulated NVR over a real connection: every
// command is exchanged, and what a set command changes shows in the following get.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AccountCodecs.h"
#include "AnalysisCodecs.h"
#include "CameraConfigCodecs.h"
#include "ConfigBackupCodecs.h"
#include "ConfigChunkMap.h"
#include "DiskCodecs.h"
#include "FirmwareCodecs.h"
#include "HolidayCodecs.h"
#include "LogCodecs.h"
#include "NetworkCodecs.h"
#include "RecordingCodecs.h"
#include "SimCameraSettings.h"
#include "SimExchangeFixture.h"
#include "TLib/Base64.h"

using namespace nvrtest;

namespace {

// Fixture for a session that is already logged in. Each hands every reply segment to a callback,
// One fetches a single-segment reply by value, and both go through Exchange. The tests change
// something with a set command and then read it back with a get, or look straight into state,
// which holds the simulated NVR's own data.
class SettingsExchange : public SimExchange {
protected:
    // The login is what sets this fixture apart from SimExchange, whose own test at the end relies
    // on commands being refused because nobody has logged in.
    void SetUp() override {
        SimExchange::SetUp();
        LogIn();
    }

    // The parsed reply of each segment, which must decode.
    template <class Reply, class Request>
    int Each(uint16_t code, const Request& request, const std::function<void(const NVRCmdHeader&, const Reply&)>& onReply) {
        // The result is the number of segments Exchange reports. A failed ASSERT in the lambda
        // leaves only the lambda, so onReply is skipped for that segment while the exchange and
        // the test go on.
        return Exchange(code, request, [&](const NVRCmdHeader& header, const void* reply) {
            ASSERT_NE(reply, nullptr) << code;
            // Nothing checks that Reply is the type the command's codec produces. The caller has
            // to name the matching type for the code.
            onReply(header, *static_cast<const Reply*>(reply));
        });
    }

    // For commands answered in exactly one segment. The reply is copied by plain assignment, so a
    // member such as the Rows of GetDiskInfoReply comes back as a bare pointer. Read lists inside
    // an Each callback and use One for values held in the reply itself.
    template <class Reply, class Request>
    Reply One(uint16_t code, const Request& request) {
        // The copy starts zeroed, so with no reply a Result of 0 would read as success. The check
        // for exactly one segment is what reports that case, and being an EXPECT it still returns
        // the copy.
        Reply copy{};
        EXPECT_EQ(Each<Reply>(code, request, [&](const NVRCmdHeader&, const Reply& reply) { copy = reply; }), 1) << code;
        return copy;
    }

    // Needs at least one camera in the state; the accounts test also takes the one after it.
    uint32_t FirstCamera() const { return state.cameras.begin()->first; }
};

// Passwords of these commands travel as Base64 text in a fixed 60-byte field, the rest zero. There
// is no length check: 45 bytes of password encode to exactly 60 characters, so that is the longest
// that fits. "wrong" takes 8 characters and leaves 52 zero bytes.
FixedField<60> PasswordField(const std::string& password) {
    FixedField<60> field{};
    const std::string encoded = Base64EncodeString(password);
    std::memcpy(field.Bytes, encoded.data(), encoded.size());
    return field;
}

}  // namespace

TEST_F(SettingsExchange, CameraConfigurationFoundCamerasAndConnection) {
    const uint32_t id = FirstCamera();
    // Asks the NVR afresh on each call. If an ASSERT inside fails, the zeroed entry is returned
    // and the CameraID check below fails too.
    auto get = [&] {
        CameraCfgEntry entry{};
        Each<GetCameraCfgReply>(62, GetCameraCfgRequest{1, &id}, [&](const NVRCmdHeader&, const GetCameraCfgReply& r) {
            ASSERT_EQ(r.Result, 0u);
            ASSERT_EQ(r.Count, 1u);
            entry = r.Entries[0];
        });
        return entry;
    };
    const CameraCfgEntry before = get();
    EXPECT_EQ(before.CameraID, id);
    CameraCfgEntry change = before;
    // Only Video2 is named in the mask, so of the two video values only 0xBBBB may arrive.
    // Starting from a copy of the current entry keeps the other fields as they were.
    change.Mask = kCfgVideo2;
    change.Video1 = 0xAAAA;  // not in the mask: kept
    change.Video2 = 0xBBBB;
    change.Option1 = 0;
    EXPECT_EQ(ResultOf<SetCameraCfgReply>(60, SetCameraCfgRequest{1, &change}), 0u);
    const CameraCfgEntry after = get();
    EXPECT_EQ(after.Video1, before.Video1);
    EXPECT_EQ(after.Video2, 0xBBBBu);
    // Option1 is expected to be taken although the mask names only kCfgVideo2.
    EXPECT_EQ(after.Option1, 0);
    const uint32_t unknown = 999999;
    EXPECT_EQ(ResultOf<GetCameraCfgReply>(62, GetCameraCfgRequest{1, &unknown}), nvrsim::kSimNotFound);

    for (uint8_t kind : {8, 16}) {
        // The pointers refer into state.settings.found, so that vector must not change while they
        // are in use. Their order matters as well, since the reply is compared with them index by
        // index.
        std::vector<const nvrsim::SimFoundCamera*> expected;
        for (const auto& c : state.settings.found)
            if (c.kind == kind) expected.push_back(&c);
        Each<GetDynCamListReply>(78, GetDynCamListRequest{kind}, [&](const NVRCmdHeader&, const GetDynCamListReply& r) {
            // Guards the indexing of expected below. It also requires the whole list in one
            // segment, because a partial Count would not match.
            ASSERT_EQ(r.Count, expected.size());
            for (uint32_t i = 0; i < r.Count; ++i) {
                EXPECT_EQ(r.Entries[i].Kind, kind);
                EXPECT_EQ(Str(r.Entries[i].Name), expected[i]->name);
                EXPECT_EQ(Str(r.Entries[i].Serial, 20), expected[i]->serial);
                EXPECT_EQ(r.Entries[i].IP, expected[i]->ip);
                EXPECT_EQ(r.Entries[i].Port, expected[i]->port);
                EXPECT_EQ(Str(r.Entries[i].UUID), expected[i]->uuid);
                EXPECT_EQ(Str(r.Entries[i].URL), expected[i]->url);
            }
        });
    }

    const nvrsim::SimFoundCamera& found = state.settings.found[0];
    ConnectCameraRequest connect{found.ip, found.port, {}};
    // PasswordField returns a temporary, which lives until the end of this statement, so its bytes
    // have to be copied here and not kept by pointer.
    std::memcpy(connect.Password, PasswordField(found.password).Bytes, 60);
    const auto reply = One<ConnectCameraReply>(86, connect);
    EXPECT_EQ(reply.Result, 0u);
    EXPECT_EQ(Str(reply.Serial, 20), found.serial);
    std::memcpy(connect.Password, PasswordField("wrong").Bytes, 60);
    EXPECT_EQ(One<ConnectCameraReply>(86, connect).Result, nvrsim::kConnectWrongPassword);
    // The wrong password is still in the request, yet the answer is kConnectNoCamera: a missing
    // camera is reported ahead of a bad password. No other camera may be listed at this address
    // and the next port.
    connect.Port = static_cast<uint16_t>(found.port + 1);
    EXPECT_EQ(One<ConnectCameraReply>(86, connect).Result, nvrsim::kConnectNoCamera);
}

TEST_F(SettingsExchange, AccountsTheirCamerasAndAssignmentWord) {
    // Keyed by AccountID, so neither the order of entries nor a split into segments matters. An ID
    // sent twice would collapse into one and show in the size check.
    auto names = [&] {
        std::map<uint32_t, std::string> seen;
        Each<GetAccountListReply>(9, GetAccountListRequest{}, [&](const NVRCmdHeader&, const GetAccountListReply& r) {
            for (uint32_t i = 0; i < r.Count; ++i) seen[r.Entries[i].AccountID] = Str(r.Entries[i].Name, r.Entries[i].NameLength);
        });
        return seen;
    };
    EXPECT_EQ(names().size(), state.settings.accounts.size());

    // The name is 25 characters on purpose, five more than the 20 the list gives back. The
    // password is sent as Base64 with a one-byte length.
    const std::string name(25, 'o'), password = Base64EncodeString("op-pass");
    const AddAccountRequest add{1, 25, Bytes(name), static_cast<uint8_t>(password.size()), Bytes(password), 2};
    const auto added = One<AddAccountReply>(27, add);
    ASSERT_EQ(added.Result, 0u);
    EXPECT_EQ(names()[added.AccountID], std::string(20, 'o'));  // cut to its field
    EXPECT_EQ(One<AddAccountReply>(27, add).Result, nvrsim::kSimBadRequest);  // the name is taken

    const std::string newPassword = Base64EncodeString("changed");
    // The flags say which fields of the request count; here both the password and the level are
    // replaced. The list is then read again to see them, as the reply carries only a result.
    EXPECT_EQ(ResultOf<ModifyAccountReply>(29, ModifyAccountRequest{added.AccountID, kAccountNewPassword | kAccountNewLevel,
                                                                    static_cast<uint8_t>(newPassword.size()), Bytes(newPassword), 3}),
              0u);
    Each<GetAccountListReply>(9, GetAccountListRequest{}, [&](const NVRCmdHeader&, const GetAccountListReply& r) {
        for (uint32_t i = 0; i < r.Count; ++i) {
            if (r.Entries[i].AccountID != added.AccountID) continue;
            EXPECT_EQ(Str(r.Entries[i].Password, r.Entries[i].PasswordLength), newPassword);
            EXPECT_EQ(r.Entries[i].Level, 3);
        }
    });

    // Each camera gets different rights, so entries swapped or merged on the way would show. The
    // second entry needs a state with at least two cameras.
    const AccountCameraEntry rights[] = {{FirstCamera(), kRightLiveView | kRightPlayback, 0, 0, 0},
                                         {std::next(state.cameras.begin())->first, kRightFastPlayback, 0, 0, 0}};
    EXPECT_EQ(ResultOf<AssignAccountReply>(35, AssignAccountRequest{added.AccountID, 2, rights}), 0u);
    const auto cameras = Each<GetAccountCameraReply>(33, GetAccountCameraRequest{added.AccountID},
                                                     [&](const NVRCmdHeader&, const GetAccountCameraReply& r) {
                                                         ASSERT_EQ(r.Count, 2u);
                                                         EXPECT_EQ(r.Entries[0].CameraID, rights[0].CameraID);
                                                         EXPECT_EQ(r.Entries[1].Rights, kRightFastPlayback);
                                                     });
    // The expectations above sit in a callback that would not run without a reply, so the segment
    // count proves that they ran.
    EXPECT_EQ(cameras, 1);

    EXPECT_EQ(ResultOf<SetAccountAssignReply>(135, SetAccountAssignRequest{added.AccountID, kAssignNoAudio}), 0u);
    const auto word = One<GetAccountAssignReply>(137, GetAccountAssignRequest{added.AccountID});
    EXPECT_EQ(word.Result, 0u);
    EXPECT_EQ(word.Word, kAssignNoAudio);

    const uint32_t ids[] = {added.AccountID};
    EXPECT_EQ(ResultOf<DeleteAccountReply>(31, DeleteAccountRequest{1, ids}), 0u);
    EXPECT_EQ(names().count(added.AccountID), 0u);
    // Deleting the account must take its assignment word with it: the same request that succeeded
    // above now finds nothing.
    EXPECT_EQ(One<GetAccountAssignReply>(137, GetAccountAssignRequest{added.AccountID}).Result, nvrsim::kSimNotFound);
}

TEST_F(SettingsExchange, AnalysisInEveryLayoutType) {
    const uint32_t id = FirstCamera();
    const auto account = One<GetAnalyzeTmpAccountReply>(139, GetAnalyzeTmpAccountRequest{id});
    EXPECT_EQ(account.Result, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(account.UserName)), state.settings.tmpUser);

    EXPECT_EQ(ResultOf<AnalyzeControlReply>(141, AnalyzeControlRequest{id, 1}), 0u);
    // Looks into the simulated NVR's state directly, since the control command only answers with a
    // result.
    EXPECT_EQ(state.cameras[id].analysis, 1);

    for (uint8_t type : {kAnalyzeLayoutPeople, kAnalyzeLayoutExtended, kAnalyzeLayoutFull, kAnalyzeLayoutFull3}) {
        AnalyzeSettings settings{};
        settings.LayoutType = type;
        settings.CameraID = id;
        // Types 2 and 3 both use the Full record; types 0 and 1 have their own. The same choice is
        // made below for the record read back.
        AnalyzeDrawRecord& area = type == 0 ? settings.People : type == 1 ? settings.Extended : settings.Full;
        // Fills the words a layout carries: 1 to 37 for type 0, 0 to 180 for type 1, 0 to 188 for
        // types 2 and 3. Adding the type gives each layout its own values, so a record left from
        // the previous round cannot pass: word 5 is 56 for type 1 and 57 for type 2. Word 0 holds
        // kAnalyzeInvade where it is sent, and kAnalyzeSplitWord is left out of the pattern.
        for (uint32_t w = type == 0 ? 1 : 0; w <= (type == 0 ? 37u : type == 1 ? 180u : 188u); ++w)
            if (w != kAnalyzeSplitWord) area.Words[w] = w == 0 ? kAnalyzeInvade : w * 11 + type;
        area.LineMask = 0x05;
        area.Direction = 1;
        EXPECT_EQ(ResultOf<SetAnalyzeCameraReply>(145, settings), 0u) << int(type);
        const auto back = One<AnalyzeSettings>(147, GetAnalyzeCameraRequest{type, id});
        EXPECT_EQ(back.LayoutType, type);
        EXPECT_EQ(back.CameraID, id);
        const AnalyzeDrawRecord& got = type == 0 ? back.People : type == 1 ? back.Extended : back.Full;
        // Compares the whole record, including words that were left zero, so a value decoded into
        // the wrong place fails as well.
        EXPECT_EQ(std::memcmp(&got, &area, sizeof area), 0) << int(type);
    }
    Each<GetAnalyzeCameraListReply>(143, GetAnalyzeCameraListRequest{2}, [&](const NVRCmdHeader&, const GetAnalyzeCameraListReply& r) {
        ASSERT_EQ(r.Count, 1u);
        EXPECT_EQ(r.LayoutType, 2);
        EXPECT_EQ(r.Entries[0].CameraID, id);
        // The list is asked for as type 2 but shows what the last round stored as type 3: 188 * 11
        // + 3 = 2071. The two types therefore share one stored record per camera.
        EXPECT_EQ(r.Entries[0].Full.Words[188], 188u * 11 + 3);
    });
    // This reply has no result code, so an unknown camera is told by a layout type of 0xFF, which
    // is none of the four used above.
    EXPECT_EQ(One<AnalyzeSettings>(147, GetAnalyzeCameraRequest{3, 999999}).LayoutType, 0xFF);

    // The server address has no reply: the next get shows it.
    const SetAnalyzeServerRequest server{0x7F000077};
    // Sent with SendCmd because Exchange would have no answer to wait for. A non-zero return is
    // the only sign here that the command was accepted for sending.
    EXPECT_NE(client->SendCmd(149, &server, AUTO), 0);
    EXPECT_EQ(One<GetAnalyzeServerReply>(150, GetAnalyzeServerRequest{}).Address, 0x7F000077u);
}

TEST_F(SettingsExchange, HolidaysAndConfigurationBackup) {
    const HolidayDate dates[] = {101, 1225};
    EXPECT_EQ(ResultOf<SetHolidayInfoReply>(66, SetHolidayInfoRequest{2, dates}), 0u);
    Each<GetHolidayInfoReply>(64, GetHolidayInfoRequest{}, [&](const NVRCmdHeader&, const GetHolidayInfoReply& r) {
        ASSERT_EQ(r.Count, 2u);
        EXPECT_EQ(r.Dates[0], 101);
        EXPECT_EQ(r.Dates[1], 1225);
    });
    // A count of 0 with no dates is a valid request and clears the list, as the next get shows.
    EXPECT_EQ(ResultOf<SetHolidayInfoReply>(66, SetHolidayInfoRequest{0, nullptr}), 0u);
    EXPECT_EQ(One<GetHolidayInfoReply>(64, GetHolidayInfoRequest{}).Count, 0u);

    // Collects the export by segment index and joins it once all SegmentTotal pieces are there. If
    // one is missing, the result stays empty and the caller's comparison fails.
    auto exportConfig = [&] {
        ConfigChunkMap chunks;
        std::vector<uint8_t> joined;
        const int segments = Each<ConfigBlob>(152, GetConfigRequest{}, [&](const NVRCmdHeader& h, const ConfigBlob& blob) {
            chunks.Add(h.SegmentIndex, blob);
            if (chunks.Complete(h.SegmentTotal)) joined = chunks.Join();
        });
        // Rounds up to whole blocks of 1024 bytes. The 3000 bytes restored below give (3000 +
        // 1023) / 1024 = 3 segments.
        EXPECT_EQ(segments, static_cast<int>((state.settings.configBlob.size() + 1023) / 1024));
        return joined;
    };
    const auto exported = exportConfig();
    EXPECT_EQ(exported, state.settings.configBlob);
    EXPECT_TRUE(ConfigChunkMap::IsGoodExport(exported));

    std::vector<uint8_t> restored(3000, 0x42);
    restored[3] = 2;
    // The reply to a restore is read through ConfigStatus: 1 here for a configuration taken, 0 in
    // the test before login for one refused.
    EXPECT_EQ(ConfigStatus(One<SetConfigReply>(154, ConfigBlob{3000, restored.data()})), 1);
    EXPECT_EQ(exportConfig(), restored);
}

TEST_F(SettingsExchange, DisksInEveryLayout) {
    for (uint8_t layout = 0; layout <= 3; ++layout) {
        // The layout is chosen by the simulated NVR's state; the request is the same in each
        // round. The last round leaves it at 3, which the later query in this test then gets.
        state.settings.diskLayout = layout;
        Each<GetDiskInfoReply>(116, GetDiskInfoRequest{3}, [&](const NVRCmdHeader& h, const GetDiskInfoReply& r) {
            // Layouts 2 and 3 share reply command 132, so the command alone does not tell them
            // apart and r.Layout has to be checked too.
            EXPECT_EQ(h.CommandID, layout == 0 ? 117 : layout == 1 ? 130 : 132);
            EXPECT_EQ(r.Layout, layout);
            ASSERT_EQ(r.Count, state.settings.disks.size());
            ASSERT_NE(r.Rows[layout], nullptr);
            for (uint32_t i = 0; i < r.Count; ++i) {
                const nvrsim::SimDisk& d = state.settings.disks[i];
                const NVRDiskInfo& row = r.Rows[layout][i];
                EXPECT_EQ(Str(row.Name, row.NameLength), d.name);
                EXPECT_EQ(row.Size, d.size);
                // Fields a layout does not carry must read as zero: health comes with layout 1,
                // temperature with layout 2 and load only with layout 3.
                EXPECT_EQ(row.Health, layout >= 1 ? d.health : 0);
                EXPECT_EQ(row.Temperature, layout >= 2 ? d.temperature : 0);
                EXPECT_EQ(row.Load, layout == 3 ? d.load : 0);
            }
        });
    }
    const std::string sdb = "sdb", path = "/rec/path1", none = "sdz";
    const DiskNameItem init{3, Bytes(sdb)};
    EXPECT_EQ(ResultOf<InitDiskReply>(118, InitDiskRequest{1, &init, 1}), 0u);
    // This disk is named by its path, whereas the one to initialise is named "sdb"; both kinds of
    // name go through the same DiskNameItem.
    const DiskNameItem remove{static_cast<uint32_t>(path.size()), Bytes(path)};
    EXPECT_EQ(ResultOf<UninstallDiskReply>(120, UninstallDiskRequest{1, &remove}), 0u);
    const DiskNameItem missing{3, Bytes(none)};
    EXPECT_EQ(ResultOf<UninstallDiskReply>(120, UninstallDiskRequest{1, &missing}), nvrsim::kSimNotFound);
    std::map<std::string, uint8_t> initialised;
    Each<GetDiskInfoReply>(116, GetDiskInfoRequest{3}, [&](const NVRCmdHeader&, const GetDiskInfoReply& r) {
        for (uint32_t i = 0; i < r.Count; ++i)
            initialised[Str(r.Rows[r.Layout][i].Name, r.Rows[r.Layout][i].NameLength)] = r.Rows[r.Layout][i].Initialised;
    });
    // The exact map checks both commands at once: sdb must be initialised, and no disk besides sda
    // and sdb may still be listed.
    EXPECT_EQ(initialised, (std::map<std::string, uint8_t>{{"sda", 1}, {"sdb", 1}}));
}

TEST_F(SettingsExchange, FirmwareUploadInBlocksThenWrite) {
    // One byte more than two blocks of 1024, so the upload needs a third block with a length of 1.
    std::vector<uint8_t> image(2 * 1024 + 1);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13);
    UpdateImageRequest open{{}, static_cast<uint32_t>(image.size())};
    std::memcpy(open.Password, PasswordField("wrong").Bytes, 60);
    EXPECT_EQ(One<UpdateImageReply>(124, open).Result, nvrsim::kSimRefused);
    std::memcpy(open.Password, PasswordField(state.adminPassword).Bytes, 60);
    const auto opened = One<UpdateImageReply>(124, open);
    ASSERT_EQ(opened.Result, 0u);
    // An ASSERT because send computes its offsets from this size, and the three-block loop below
    // holds only for 1024.
    ASSERT_EQ(opened.BlockSize, 1024u);

    // Cuts block number index out of the image. Index 2 starts at 2048, and min(1024, 2049 - 2048)
    // gives a length of 1. The index must stay below 3, or the subtraction wraps round and data is
    // read past the image.
    auto send = [&](uint32_t index) {
        const uint32_t at = index * opened.BlockSize;
        const auto length = static_cast<uint16_t>(std::min<size_t>(opened.BlockSize, image.size() - at));
        return One<SendImageReply>(126, SendImageRequest{opened.TransferID, index, length, image.data() + at});
    };
    const auto early = send(1);  // out of order: resend from the block the NVR names
    EXPECT_EQ(early.Result, kImageResend);
    EXPECT_EQ(early.BlockIndex, 0u);
    // The refused block 1 must not count as received: the upload starts again at 0, and each reply
    // names the block just taken.
    for (uint32_t i = 0; i < 3; ++i) {
        const auto taken = send(i);
        EXPECT_EQ(taken.Result, 0u);
        EXPECT_EQ(taken.BlockIndex, i);
    }

    // The write is answered with its progress, then its end as if unasked.
    const WriteImageRequest write{opened.TransferID};
    // Sent without Exchange because two reports of command 129 follow, and the second is not tied
    // to the request.
    const uint16_t id = client->SendCmd(128, &write, AUTO);
    std::vector<WriteImageReply> progress;
    sink.hook = [&](const RecordingSink::Result& r, const void* reply) {
        if (r.header.CommandID == 129 && reply) progress.push_back(*static_cast<const WriteImageReply*>(reply));
    };
    EXPECT_TRUE(platform::ProcessEventsUntil([&] { return progress.size() == 2; }, kWait));
    // The hook refers to the local progress vector while the sink belongs to the fixture, so it is
    // removed before the vector goes away.
    sink.hook = nullptr;
    // Stops the test here if the wait ran out, since both reports are indexed below.
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0].Result, kImageWriting);
    EXPECT_EQ(progress[0].Progress, 50);
    EXPECT_EQ(progress[1].Result, 0u);
    EXPECT_EQ(sink.results.back().requestCode, 0);  // no request was waiting for it
    EXPECT_EQ(state.settings.firmware.written, image);
    EXPECT_NE(id, 0);

    // The knobs a test of the update page can turn against it.
    state.settings.firmware.blockSize = 70000;
    // With this on, the NVR names a block beyond the image. The block size of 70000 set above does
    // not fit in the 16-bit length of a block, so the byte below is sent by hand and not through
    // send.
    state.settings.firmware.indexPastEnd = true;
    const auto hostile = One<UpdateImageReply>(124, open);
    EXPECT_EQ(hostile.BlockSize, 70000u);
    const uint8_t byte = 1;
    // In blocks of 70000 bytes the 2049-byte image has only block 0, so an index above 1 lies past
    // its end. Both odd values must reach the caller as the NVR sent them.
    EXPECT_GT(One<SendImageReply>(126, SendImageRequest{hostile.TransferID, 0, 1, &byte}).BlockIndex, 1u);
}

TEST_F(SettingsExchange, NetworkRoutesTimeServerAndClock) {
    const auto before = One<NVRNetInfo>(68, GetNetInfoRequest{});
    EXPECT_EQ(before.Count, state.settings.interfaces.size());
    // Only port 1 is set. The get below must still list both interfaces, with the new address in
    // the first.
    const NetInterfaceSetting port1{1, 0x7F000A63, 0xFFFF0000, 0, 0};
    EXPECT_EQ(ResultOf<SetNetInfoReply>(70, SetNetInfoRequest{1, 0x7F000A09, 0x7F000A35, 0x7F000A36, &port1}), 0u);
    Each<NVRNetInfo>(68, GetNetInfoRequest{}, [&](const NVRCmdHeader&, const NVRNetInfo& r) {
        ASSERT_EQ(r.Count, 2u);
        EXPECT_EQ(r.Interfaces[0].Address, 0x7F000A63u);
        EXPECT_EQ(r.Interfaces[0].Mask, 0xFFFF0000u);
        EXPECT_EQ(r.Interfaces[1].Link, kLinkDisconnected);
        EXPECT_EQ(r.Gateway, 0x7F000A09u);
        EXPECT_EQ(r.NameServer2, 0x7F000A36u);
    });

    // Reduces each route to its address and Fixed flag, in the order the NVR lists them.
    auto routes = [&] {
        std::vector<std::pair<uint32_t, uint8_t>> seen;
        Each<GetRouteReply>(96, GetRouteRequest{}, [&](const NVRCmdHeader&, const GetRouteReply& r) {
            for (uint32_t i = 0; i < r.Count; ++i) seen.emplace_back(r.Routes[i].Address, r.Routes[i].Fixed);
        });
        return seen;
    };
    const OperateRouteRequest add{kRouteAdd, 2, 0x7F001400, 0xFFFFFF00};
    EXPECT_EQ(ResultOf<OperateRouteReply>(72, add), 0u);
    EXPECT_EQ(routes(), (std::vector<std::pair<uint32_t, uint8_t>>{{0x7F000A00, 1}, {0x7F001400, 0}}));
    // A fixed route cannot be deleted. The route added above can, which leaves the fixed one alone
    // in the list.
    EXPECT_EQ(ResultOf<OperateRouteReply>(72, OperateRouteRequest{kRouteDelete, 1, 0x7F000A00, 0xFFFFFF00}), nvrsim::kSimBadRequest);
    EXPECT_EQ(ResultOf<OperateRouteReply>(72, OperateRouteRequest{kRouteDelete, 2, 0x7F001400, 0xFFFFFF00}), 0u);
    EXPECT_EQ(routes().size(), 1u);

    const std::string server = "ntp.example.invalid", zone = "America/New_York";
    EXPECT_EQ(ResultOf<SetTimeSrvReply>(74, SetTimeSrvRequest{static_cast<uint8_t>(server.size()), Bytes(server),
                                                               static_cast<uint8_t>(zone.size()), Bytes(zone)}),
              0u);
    Each<NVRTimeServer>(94, GetTimeSrvRequest{}, [&](const NVRCmdHeader&, const NVRTimeServer& r) {
        EXPECT_EQ(Str(r.Server, r.ServerLength), server);
        EXPECT_EQ(Str(r.Zone, r.ZoneLength), zone);
        // The set command sends only the server and the zone name; the offset comes from the NVR's
        // own state.
        EXPECT_EQ(r.Offset, state.settings.zoneOffset);
    });

    EXPECT_EQ(ResultOf<SetTimeReply>(100, SetTimeRequest{1700000000, 123000}), 0u);
    // Exact equality, down to the microseconds, works because the simulated clock does not run on
    // between the set and the get.
    const auto clock = One<NVRClock>(102, GetTimeRequest{});
    EXPECT_EQ(clock.Seconds, 1700000000u);
    EXPECT_EQ(clock.Microseconds, 123000u);
    EXPECT_EQ(ResultOf<SetTimeReply>(100, SetTimeRequest{0xFFFFFFFF, 0}), nvrsim::kSimBadRequest);
}

TEST_F(SettingsExchange, LogDaysPagesAndReserveDays) {
    state.settings.AddSampleLog(300);
    std::set<std::string> days;
    Each<GetLogDaysReply>(104, GetLogDaysRequest{}, [&](const NVRCmdHeader&, const GetLogDaysReply& r) {
        for (uint32_t i = 0; i < r.Count; ++i) days.insert(Str(r.Days[i].Text, 8));
    });
    EXPECT_EQ(days, (std::set<std::string>{"20121220", "20121221", "20121222", "20121223", "20121224"}));

    // Fetches one page, counted from 1, over the fixed range of days from 21 to 24 December: page
    // 3 starts at entry 2 * kLogPageSize. It returns the number of entries received and stores in
    // total the number the NVR reports for the whole query. A type filter of 0 and an empty source
    // each mean no filter.
    auto query = [&](uint32_t page, uint32_t types, const std::string& source, uint32_t& total) {
        QueryLogRequest q{};
        q.First = (page - 1) * kLogPageSize;
        q.Count = kLogPageSize;
        std::memcpy(q.From.Text, "20121221", 8);
        std::memcpy(q.To.Text, "20121224", 8);
        q.TypeFilter = types;
        q.SourceIDLength = static_cast<uint32_t>(source.size());
        q.SourceID = Bytes(source);
        std::vector<NVRLogRecord> entries;
        std::vector<std::string> texts;
        const int segments = Each<QueryLogReply>(106, q, [&](const NVRCmdHeader&, const QueryLogReply& r) {
            ASSERT_EQ(r.Result, 0u);
            total = r.Total;
            for (uint32_t i = 0; i < r.Count; ++i) {
                entries.push_back(r.Entries[i]);
                texts.push_back(Str(r.Entries[i].Text, r.Entries[i].TextLength));
                // The days are fixed-width digits with the year first, so comparing them as text
                // orders them by date.
                EXPECT_GE(Str(r.Entries[i].Time, 8), "20121221");
                EXPECT_LE(Str(r.Entries[i].Time, 8), "20121224");
                EXPECT_TRUE(types == 0 || (r.Entries[i].Type & types) != 0);
                EXPECT_TRUE(source.empty() || std::to_string(r.Entries[i].SourceID) == source);
            }
        });
        // A page past the end is still answered, by a segment without entries, so page 3 below
        // passes this check and returns 0.
        EXPECT_GE(segments, 1);
        return entries.size();
    };
    uint32_t total = 0;
    size_t expected = 0;
    // Only the lower bound is tested because the sample log ends on the last day of the queried
    // range.
    for (const auto& e : state.settings.log)
        if (e.time.substr(0, 8) >= "20121221") ++expected;
    // The three pages rely on the sample giving more than one page but at most two: a full page,
    // the remainder, then nothing.
    EXPECT_EQ(query(1, 0, "", total), kLogPageSize);
    EXPECT_EQ(total, expected);
    EXPECT_EQ(query(2, 0, "", total), expected - kLogPageSize);
    EXPECT_EQ(query(3, 0, "", total), 0u);
    const size_t typed = query(1, 2, "", total);
    // Holds as long as all entries of this type fit on one page; a larger sample log could break
    // it.
    EXPECT_EQ(typed, total);
    EXPECT_LT(total, expected);
    EXPECT_GT(query(1, 0, "3", total), 0u);

    EXPECT_EQ(One<LogReserveDaysReply>(112, GetLogReserveDaysRequest{}).Days, 30u);
    EXPECT_EQ(ResultOf<SetLogReserveDaysReply>(114, SetLogReserveDaysRequest{90}), 0u);
    EXPECT_EQ(One<LogReserveDaysReply>(112, GetLogReserveDaysRequest{}).Days, 90u);
    EXPECT_EQ(ResultOf<SetLogReserveDaysReply>(114, SetLogReserveDaysRequest{0}), nvrsim::kSimBadRequest);
}

// Before login the NVR refuses; replies that carry no result code must refuse in their own
// form, so that a refusal never reads as a configuration taken or a settings record.
TEST_F(SimExchange, RepliesWithoutResultCodeRefuseInTheirOwnForm) {
    // This test uses SimExchange itself, so no login has taken place, and the replies are cast by
    // hand because Each and One belong to the logged-in fixture.
    std::vector<uint8_t> blob(8, 0x42);
    blob[3] = 1;
    Exchange(154, ConfigBlob{8, blob.data()}, [&](const NVRCmdHeader& h, const void* reply) {
        EXPECT_EQ(h.CommandID, 155);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(ConfigStatus(*static_cast<const SetConfigReply*>(reply)), 0);
    });
    Exchange(152, GetConfigRequest{}, [&](const NVRCmdHeader&, const void* reply) {
        ASSERT_NE(reply, nullptr);
        // A length of 0 marks the refusal, so there are no bytes that could be stored as an
        // export.
        EXPECT_EQ(static_cast<const ConfigBlob*>(reply)->Length, 0u);
    });
    Exchange(147, GetAnalyzeCameraRequest{3, 1}, [&](const NVRCmdHeader&, const void* reply) {
        ASSERT_NE(reply, nullptr);
        // A layout type above the highest known one cannot be taken for a settings record.
        EXPECT_GT(static_cast<const AnalyzeSettings*>(reply)->LayoutType, kAnalyzeLayoutFull3);
    });
    // 149 has no reply: the next thing to come is the answer to 150.
    const AnalyzeServerAddress address{0x7F000001};
    const uint16_t setServer = client->SendCmd(149, &address, AUTO);
    EXPECT_NE(setServer, 0);
    Exchange(150, GetAnalyzeServerRequest{}, [&](const NVRCmdHeader& h, const void* reply) {
        EXPECT_EQ(h.CommandID, 151);
        ASSERT_NE(reply, nullptr);
        // The refused get answers with address 0, not with the 0x7F000001 sent just before.
        EXPECT_EQ(static_cast<const AnalyzeServerAddress*>(reply)->Address, 0u);
    });
    // No result may carry the transaction ID of command 149, which shows that it stays unanswered
    // even when refused.
    for (const auto& r : sink.results) EXPECT_NE(r.header.TransactionID, setServer) << r.header.CommandID;
}

TEST_F(SettingsExchange, RecordedHoursAndTheirDeletion) {
    const uint32_t camera = FirstCamera();
    // Bit n of the mask stands for hour n: 0x0001C1 is hours 0, 6, 7 and 8, 0xFFFFFF is the full
    // day and 0x800000 is hour 23 alone.
    state.settings.recordDays[camera] = {{20240301, 0x0001C1}, {20240302, 0xFFFFFF}, {20240303, 0x800000}, {20240304, 0x1}};
    auto days = [&] {
        std::map<std::string, uint32_t> seen;
        Each<RecordDetailReply>(88, RecordDetailRequest{camera}, [&](const NVRCmdHeader&, const RecordDetailReply& r) {
            ASSERT_EQ(r.Result, 0u);
            for (uint32_t i = 0; i < r.Count; ++i) seen[Str(r.Entries[i].Day, 8)] = r.Entries[i].HourMask;
        });
        return seen;
    };
    EXPECT_EQ(days().size(), 4u);

    // Copies at most 14 characters into the zeroed fields, so a shorter text goes out padded with
    // zero bytes. The refusals below need that to send an incomplete time.
    auto remove = [&](const char* begin, const char* end) {
        DeleteRecordRequest request{camera, {}, {}};
        std::memcpy(request.Start, begin, std::min<size_t>(14, std::strlen(begin)));
        std::memcpy(request.End, end, std::min<size_t>(14, std::strlen(end)));
        return One<DeleteRecordReply>(90, request).Result;
    };
    // Hours 6 to 8 of one day; then from the second day's hour 0 to the third's hour 23, which
    // empties both: they are dropped.
    EXPECT_EQ(remove("20240301060000", "20240301085959"), 0u);
    EXPECT_EQ(remove("20240302000000", "20240303235959"), 0u);
    // Taking hours 6 to 8 out of 0x0001C1 leaves bit 0. The fourth day lies outside both ranges
    // and keeps its mask.
    const std::map<std::string, uint32_t> left{{"20240301", 0x000001}, {"20240304", 0x1}};
    EXPECT_EQ(days(), left);

    // Texts that are not 14 digits, an hour past 23, or an end before the beginning.
    for (const auto& [begin, end] : std::vector<std::pair<const char*, const char*>>{
             {"2024030106", "20240301085959"}, {"20240301060000", "2024030108595x"},
             {"20240301240000", "20240301245959"}, {"20240304000000", "20240301235959"}})
        EXPECT_EQ(remove(begin, end), nvrsim::kSimBadRequest) << begin << " " << end;
    // The refused requests must have deleted nothing, although some of their times fall on days
    // that still have recordings.
    EXPECT_EQ(days(), left);

    EXPECT_EQ(One<RecordDetailReply>(88, RecordDetailRequest{0xFFFF}).Result, nvrsim::kSimNotFound);
    // Raw entries go out as they are, over several segments when they are cut.
    state.settings.rawRecordDays[camera] = {{"20240302", 1}, {"20240301", 2}, {"2024030x", 4}};
    // Three entries at two per segment make two segments, of two and one.
    nvr.knobs[88].recordsPerSegment = 2;
    std::vector<std::string> order;
    const int segments = Each<RecordDetailReply>(88, RecordDetailRequest{camera}, [&](const NVRCmdHeader&, const RecordDetailReply& r) {
        for (uint32_t i = 0; i < r.Count; ++i) order.push_back(Str(r.Entries[i].Day, 8));
    });
    EXPECT_EQ(segments, 2);
    // A vector keeps the unsorted order and the malformed day, which a map would sort. The fourth
    // day from recordDays is missing, so raw entries replace the normal ones and are not added to
    // them.
    EXPECT_EQ(order, (std::vector<std::string>{"20240302", "20240301", "2024030x"}));
}
