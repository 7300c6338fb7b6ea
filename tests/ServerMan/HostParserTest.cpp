/*
 * Checks how a server given by host name gets its address: from a look-up service over HTTP, from
 * name resolution, or by trying again later. The first tests call LookupHostOverHttp directly,
 * while the later ones add a server and follow its states as a worker does the look-up.
 * HttpTestServer plays the service, and Names replaces the resolver with a fixed table. Resolver,
 * limits and HTTP server are shared with running workers, so TearDown lets the workers finish
 * before it touches them.
 */
#include "HttpTestServer.h"
#include "ZsimFixture.h"

#include "Server/ServerAddressFunctions.h"
#include "Server/ServerParserManage.h"

#include "ServerConn/AddressHelpers.h"
#include "platform/http/http_get.h"
#include "platform/windows/event_loop.h"

#include <chrono>
#include <thread>

namespace rivozor::test {
namespace {

using ServerMan::LookupHostOverHttp;

// Widens character by character, which is right for plain ASCII text only.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class HostParserTest : public ZsimTest {
protected:
    void SetUp() override
    {
        ZsimTest::SetUp();
        http_ = std::make_unique<HttpTestServer>(LoopbackAddressValue(1));
        // Short limits let a look-up against a held server fail within a test's waiting time.
        platform::SetHttpGetLimits({300, 500});
    }
    void TearDown() override
    {
        // Order matters here: a held answer is released so that the worker can end, the workers
        // are awaited, and only then do the server and the replaced resolver go. The null check
        // covers a SetUp that stopped early.
        if (http_ != nullptr)
            http_->Release();
        WaitForWorkers();
        http_.reset();
        ServerConn::SetHostResolver(nullptr);
        platform::SetHttpGetLimits(platform::HttpGetLimits{});
        ZsimTest::TearDown();
    }
    static void WaitForWorkers()
    {
        // The deadline keeps a stuck worker from hanging the whole run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ServerMan::CServerParserManage::RunningWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Handles events the finished workers may have left in the queue.
        platform::ProcessEvents(0);
    }
    std::wstring Base() const { return Wide(http_->BaseUrl() + "/lookup?host="); }
    // Names resolve only through this table.
    void Names(std::map<std::string, std::uint32_t> table)
    {
        // The table is captured by value, because the resolver is called long after Names has
        // returned. A host missing from it counts as unresolvable.
        ServerConn::SetHostResolver([table](const std::string& host, std::vector<std::uint32_t>& addresses) {
            auto found = table.find(host);
            if (found == table.end())
                return false;
            addresses = {found->second};
            return true;
        });
    }
    ServerMan::ServerLoginParam Named(const std::wstring& host) const
    {
        ServerMan::ServerLoginParam login = Login();
        login.host = host;
        return login;
    }
    std::vector<std::uint32_t> States() const
    {
        std::vector<std::uint32_t> states;
        for (const Event& event : log_.Named("StateChange"))
            states.push_back(event.state);
        return states;
    }

    std::unique_ptr<HttpTestServer> http_;
};

TEST_F(HostParserTest, TheLookupServiceNamesHostAndPort)
{
    http_->Script("200 10.0.0.5:8000");
    std::wstring host;
    std::uint16_t port = 0;
    ASSERT_TRUE(LookupHostOverHttp(Base(), L"cam 1/a?b#c@d.invalid", host, port));
    EXPECT_EQ(host, L"10.0.0.5");
    EXPECT_EQ(port, 8000);
    // The space, slash, question mark, hash and at sign are escaped and the dots stay. Unescaped,
    // the hash would end the URL's query and the space would break the request line.
    EXPECT_EQ(http_->Paths(), (std::vector<std::string>{"/lookup?host=cam%201%2Fa%3Fb%23c%40d.invalid"}));
}

TEST_F(HostParserTest, TheAnswerIsCutAt256BytesAndAtItsFirstZeroByte)
{
    struct Case {
        std::string body;
        bool ok;
        std::wstring host;
    };
    // The first body has 4 + 300 = 304 bytes; cut at 256 and without "200 " it leaves 252 letters.
    // The explicit lengths 16 and 13 keep the text behind the zero byte in the string. The second
    // case thus loses its port but keeps its host, while the third is cut to a bare "200" and
    // fails.
    const Case cases[] = {
        {"200 " + std::string(300, 'h'), true, std::wstring(252, L'h')},
        {std::string("200 10.1.2.3\0:99", 16), true, L"10.1.2.3"},
        {std::string("200\0 10.1.2.3", 13), false, L""},
        {"404 not here", false, L""},
        {"200 :80", false, L""},
    };
    for (const Case& c : cases) {
        http_->Script(c.body);
        std::wstring host;
        std::uint16_t port = 7;
        EXPECT_EQ(LookupHostOverHttp(Base(), L"cam.invalid", host, port), c.ok) << c.body.size();
        // After a failure the host must be as empty as it was before the call.
        EXPECT_EQ(host, c.host);
    }
}

TEST_F(HostParserTest, AServerThatNeverAnswersTimesOut)
{
    http_->Hold();
    std::wstring host;
    std::uint16_t port = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LookupHostOverHttp(Base(), L"cam.invalid", host, port));
    // Five seconds is far above the limits set in SetUp, so a slow machine does not fail the test
    // but an endless wait does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HostParserTest, AHostNameResolvedByTheLookupServiceLogsIn)
{
    http_->Script("200 " + LoopbackAddress(0) + ":" + std::to_string(zsim_->Port()));
    auto* servers = inst_->GetServerManage();
    servers->SetParserUrl(Base().c_str());
    ServerMan::ServerLoginParam login = Named(L"nvr.example.invalid");
    login.port = 1; // the service's port wins
    std::uint32_t server = servers->AddServer(login, 2, 0);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }));
    EXPECT_EQ(States().front(), 0xFF01u);
    // The stored log-in keeps the name; the address that was found does not replace it.
    EXPECT_EQ(servers->GetLoginParam(server)->host, L"nvr.example.invalid");
}

TEST_F(HostParserTest, ASilentLookupServiceFallsBackToNameResolution)
{
    // The service stays held until TearDown, so state 5 can be reached only through the resolver
    // table.
    http_->Hold();
    Names({{"nvr.example.invalid", LoopbackAddressValue(0)}});
    auto* servers = inst_->GetServerManage();
    servers->SetParserUrl(Base().c_str());
    std::uint32_t server = servers->AddServer(Named(L"nvr.example.invalid"), 2, 0);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }));
}

TEST_F(HostParserTest, AnUnresolvableHostIsTriedAgainEveryMinute)
{
    // With an empty table every name fails to resolve.
    Names({});
    std::uint32_t server = inst_->GetServerManage()->AddServer(Named(L"nowhere.invalid"), 2, 0);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 0xFF02; }));
    Advance(59000);
    // One second before the minute is up there is still only the first attempt, seen as the pair
    // 0xFF01, 0xFF02. The second attempt adds the same pair.
    EXPECT_EQ(States(), (std::vector<std::uint32_t>{0xFF01, 0xFF02}));
    ASSERT_TRUE(WaitFor([&] { return States().size() == 4; }, 5000));
    EXPECT_EQ(States(), (std::vector<std::uint32_t>{0xFF01, 0xFF02, 0xFF01, 0xFF02}));
    EXPECT_TRUE(http_->Paths().empty()); // no look-up base: nothing was fetched
}

TEST_F(HostParserTest, DestroyingTheManagerWhileAWorkerRunsDeliversNothing)
{
    http_->Hold();
    auto* servers = inst_->GetServerManage();
    servers->SetParserUrl(Base().c_str());
    servers->AddServer(Named(L"nvr.example.invalid"), 2, 0);
    // The server records a path before it holds the answer, so a recorded path means the worker is
    // in the middle of its request.
    ASSERT_TRUE(WaitFor([&] { return !http_->Paths().empty(); }));
    ASSERT_EQ(ServerMan::CServerParserManage::RunningWorkers(), 1);
    ServerMan::DestroyServerManInst(inst_);
    // Keeps TearDown from working with the destroyed instance.
    inst_ = nullptr;
    // The answer is let go only after the manager is gone. WaitForWorkers then also processes
    // events, so a late delivery would happen here, within the test.
    http_->Release();
    WaitForWorkers();
    EXPECT_EQ(ServerMan::CServerParserManage::RunningWorkers(), 0);
}

} // namespace
} // namespace rivozor::test
