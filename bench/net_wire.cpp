// Cost of the room protocol's codec on the messages the service handles most.
#include <benchmark/benchmark.h>

#include "platform/net/RoomProtocol.h"

namespace gx {
namespace {

msg::Rpc SpawnCall() { return msg::Rpc{1, "NetworkPlayerSpawned", RpcTarget::AllBuffered, {int32_t{1001}}}; }

// Builds the heaviest message timed in these benchmarks: four room properties, three of them also
// listed for the lobby, and 16 players with a property map each, so decoding has to fill nested
// strings and maps.
msg::JoinedRoom FullRoom() {
    msg::JoinedRoom m;
    m.name = "Room_1234";
    m.customProperties = {{"scene", std::string("Dealer")},
                          {"room_game_mode", std::string("free")},
                          {"isStarted", false},
                          {"map_index", int32_t{-1}}};
    m.lobbyProperties = {"scene", "room_game_mode", "map_index"};
    // SpawnPoint runs one behind the player's number: player 1 gets 0 and player 16 gets 15.
    for (int32_t a = 1; a <= 16; ++a) {
        m.players.push_back({a, "Player_" + std::to_string(a), {{"Ready", true}, {"SpawnPoint", a - 1}}});
    }
    return m;
}

void BM_EncodeRpc(benchmark::State& state) {
    // The call is built once outside the loop, so the time covers encoding and the buffer it
    // returns, not the building of the message.
    auto call = SpawnCall();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeMessage(call));
}
BENCHMARK(BM_EncodeRpc);

void BM_DecodeRpc(benchmark::State& state) {
    auto bytes = EncodeMessage(SpawnCall());
    ValueLimits limits;
    for (auto _ : state) {
        // A fresh message on each pass keeps one decode from reusing the storage the previous one
        // filled; its construction is part of the time.
        msg::Rpc m;
        benchmark::DoNotOptimize(DecodeMessage(bytes, m, limits));
    }
}
BENCHMARK(BM_DecodeRpc);

void BM_DecodeJoinedRoomOf16(benchmark::State& state) {
    auto bytes = EncodeMessage(FullRoom());
    ValueLimits limits;
    for (auto _ : state) {
        msg::JoinedRoom m;
        benchmark::DoNotOptimize(DecodeMessage(bytes, m, limits));
    }
    // Counts encoded bytes, so the reported throughput is wire data per second, not decoded size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeJoinedRoomOf16);

// What the service does per car-state stream before fanning it out.
void BM_StreamRelayFraming(benchmark::State& state) {
    std::vector<uint8_t> carState(48, 0x5A);
    auto packet = EncodeStream(1001, carState);
    for (auto _ : state) {
        int32_t viewId = 0;
        std::span<const uint8_t> payload;
        DecodeStream(packet, viewId, payload);
        benchmark::DoNotOptimize(EncodeStreamEvent(1, viewId, payload));
    }
}
BENCHMARK(BM_StreamRelayFraming);

}  // namespace
}  // namespace gx

BENCHMARK_MAIN();
