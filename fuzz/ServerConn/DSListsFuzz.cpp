// Directory-server list reply decoders.
#include "DSListReplies.h"
#include "FuzzInput.h"

namespace {

template <class List>
void Decode(bool (*decode)(const uint8_t*, uint32_t, List&), const std::vector<uint8_t>& message)
{
    List list;
    decode(message.data(), uint32_t(message.size()), list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    switch (input.selector % 10) {
    case 0: Decode(DecodeDSDeviceList, input.message); break;
    case 1: Decode(DecodeDSReply67, input.message); break;
    case 2: Decode(DecodeDSReply35, input.message); break;
    case 3: Decode(DecodeDSReply122, input.message); break;
    case 4: Decode(DecodeDSReply123, input.message); break;
    case 5: Decode(DecodeDSReply118, input.message); break;
    case 6: Decode(DecodeDSReply110, input.message); break;
    case 7: Decode(DecodeDSReply88, input.message); break;
    case 8: Decode(DecodeDSReply100, input.message); break;
    default: Decode(DecodeDSReply102, input.message); break;
    }
    return 0;
}
