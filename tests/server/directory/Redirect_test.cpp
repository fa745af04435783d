// How a client takes hand-offs it cannot or must not follow.
#include <gtest/gtest.h>

#include "server/NetHarness.h"
#include "server/directory/RedisProcess.h"

namespace gx::test {
namespace {

// A room service that answers every join with the same redirect.
class RedirectingService {
public:
    RedirectingService() {
        EnsureEnetInitialized();
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        host_ = enet_host_create(&a, 8, kRoomChannelCount, 0, 0);
        enet_socket_get_address(host_->socket, &a);
        port = a.port;
    }
    ~RedirectingService() { enet_host_destroy(host_); }

    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
            uint8_t type = e.packet->dataLength > 0 ? e.packet->data[0] : 0;
            if (type == static_cast<uint8_t>(RoomMsg::Hello))
                SendBytes(e.peer, EncodeMessage(msg::Welcome{}), true);
            if (type == static_cast<uint8_t>(RoomMsg::JoinRoom)) {
                joins++;
                SendBytes(e.peer, EncodeMessage(redirect), true);
            }
            enet_packet_destroy(e.packet);
        }
        enet_host_flush(host_);
    }

    uint16_t port = 0;
    msg::Redirect redirect;
    int joins = 0;

private:
    ENetHost* host_ = nullptr;
};

enum class To { NoPort, Itself, Nobody };

struct BadRedirect {
    const char* name;
    std::string host;
    To to;
    RoomMsg op;
    const char* heard;
};

class RedirectTest : public ::testing::TestWithParam<BadRedirect> {};

TEST_P(RedirectTest, AHandOffThatCannotBeFollowedEndsTheJoinWithAReason) {
    const BadRedirect& bad = GetParam();
    RedirectingService service;
    uint16_t port = bad.to == To::Itself ? service.port : bad.to == To::Nobody ? FreeUdpPort() : uint16_t{0};
    service.redirect = {bad.host, port, bad.op, "Dock"};
    TestClient t;
    RoomConnectSettings cs;
    cs.port = service.port;
    cs.connectTimeoutMs = 500;
    t.client.Connect(cs);
    auto pump = [&](const std::function<bool()>& done) {
        return WaitFor(
            [&] {
                service.Service();
                t.client.Service();
                return done();
            },
            3.0);
    };
    ASSERT_TRUE(pump([&] { return t.client.IsConnectedAndReady(); }));
    t.client.JoinRoom("Dock");
    EXPECT_TRUE(pump([&] { return t.heard.Heard(bad.heard); })) << bad.name;
    EXPECT_FALSE(t.client.InRoom());
    EXPECT_TRUE(t.client.IsConnectedAndReady()) << "still on the process it started from";
    EXPECT_FALSE(t.heard.Heard("disconnected"));
    // A process that keeps handing the room on is followed a few times only.
    EXPECT_LE(service.joins, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedirectTest,
    ::testing::Values(
        BadRedirect{"NoPort", "127.0.0.1", To::NoPort, RoomMsg::JoinRoom, "join-failed"},
        BadRedirect{"NoHost", "", To::Itself, RoomMsg::JoinRoom, "join-failed"},
        BadRedirect{"NotAJoin", "127.0.0.1", To::Itself, RoomMsg::Rpc, "join-failed"},
        BadRedirect{"BackToItselfForever", "127.0.0.1", To::Itself, RoomMsg::JoinRoom, "join-failed"},
        BadRedirect{"Unresolvable", "no such host", To::Itself, RoomMsg::JoinRoom, "join-failed"},
        BadRedirect{"NobodyThere", "127.0.0.1", To::Nobody, RoomMsg::JoinRoom, "join-failed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gx::test
